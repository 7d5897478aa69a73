#pragma once

#include "apiaccess/ApiAccessDatabaseInterface.h"
#include "clients/IApplicationSettingsServiceClient.h"
#include "clients/ISystemServiceClient.h"
#include "clients/IUsermanagementServiceClient.h"
#include "korvane_datastructures_apiaccess.pb.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::apiaccess {

// Creates, lists, reveals, revokes and validates API access secrets. Secrets are stored only
// as the system service encrypted them and never logged. No lock of its own: each
// collaborator serialises its own calls.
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
    // The decision on an owner's matching secret; fills the reply when it is accepted.
    void decide(const ApiAccessRecord& match, bool enabled,
                proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);

    std::shared_ptr<ApiAccessDatabaseInterface> database;
    std::shared_ptr<IApplicationSettingsServiceClient> settings;
    std::shared_ptr<ISystemServiceClient> systemService;
    std::string defaultUserUuid;
    std::shared_ptr<IUsermanagementServiceClient> userManagement;
    std::shared_ptr<usermanagement::ActingUserCheck> actingUserCheck;
};

}  // namespace korvane::apiaccess
