#pragma once

#include <string>
#include <vector>

namespace korvane::apiaccess {

// A stored secret as the readers return it; encrypted_secret only where asked for.
struct ApiAccessRecord {
    std::string access_id;
    std::string user_uuid;
    std::string name;
    std::string encrypted_secret;
    std::vector<std::string> permissions;
    std::string created_at;
    bool is_active = false;
    bool predefined = false;
};

// What CreateApiAccess stores: a new item and its first version.
struct NewApiAccessRecord {
    std::string access_id;
    std::string version_id;
    std::string user_uuid;
    std::string name;
    std::string acting_user_uuid;
    std::string created_at;
    std::string encrypted_secret;
    std::vector<std::string> permissions;
    std::string secret_digest;  // the keyed digest the secret is found by; stored beside it
};

// The store of API access secrets. Each operation returns false with error set when the
// database failed; a secret that does not exist is no failure (found false). Lists append.
class ApiAccessDatabaseInterface {
public:
    virtual ~ApiAccessDatabaseInterface() = default;

    virtual bool CreateApiAccess(const NewApiAccessRecord& record, std::string& error) = 0;
    virtual bool GetApiAccessesForUser(const std::string& userUuid, std::vector<ApiAccessRecord>& out,
                                       std::string& error, bool includePredefined) = 0;
    virtual bool GetPredefinedApiAccesses(std::vector<ApiAccessRecord>& out, std::string& error) = 0;
    virtual bool GetApiAccess(const std::string& accessId, ApiAccessRecord& out, bool& found, std::string& error) = 0;
    virtual bool RevokeApiAccess(const std::string& accessId, const std::string& actingUserUuid, bool& found,
                                 bool& predefined, std::string& error) = 0;
    virtual bool GetActiveApiAccesses(std::vector<ApiAccessRecord>& out, std::string& error) = 0;

    // The first access (in the database's order) whose secret has this digest, active or not,
    // with its encrypted value.
    virtual bool FindApiAccessByDigest(const std::string& digest, ApiAccessRecord& out, bool& found,
                                       std::string& error) = 0;
    // Active accesses stored before their digests were kept, with their encrypted values.
    virtual bool GetActiveApiAccessesWithoutDigest(std::vector<ApiAccessRecord>& out, std::string& error) = 0;
    virtual bool StoreApiAccessDigest(const std::string& accessId, const std::string& digest, std::string& error) = 0;
    // The digest key: the stored one, or `candidate` when none is stored yet (it is then
    // stored); empty when there is none and no candidate. It is kept as it is, like the digests
    // and the stored permissions, so that a system export brings it along to any device: the
    // secrets are random, so neither key nor digest helps anyone to guess one.
    virtual bool KeepDigestKey(const std::string& candidate, std::string& stored, std::string& error) = 0;
    // The digest key that older versions kept sealed by the system service; empty when none.
    virtual bool GetSealedDigestKey(std::string& sealed, std::string& error) = 0;
    // Stores a new digest key in place of the old one and drops the digests made with it.
    virtual bool ReplaceDigestKey(const std::string& key, std::string& error) = 0;
};

}  // namespace korvane::apiaccess
