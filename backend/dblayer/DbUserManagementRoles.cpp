// Roles, permissions and policies of the user-management layer.
#include "dblayer/DbUserManagement.h"

#include "datastructures/ProtoJson.h"
#include "datastructures/UserManagementNames.h"
#include "dblayer/DbStatus.h"
#include "dblayer/UserManagementRows.h"
#include "entities/UserManagement.h"
#include "orm/Dao.h"
#include "usermanagement/PolicyMessages.h"

namespace korvane::dblayer {

namespace um = proto::korvane::ds::usermanagement;
using namespace userrows;

namespace {

const char* const kRoleColumns =
    "SELECT r.Role_id, r.role_name, r.created_at_ts, r.created_by_user_uuid, v.Role_version_id, v.version, "
    "v.edited_by_user_uuid, v.edited_at_ts, r.predefined, v.is_active "
    "FROM t_role r JOIN t_role_version v ON v.Role_id = r.Role_id ";

const char* const kPolicyColumns =
    "SELECT p.Policy_id, p.policy_name, p.created_at_ts, p.created_by_user_uuid, v.Policy_version_id, v.version, "
    "v.edited_by_user_uuid, v.edited_at_ts, v.policy_data "
    "FROM t_policy p JOIN t_policy_version v ON v.Policy_id = p.Policy_id ";

void throwIfFailed(const QSqlError& e) {
    if (e.isValid()) throw orm::SqlErrorException(e);
}

[[noreturn]] void refuse(const std::string& text) {
    throw orm::SqlErrorException(QSqlError("", QString::fromStdString(text), QSqlError::UnknownError));
}

um::Role roleFromRow(QSqlDatabase& db, const QSqlQuery& row) {
    um::Role role;
    readVersionHeader(row, 0, role.mutable_header());
    role.set_is_predefined(row.value(8).toBool());
    role.set_is_active(row.value(9).toBool());
    QSqlQuery links = run(db,
                          "SELECT p.Permission_id, p.name FROM t_qxee_Role_version_Permissions l "
                          "JOIN t_permission p ON p.Permission_id = l.Permissions_id "
                          "WHERE l.Role_version_id = ? ORDER BY l.ctid",
                          {row.value(4)});
    *role.mutable_permissions() = permissionsOf(links).permissions();
    return role;
}

// Replaces the permission links of a role version; every permission must be stored.
void linkPermissions(QSqlDatabase& db, const std::string& versionUuid, const um::Role& role) {
    run(db, "DELETE FROM t_qxee_Role_version_Permissions WHERE Role_version_id = ?", {idValue(versionUuid)});
    for (const auto& permission : role.permissions()) {
        const QUuid id = uuidOf(permission.uuid());
        QSqlQuery known = run(db, "SELECT 1 FROM t_permission WHERE Permission_id = ?", {idValue(permission.uuid())});
        if (id.isNull() || !known.next()) refuse("unknown permission " + permission.uuid());
        run(db, "INSERT INTO t_qxee_Role_version_Permissions (Permissions_id, Role_version_id) VALUES (?, ?)",
            {idValue(permission.uuid()), idValue(versionUuid)});
    }
}

Role_version roleVersionRecord(const um::Role& role) {
    const auto& header = role.header();
    Role_version version(uuidOf(header.itemversionuuid()));
    version.setversion(header.version());
    version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
    version.setedited_at_ts(header.editedatts());
    version.setis_active(role.is_active());
    version.setRole_id(std::make_shared<Role>(uuidOf(header.itemuuid())));
    return version;
}

void answerPair(const proto::korvane::ds::common::VersionHeader& header,
                proto::korvane::ds::common::CreateUpateResponse* response) {
    response->mutable_itemversionuuidpair()->set_itemuuid(textOf(uuidOf(header.itemuuid())));
    response->mutable_itemversionuuidpair()->set_versionuuid(textOf(uuidOf(header.itemversionuuid())));
    response->mutable_status()->set_successfull(true);
}

void listIds(QSqlDatabase& db, const QString& sql, const QVariantList& values,
             proto::korvane::ds::common::UniqueIDListResponse* response) {
    QSqlQuery q = run(db, sql, values);
    while (q.next()) response->add_uuids(q.value(0).toString().toStdString());
    response->mutable_status()->set_successfull(true);
}

std::optional<int> countOf(DbUserManagement& layer, const QString& sql, const std::string& itemUuid) {
    std::optional<int> count;
    RequestStatus status;
    runOperation(layer, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, sql, {idValue(itemUuid)});
        if (q.next()) count = q.value(0).toInt();
    });
    return count;
}

std::optional<std::string> textOfQuery(DbUserManagement& layer, const QString& sql, const std::string& id) {
    std::optional<std::string> text;
    RequestStatus status;
    runOperation(layer, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, sql, {idValue(id)});
        text = firstText(q);
    });
    return text;
}

// The typed policy message of a Policy; throws when it holds none of its type.
std::unique_ptr<google::protobuf::Message> typedPolicy(const um::Policy& policy) {
    auto message = usermanagement::unpackPolicy(policy);
    if (!message) refuse("policy of unknown type");
    return message;
}

std::string policyData(const um::Policy& policy) {
    auto message = typedPolicy(policy);
    auto json = datastructures::messageToJson(*message, datastructures::JsonForm::Compact);
    if (!json) refuse("policy does not print as JSON");
    return *json;
}

// The policy of a row of kPolicyColumns; throws when its stored JSON does not parse.
um::Policy policyFromRow(const QSqlQuery& row) {
    um::Policy policy;
    const std::string name = row.value(1).toString().toStdString();
    policy.set_type(datastructures::policyTypeFromName(name));
    auto message = usermanagement::newPolicyMessage(policy.type());
    if (!message) refuse("stored policy of unknown name " + name);
    if (!datastructures::jsonToMessage(row.value(8).toString().toStdString(), message.get(),
                                       datastructures::UnknownFields::Ignore)) {
        refuse("stored policy data does not parse");
    }
    readVersionHeader(row, 0, usermanagement::policyHeader(*message));
    policy.mutable_policy()->PackFrom(*message);
    return policy;
}

}  // namespace

void DbUserManagement::InsertPermission(const um::Permission& permission, const std::string& id, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        QSqlQuery known = run(db, "SELECT 1 FROM t_permission WHERE Permission_id = ?", {idValue(id)});
        if (known.next()) refuse("permission already exists (duplicate key)");
        Permission record(uuidOf(id));
        record.setname(permission.name());
        throwIfFailed(orm::insert(record, &db));
        status->set_successfull(true);
    });
}

void DbUserManagement::CreateRole(const um::Role& role, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = role.header();
        Role item(uuidOf(header.itemuuid()));
        item.setcurrent_version_id(uuidOf(header.itemversionuuid()));
        item.setcreated_at_ts(header.createdatts());
        item.setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));
        item.setpredefined(role.is_predefined());
        item.setrole_name(header.name());
        Role_version version = roleVersionRecord(role);
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(item, &db));
            throwIfFailed(orm::insert(version, &db));
            linkPermissions(db, header.itemversionuuid(), role);
        });
        answerPair(header, response);
    });
}

void DbUserManagement::UpdateRole(const um::Role& role, CreateUpateResponse* response) {
    UpdateRoleAndUsers(role, {}, response);
}

void DbUserManagement::UpdateRoleAndUsers(const um::Role& role, const std::vector<um::User>& users,
                                          CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = role.header();
        Role_version version = roleVersionRecord(role);
        inOneTransaction(db, [&] {
            QSqlQuery stored = run(db, "SELECT 1 FROM t_role_version WHERE Role_version_id = ? AND Role_id = ?",
                                   {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
            if (stored.next()) {
                throwIfFailed(orm::update(version, &db));
            } else {
                throwIfFailed(orm::insert(version, &db));
            }
            QSqlQuery moved = run(db, "UPDATE t_role SET current_version_id = ?, role_name = ? WHERE Role_id = ?",
                                  {idValue(header.itemversionuuid()), QString::fromStdString(header.name()),
                                   idValue(header.itemuuid())});
            if (moved.numRowsAffected() != 1) refuse("no such role");
            linkPermissions(db, header.itemversionuuid(), role);
            for (const auto& user : users) storeUserVersion(db, user);
        });
        answerPair(header, response);
    });
}

void DbUserManagement::GetAllRoles(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { listIds(db, "SELECT Role_id FROM t_role ORDER BY ctid", {}, response); });
}

void DbUserManagement::GetASpecificRole(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, QString(kRoleColumns) + "WHERE r.Role_id = ? AND v.Role_version_id = r.current_version_id",
                          {idValue(id.uuid())});
        if (!q.next()) return setNotFound(response->mutable_status(), "Role");
        response->mutable_data()->PackFrom(roleFromRow(db, q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAllVersionsOfASpecificRole(const UniqueID& id, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        listIds(db, "SELECT Role_version_id FROM t_role_version WHERE Role_id = ? ORDER BY ctid", {idValue(id.uuid())},
                response);
    });
}

void DbUserManagement::GetASpecificVersionOfASpecificRole(const ItemVersionUuidPair& pair, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, QString(kRoleColumns) + "WHERE r.Role_id = ? AND v.Role_version_id = ?",
                          {idValue(pair.itemuuid()), idValue(pair.versionuuid())});
        if (!q.next()) return setNotFound(response->mutable_status(), "Role");
        response->mutable_data()->PackFrom(roleFromRow(db, q));
        response->mutable_status()->set_successfull(true);
    });
}

std::optional<std::vector<DbUserManagement::ItemSummary>> DbUserManagement::GetRoleItemsWithVersions(
    RequestStatus* status) {
    std::optional<std::vector<ItemSummary>> items;
    runOperation(*this, status, [&](QSqlDatabase& db) {
        items = itemSummaries(db,
                              "SELECT r.Role_id, r.current_version_id, r.role_name, v.is_active FROM t_role r "
                              "LEFT JOIN t_role_version v ON v.Role_version_id = r.current_version_id ORDER BY r.ctid");
        status->set_successfull(true);
    });
    return items;
}

std::optional<int> DbUserManagement::GetNumberOfVersionsOfRole(const std::string& itemUuid) {
    return countOf(*this, "SELECT count(*) FROM t_role_version WHERE Role_id = ?", itemUuid);
}

std::optional<std::string> DbUserManagement::GetCurrentVersionIdOfRole(const std::string& itemUuid) {
    return textOfQuery(*this, "SELECT current_version_id FROM t_role WHERE Role_id = ?", itemUuid);
}

std::optional<std::string> DbUserManagement::GetRoleIdOfVersion(const std::string& versionUuid) {
    return textOfQuery(*this, "SELECT Role_id FROM t_role_version WHERE Role_version_id = ?", versionUuid);
}

void DbUserManagement::CreatePolicy(const um::Policy& policy, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto message = typedPolicy(policy);
        const auto& header = *usermanagement::policyHeader(*message);
        Policy item(uuidOf(header.itemuuid()));
        item.setcurrent_version_id(uuidOf(header.itemversionuuid()));
        item.setcreated_at_ts(header.createdatts());
        item.setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));
        item.setpolicy_name(datastructures::policyTypeName(policy.type()));
        item.setpredefined(true);
        Policy_version version(uuidOf(header.itemversionuuid()));
        version.setversion(header.version());
        version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
        version.setedited_at_ts(header.editedatts());
        version.setpolicy_data(policyData(policy));
        version.setPolicy_id(std::make_shared<Policy>(item.getPolicy_id()));
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(item, &db));
            throwIfFailed(orm::insert(version, &db));
        });
        answerPair(header, response);
    });
}

void DbUserManagement::UpdatePolicy(const um::Policy& policy, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto message = typedPolicy(policy);
        const auto& header = *usermanagement::policyHeader(*message);
        Policy_version version(uuidOf(header.itemversionuuid()));
        version.setversion(header.version());
        version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
        version.setedited_at_ts(header.editedatts());
        version.setpolicy_data(policyData(policy));
        version.setPolicy_id(std::make_shared<Policy>(uuidOf(header.itemuuid())));
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(version, &db));
            QSqlQuery moved = run(db, "UPDATE t_policy SET current_version_id = ? WHERE Policy_id = ?",
                                  {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
            if (moved.numRowsAffected() != 1) refuse("no such policy");
        });
        answerPair(header, response);
    });
}

void DbUserManagement::GetAllPolicies(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { listIds(db, "SELECT Policy_id FROM t_policy ORDER BY ctid", {}, response); });
}

void DbUserManagement::GetASpeceficPolicy(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db,
                          QString(kPolicyColumns) + "WHERE p.Policy_id = ? AND v.Policy_version_id = p.current_version_id",
                          {idValue(id.uuid())});
        if (!q.next()) return setNotFound(response->mutable_status(), "Policy");
        response->mutable_data()->PackFrom(policyFromRow(q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAllVersionsOfASpecificPolicy(const UniqueID& id, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        listIds(db, "SELECT Policy_version_id FROM t_policy_version WHERE Policy_id = ? ORDER BY ctid",
                {idValue(id.uuid())}, response);
    });
}

void DbUserManagement::GetASpecificVersionOfASpecificPolicy(const ItemVersionUuidPair& pair,
                                                            GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, QString(kPolicyColumns) + "WHERE p.Policy_id = ? AND v.Policy_version_id = ?",
                          {idValue(pair.itemuuid()), idValue(pair.versionuuid())});
        if (!q.next()) return setNotFound(response->mutable_status(), "Policy");
        response->mutable_data()->PackFrom(policyFromRow(q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::fetchPolicyByName(const std::string& name, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db,
                          QString(kPolicyColumns) +
                              "WHERE p.policy_name = ? AND v.Policy_version_id = p.current_version_id "
                              "ORDER BY p.ctid LIMIT 1",
                          {QString::fromStdString(name)});
        if (!q.next()) return setNotFound(response->mutable_status(), "Policy");
        *response->mutable_data() = policyFromRow(q).policy();
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetRegistrationRulesPolicy(GenericResponse* response) {
    fetchPolicyByName(datastructures::policyTypeName(um::kRegistrationRulesPolicy), response);
}

void DbUserManagement::GetLocalPasswordRules(GenericResponse* response) {
    fetchPolicyByName(datastructures::policyTypeName(um::kLocalPasswordRulesPolicy), response);
}

std::optional<int> DbUserManagement::GetNumberOfVersionsOfPolicy(const std::string& itemUuid) {
    return countOf(*this, "SELECT count(*) FROM t_policy_version WHERE Policy_id = ?", itemUuid);
}

}  // namespace korvane::dblayer
