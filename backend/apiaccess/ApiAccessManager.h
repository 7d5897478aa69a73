#pragma once

#include "dblayer/ApiAccessDatabaseInterface.h"
#include "clients/IApplicationSettingsServiceClient.h"
#include "clients/ISystemServiceClient.h"
#include "clients/IUsermanagementServiceClient.h"
#include "korvane_datastructures_apiaccess.pb.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::apiaccess {

// Creates, lists, reveals, revokes and validates API access secrets. Secrets are stored only
// as the system service encrypted them, beside a keyed digest (HMAC-SHA-256) by which a
// presented secret is found without decrypting any; they are never logged. The digest key is
// random, stored beside the digests (so a system import brings both along, whatever device key
// the system service holds then) and read once. Accesses stored before their digests were kept
// get them at the first validation or listing (each decrypted once); one whose secret the
// system service can no longer decrypt, although it decrypts what it encrypts now, is revoked. Each collaborator
// serialises its own calls; the manager's lock guards only the key and that one pass.
//
// Threads: the API access service calls it from the gRPC pool. Ownership: the store and the
// settings, system and user management clients and the check are shared. Locks:
// digestPassMutex (the one pass over old accesses) is taken before digestMutex (the key).
class ApiAccessManager {
public:
    using IApplicationSettingsServiceClient = clients::IApplicationSettingsServiceClient;
    using ISystemServiceClient = clients::ISystemServiceClient;
    using IUsermanagementServiceClient = clients::IUsermanagementServiceClient;

    ApiAccessManager(std::shared_ptr<ApiAccessDatabaseInterface> database,
                     std::shared_ptr<IApplicationSettingsServiceClient> settings,
                     std::shared_ptr<ISystemServiceClient> systemService, std::string defaultUserUuid);
    // A null user-management client is replaced by one on the backend's own address. The
    // acting-user check guards create, reveal and revoke while user management is on.
    ApiAccessManager(std::shared_ptr<ApiAccessDatabaseInterface> database,
                     std::shared_ptr<IApplicationSettingsServiceClient> settings,
                     std::shared_ptr<ISystemServiceClient> systemService, std::string defaultUserUuid,
                     std::shared_ptr<IUsermanagementServiceClient> userManagement,
                     std::shared_ptr<usermanagement::ActingUserCheck> actingUserCheck = nullptr);

    void CreateApiAccess(const proto::korvane::ds::apiaccess::CreateApiAccessRequest& request,
                         proto::korvane::ds::apiaccess::CreateApiAccessResponse* reply);
    void GetApiAccessesForUser(const proto::korvane::ds::common::UniqueID& request,
                               proto::korvane::ds::apiaccess::ApiAccessListResponse* reply);
    void GetApiAccessInfo(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                          proto::korvane::ds::apiaccess::ApiAccessInfoResponse* reply);
    void RevokeApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                         proto::korvane::ds::apiaccess::RevokeApiAccessResponse* reply);
    void ValidateApiAccess(const proto::korvane::ds::apiaccess::ValidateApiAccessRequest& request,
                           proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);
    // Whether the access still grants its tokens: active, and accepted by the same rules as its
    // secret (owner and user-management state of now).
    void CheckApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                        proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);

    // Whether user management is on; an unreadable setting counts as on.
    bool isUserManagementEnabled();
    bool encryptSecret(const std::string& plain, std::string& encrypted);
    bool decryptSecret(const std::string& encrypted, std::string& plain);
    bool fetchUserState(const std::string& userUuid, bool& blocked, bool& locked, bool& found);

private:
    // The setting as read; nothing when it cannot be read.
    std::optional<bool> userManagementSetting();
    // While user management is on: whether the acting user passes the check (kOk).
    bool actingUserAllowed(const std::function<bool(const usermanagement::ActingUserCheck&)>& passes);
    // The user-management setting read, then the decision below; an unreadable setting fails the reply.
    void judge(const char* operation, const ApiAccessRecord& record,
               proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);
    // The decision on an owner's matching secret; fills the reply when it is accepted.
    void decide(const char* operation, const ApiAccessRecord& match, bool enabled,
                proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);
    // The secret's keyed digest (hexadecimal); false when the key cannot be had.
    bool digestOf(const std::string& secret, std::string& digest);
    bool digestKey(std::string& key);
    // Gives the accesses stored without a digest theirs; one pass, again after a failure.
    void fillMissingDigests();
    // Whether the system service decrypts what it encrypts now.
    bool opensWhatItSeals();
    // Revokes an access whose secret was sealed with a key the system service no longer holds.
    bool retireUnopenable(const ApiAccessRecord& record);

    std::shared_ptr<ApiAccessDatabaseInterface> database;
    std::shared_ptr<IApplicationSettingsServiceClient> settings;
    std::shared_ptr<ISystemServiceClient> systemService;
    std::string defaultUserUuid;
    std::shared_ptr<IUsermanagementServiceClient> userManagement;
    std::shared_ptr<usermanagement::ActingUserCheck> actingUserCheck;

    std::mutex digestMutex;  // guards the key
    std::string digestKeyText;
    std::mutex digestPassMutex;  // guards the pass and what follows
    std::atomic<bool> digestsComplete{false};
    std::chrono::steady_clock::time_point nextDigestPass{};
};

}  // namespace korvane::apiaccess
