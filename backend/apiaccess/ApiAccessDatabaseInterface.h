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
};

}  // namespace korvane::apiaccess
