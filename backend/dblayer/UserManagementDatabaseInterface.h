#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::usermanagement {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

// One stored item with the state of its current version, as the name look-ups need it.
struct ItemSummary {
    std::string itemUuid;
    std::string versionUuid;
    std::string name;
    bool active = false;
};

// Failed log-ins since the newest success or reset, in the order they were stored; the time
// and append position are those of the newest failure.
struct FailedLogins {
    int count = 0;
    std::string lastAttemptTs;
    std::int64_t newestSequence = 0;
};

// The store of users, roles, permissions, policies and the authentication log. Identifiers
// are answered in braced lower-case form; any UUID form is accepted. Failures go into the
// status handed in; nothing is thrown.
class UserManagementDatabaseInterface {
public:
    virtual ~UserManagementDatabaseInterface() = default;

    // Users. CreateUser stores item and first version, UpdateUser a new version (the
    // message's itemVersionUuid and version) and moves the item to it; both in one
    // transaction, with the hash and salt the message carries.
    virtual void CreateUser(const um::User& user, common::CreateUpateResponse* response) = 0;
    virtual void UpdateUser(const um::User& user, common::CreateUpateResponse* response) = 0;
    virtual void DeleteUser(const common::UniqueID& id, RequestStatus* status) = 0;
    virtual void GetAllUsers(common::UniqueIDListResponse* response) = 0;
    // The current version of a user, without hash and salt.
    virtual void GetASpecificUser(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetAllVersionsOfASpecificUser(const common::UniqueID& id, common::UniqueIDListResponse* response) = 0;
    virtual void GetASpecificVersionOfASpecificUser(const common::ItemVersionUuidPair& pair,
                                                    common::GenericResponse* response) = 0;
    // Appends every user (onlyActive: whose current version is active) with all its versions;
    // false when the list cannot be read (entries appended so far stay).
    virtual bool GetUserItemsWithVersions(std::vector<common::ItemCompactWithVersions>& items, bool onlyActive) = 0;
    // Appends every user with its current version.
    virtual bool GetUserItems(std::vector<common::ItemCompact>& items) = 0;
    virtual std::optional<long> GetNumberOfVersionsOfUser(const std::string& itemUuid) = 0;
    // The current version of a stored user; false (and the null identifier) when it cannot be read.
    virtual bool GetCurrentVersionIdOfUser(const std::string& userId, std::string& versionId) = 0;
    // The item id of the user of that name; nothing when there is none or the table cannot be read
    // (then readFailed, when given, is set).
    virtual std::optional<std::string> GetUserIdByUsername(const std::string& username, bool* readFailed = nullptr) = 0;
    // The stored hash and salt of one user version; false when there is none or it cannot be read.
    virtual bool GetPasswordHashAndSalt(const std::string& versionId, um::UserCredentials& credentials) = 0;
    // Rewrites hash and salt of a stored version in place (the upgrade of an older hash form).
    virtual void ReplacePasswordHash(const std::string& versionUuid, const std::string& hash, const std::string& salt,
                                     RequestStatus* status) = 0;
    // The permissions of the user's current role version; none while that version is inactive.
    virtual void GetAllPermisionsOfASpecificUser(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetAllPermissions(common::GenericResponse* response) = 0;

    // Roles and permissions. A role write links stored permissions only.
    virtual void CreateRole(const um::Role& role, common::CreateUpateResponse* response) = 0;
    // A new version (itemVersionUuid not yet stored), or the stored version rewritten in place.
    virtual void UpdateRole(const um::Role& role, common::CreateUpateResponse* response) = 0;
    // UpdateRole and the new versions of the users moved to the role version, in one transaction.
    virtual void UpdateRoleAndUsers(const um::Role& role, const std::vector<um::User>& users,
                                    common::CreateUpateResponse* response) = 0;
    virtual void GetAllRoles(common::UniqueIDListResponse* response) = 0;
    virtual void GetASpecificRole(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetAllVersionsOfASpecificRole(const common::UniqueID& id, common::UniqueIDListResponse* response) = 0;
    virtual void GetASpecificVersionOfASpecificRole(const common::ItemVersionUuidPair& pair,
                                                    common::GenericResponse* response) = 0;
    virtual bool GetRoleItemsWithVersions(std::vector<common::ItemCompactWithVersions>& items, bool onlyActive) = 0;
    virtual bool GetRoleItems(std::vector<common::ItemCompact>& items) = 0;
    virtual std::optional<long> GetNumberOfVersionsOfRole(const std::string& itemUuid) = 0;
    // The current version of a stored role; false (and the null identifier) when it cannot be read.
    virtual bool GetCurrentVersionIdOfRole(const std::string& roleId, std::string& versionId) = 0;
    // The role item of a role version; empty when there is none.
    virtual std::optional<std::string> GetRoleIdOfVersion(const std::string& versionUuid) = 0;

    // Policies: the typed message packed in Policy.policy, stored as JSON.
    virtual void CreatePolicy(const um::Policy& policy, common::CreateUpateResponse* response) = 0;
    virtual void UpdatePolicy(const um::Policy& policy, common::CreateUpateResponse* response) = 0;
    virtual void GetAllPolicies(common::UniqueIDListResponse* response) = 0;
    virtual void GetASpeceficPolicy(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetAllVersionsOfASpecificPolicy(const common::UniqueID& id, common::UniqueIDListResponse* response) = 0;
    virtual void GetASpecificVersionOfASpecificPolicy(const common::ItemVersionUuidPair& pair,
                                                      common::GenericResponse* response) = 0;
    virtual void GetRegistrationRulesPolicy(common::GenericResponse* response) = 0;
    virtual void GetLocalPasswordRules(common::GenericResponse* response) = 0;
    // The policy's current version id into versionUuid (the null id's text when not found).
    virtual bool GetCurrentVersionIdOfPolicy(const std::string& itemUuid, std::string& versionUuid) = 0;
    virtual std::optional<long> GetNumberOfVersionsOfPolicy(const std::string& itemUuid) = 0;

    // Authentication log, newest first by instant, then by insertion.
    virtual void GetAuthHistoryOfASpecificUser(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetPasswordChangeEvents(const common::UniqueID& id, common::GenericResponse* response) = 0;
    virtual void GetLastSuccessfulLoginTimeOfUser(const common::UniqueID& id, common::GenericResponse* response) = 0;
    // Failures since the newest success or reset among the newest ten events.
    virtual void GetFailedAttempts(const common::UniqueID& id, common::GenericResponse* response) = 0;
    // The same without the ten-event limit.
    virtual std::optional<FailedLogins> GetFailedLoginsSinceSuccess(const std::string& itemUuid) = 0;
    // Stores the event for the pair; events of predefined users are not stored.
    virtual void AddAuthEvent(const common::ItemVersionUuidPair& pair, const um::AuthEvent& event,
                              RequestStatus* status) = 0;
};

// Carries the user's stored hash and salt into the message, unless it brings a plain-text
// password; false when they cannot be read.
inline bool carryStoredCredentials(UserManagementDatabaseInterface& database, um::User& user) {
    if (user.has_password_plantext()) return true;
    std::string version;
    um::UserCredentials stored;
    if (!database.GetCurrentVersionIdOfUser(user.header().itemuuid(), version) ||
        !database.GetPasswordHashAndSalt(version, stored))
        return false;
    user.set_password_hash(stored.password_hash());
    user.set_password_salt(stored.password_salt());
    return true;
}

}  // namespace korvane::usermanagement
