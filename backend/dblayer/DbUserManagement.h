#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <memory>

#include "dblayer/BaseDbManagementLayer.h"
#include "dblayer/UserManagementDatabaseInterface.h"

namespace korvane::dblayer {

// The user-management store over one connection of its own, following the thread rule of
// BaseDbManagementLayer. Every write of several rows runs in one transaction (a savepoint
// when the caller has one open on the connection, as the schema steps do).
class DbUserManagement : public BaseDbManagementLayer, public usermanagement::UserManagementDatabaseInterface {
public:
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using ItemCompact = proto::korvane::ds::common::ItemCompact;
    using ItemCompactWithVersions = proto::korvane::ds::common::ItemCompactWithVersions;
    using FailedLogins = usermanagement::FailedLogins;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using ItemVersionUuidPair = proto::korvane::ds::common::ItemVersionUuidPair;

    explicit DbUserManagement(std::unique_ptr<QSqlDatabase> database);

    void CreateUser(const usermanagement::um::User& user, CreateUpateResponse* response) override;
    void UpdateUser(const usermanagement::um::User& user, CreateUpateResponse* response) override;
    void DeleteUser(const UniqueID& id, RequestStatus* status) override;
    void GetAllUsers(UniqueIDListResponse* response) override;
    void GetASpecificUser(const UniqueID& id, GenericResponse* response) override;
    void GetAllVersionsOfASpecificUser(const UniqueID& id, UniqueIDListResponse* response) override;
    void GetASpecificVersionOfASpecificUser(const ItemVersionUuidPair& pair, GenericResponse* response) override;
    bool GetUserItemsWithVersions(std::vector<ItemCompactWithVersions>& items, bool onlyActive) override;
    bool GetUserItems(std::vector<ItemCompact>& items) override;
    std::optional<long> GetNumberOfVersionsOfUser(const std::string& itemUuid) override;
    bool GetCurrentVersionIdOfUser(const std::string& userId, std::string& versionId) override;
    std::optional<std::string> GetUserIdByUsername(const std::string& username, bool* readFailed = nullptr) override;
    bool GetPasswordHashAndSalt(const std::string& versionId, usermanagement::um::UserCredentials& credentials) override;
    void ReplacePasswordHash(const std::string& versionUuid, const std::string& hash, const std::string& salt,
                             RequestStatus* status) override;
    void GetAllPermisionsOfASpecificUser(const UniqueID& id, GenericResponse* response) override;
    void GetAllPermissions(GenericResponse* response) override;

    void CreateRole(const usermanagement::um::Role& role, CreateUpateResponse* response) override;
    void UpdateRole(const usermanagement::um::Role& role, CreateUpateResponse* response) override;
    void UpdateRoleAndUsers(const usermanagement::um::Role& role, const std::vector<usermanagement::um::User>& users,
                            CreateUpateResponse* response) override;
    void GetAllRoles(UniqueIDListResponse* response) override;
    void GetASpecificRole(const UniqueID& id, GenericResponse* response) override;
    void GetAllVersionsOfASpecificRole(const UniqueID& id, UniqueIDListResponse* response) override;
    void GetASpecificVersionOfASpecificRole(const ItemVersionUuidPair& pair, GenericResponse* response) override;
    bool GetRoleItemsWithVersions(std::vector<ItemCompactWithVersions>& items, bool onlyActive) override;
    bool GetRoleItems(std::vector<ItemCompact>& items) override;
    std::optional<long> GetNumberOfVersionsOfRole(const std::string& itemUuid) override;
    bool GetCurrentVersionIdOfRole(const std::string& roleId, std::string& versionId) override;
    std::optional<std::string> GetRoleIdOfVersion(const std::string& versionUuid) override;

    void CreatePolicy(const usermanagement::um::Policy& policy, CreateUpateResponse* response) override;
    void UpdatePolicy(const usermanagement::um::Policy& policy, CreateUpateResponse* response) override;
    void GetAllPolicies(UniqueIDListResponse* response) override;
    void GetASpeceficPolicy(const UniqueID& id, GenericResponse* response) override;
    void GetAllVersionsOfASpecificPolicy(const UniqueID& id, UniqueIDListResponse* response) override;
    void GetASpecificVersionOfASpecificPolicy(const ItemVersionUuidPair& pair, GenericResponse* response) override;
    void GetRegistrationRulesPolicy(GenericResponse* response) override;
    void GetLocalPasswordRules(GenericResponse* response) override;
    bool GetCurrentVersionIdOfPolicy(const std::string& itemUuid, std::string& versionUuid) override;
    std::optional<long> GetNumberOfVersionsOfPolicy(const std::string& itemUuid) override;

    void GetAuthHistoryOfASpecificUser(const UniqueID& id, GenericResponse* response) override;
    void GetPasswordChangeEvents(const UniqueID& id, GenericResponse* response) override;
    void GetLastSuccessfulLoginTimeOfUser(const UniqueID& id, GenericResponse* response) override;
    void GetFailedAttempts(const UniqueID& id, GenericResponse* response) override;
    std::optional<FailedLogins> GetFailedLoginsSinceSuccess(const std::string& itemUuid) override;
    void AddAuthEvent(const ItemVersionUuidPair& pair, const usermanagement::um::AuthEvent& event,
                      RequestStatus* status) override;

    // Stores one permission under id (the message's uuid is not read); used by the schema steps.
    // An id already stored fails as the database's duplicate key.
    void InsertPermission(const usermanagement::um::Permission& permission, CreateUpateResponse* response,
                          const QUuid& id);

    // Removes a role with all its versions in one transaction; refused by the database while
    // link rows or user versions still name one of them. No caller: roles are deactivated.
    void DeleteRole(const UniqueID& id, RequestStatus* status);

private:
    // The braced version id one query of an item's current version gives; the null id when the
    // item is not stored or its column holds no identifier.
    bool readCurrentVersion(const QString& sql, const std::string& id, std::string& versionId);
    // Inserts a new user version and moves the item to it; throws on failure.
    void storeUserVersion(QSqlDatabase& db, const usermanagement::um::User& user);
    // Identifiers of the two named policies, looked up on first need and then kept; empty
    // while no stored policy bears the name.
    void loadPolicyIds();
    std::shared_ptr<QUuid> getRegistrationRulesPolicyId();
    std::shared_ptr<QUuid> getLocalPasswordRulesPolicyId();
    // The settings of the policy with that id, or unsuccessful without an error when none.
    void fetchRulesPolicy(const std::shared_ptr<QUuid>& id, GenericResponse* response);

    std::shared_ptr<QUuid> registrationRulesPolicyId;
    std::shared_ptr<QUuid> localPasswordRulesPolicyId;
};

}  // namespace korvane::dblayer
