// Roles, permissions and policies of the user-management layer.
#include "dblayer/DbUserManagement.h"

#include "datastructures/ProtoJson.h"
#include "datastructures/UserManagementNames.h"
#include "dblayer/DbStatus.h"
#include "dblayer/UserManagementRows.h"
#include "entities/UserManagement.h"
#include "orm/Dao.h"
#include "dblayer/PolicyMessages.h"

namespace korvane::dblayer {

namespace um = proto::korvane::ds::usermanagement;
using namespace userrows;

namespace {

// Columns 0 to 7 stand in the order readVersionHeader expects; ConvertRoleOrmToProto then reads 8
// and 9 by number and takes column 4 as the key of the permission links. A column added in the
// middle shifts them all. The join gives one row per version, so a caller appends its own WHERE;
// the trailing space lets it do so.
const char* const kRoleColumns =
    "SELECT r.Role_id, r.role_name, r.created_at_ts, r.created_by_user_uuid, v.Role_version_id, v.version, "
    "v.edited_by_user_uuid, v.edited_at_ts, r.predefined, v.is_active "
    "FROM t_role r JOIN t_role_version v ON v.Role_id = r.Role_id ";

// The first eight columns match those of kRoleColumns, so readVersionHeader serves both.
// policyFromRow also reads column 1 to find the kind of the policy and column 8 for its settings.
const char* const kPolicyColumns =
    "SELECT p.Policy_id, p.policy_name, p.created_at_ts, p.created_by_user_uuid, v.Policy_version_id, v.version, "
    "v.edited_by_user_uuid, v.edited_at_ts, v.policy_data "
    "FROM t_policy p JOIN t_policy_version v ON v.Policy_id = p.Policy_id ";

// The orm calls return their error instead of throwing it. Raising it here leaves a transaction
// body at the first failed write, before the next statement runs.
void throwIfFailed(const QSqlError& e) {
    if (e.isValid()) throw orm::SqlErrorException(e);
}

// Raises a broken data rule as the same exception type as a database error, so it leaves the
// operation and its transaction by the same path.
[[noreturn]] void refuse(const std::string& text) {
    throw orm::SqlErrorException(QSqlError("", QString::fromStdString(text), QSqlError::UnknownError));
}

// The row must come from kRoleColumns and already stand on a record. The permissions need a second
// query on the same connection, because the join yields the role version once and not once per
// permission.
um::Role ConvertRoleOrmToProto(QSqlDatabase& db, const QSqlQuery& row) {
    um::Role role;
    readVersionHeader(row, 0, role.mutable_header());
    role.set_is_predefined(row.value(8).toBool());
    role.set_is_active(row.value(9).toBool());
    // The order follows the physical place of the link rows (ctid); linkPermissions stores no
    // position, so no order of the permissions is promised.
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
    // Clearing first makes the call a replacement: a version linked to A and B, given B and C,
    // ends with B and C. For a version just inserted it removes nothing. Run it inside a
    // transaction, since a refusal further down comes after this delete and perhaps after some
    // inserts.
    run(db, "DELETE FROM t_qxee_Role_version_Permissions WHERE Role_version_id = ?", {idValue(versionUuid)});
    for (const auto& permission : role.permissions()) {
        const QUuid id = uuidOf(permission.uuid());
        QSqlQuery known = run(db, "SELECT 1 FROM t_permission WHERE Permission_id = ?", {idValue(permission.uuid())});
        // Text that is no identifier becomes the null id and is refused even if the query found a
        // row for it. The throw abandons the whole role write, not just this one link.
        if (id.isNull() || !known.next()) refuse("unknown permission " + permission.uuid());
        run(db, "INSERT INTO t_qxee_Role_version_Permissions (Permissions_id, Role_version_id) VALUES (?, ?)",
            {idValue(permission.uuid()), idValue(versionUuid)});
    }
}

// The version record of a role message, linked by identifier to its role; the permission
// links are written by linkPermissions.
Role_version ConvertRoleProtoToOrm(const um::Role& role) {
    // Name, creator, creation time and the predefined flag are left out because they belong to the
    // item row; CreateRole sets them there and an update does not touch them.
    const auto& header = role.header();
    Role_version version(uuidOf(header.itemversionuuid()));
    version.setversion(header.version());
    version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
    version.setedited_at_ts(header.editedatts());
    version.setis_active(role.is_active());
    // This Role carries nothing but its identifier, enough for the foreign key of the version. It
    // must not be written as an item itself.
    version.setRole_id(std::make_shared<Role>(uuidOf(header.itemuuid())));
    return version;
}

// Passing the ids through QUuid gives the reply one uniform spelling, whatever form the caller
// sent. Callers run this after their transaction has ended, so success is not reported for a write
// that threw.
void answerPair(const proto::korvane::ds::common::VersionHeader& header,
                proto::korvane::ds::common::CreateUpateResponse* response) {
    response->mutable_itemversionuuidpair()->set_itemuuid(textOf(uuidOf(header.itemuuid())));
    response->mutable_itemversionuuidpair()->set_versionuuid(textOf(uuidOf(header.itemversionuuid())));
    response->mutable_status()->set_successfull(true);
}

// An empty result is still a success with no ids. Callers that must tell an unknown item from an
// empty list check that the item exists beforehand.
void listIds(QSqlDatabase& db, const QString& sql, const QVariantList& values,
             proto::korvane::ds::common::UniqueIDListResponse* response) {
    QSqlQuery q = run(db, sql, values);
    while (q.next()) response->add_uuids(q.value(0).toString().toStdString());
    response->mutable_status()->set_successfull(true);
}

// An item that is not stored counts as 0, not as nullopt, because count(*) returns a row even when
// nothing matches. No value is left only when the query did not deliver one; the error stays in
// the local status.
std::optional<long> countOf(DbUserManagement& layer, const QString& sql, const std::string& itemUuid) {
    std::optional<long> count;
    RequestStatus status;
    runOperation(layer, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, sql, {idValue(itemUuid)});
        if (q.next()) count = q.value(0).toLongLong();
    });
    return count;
}

// The status is dropped here, so the caller cannot tell a missing row from a failed query: both
// give nullopt.
std::optional<std::string> textOfQuery(DbUserManagement& layer, const QString& sql, const std::string& id) {
    std::optional<std::string> text;
    RequestStatus status;
    runOperation(layer, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, sql, {idValue(id)});
        text = firstText(q);
    });
    return text;
}

// Fills version from the settings message the policy packs: the version fields of its header
// and the settings as JSON without the header. Returns that header; none, with version left as
// it was, when the policy packs no settings of its kind, they carry no header or do not print.
std::optional<proto::korvane::ds::common::VersionHeader> ConvertPolicyProtoToOrm(const um::Policy& policy,
                                                                                 Policy_version& version) {
    auto message = usermanagement::unpackPolicy(policy);
    if (!message) return std::nullopt;
    // Every settings message must have a field named header. FindFieldByName gives null for an
    // unknown name, and the reflection calls below need a real descriptor. Reflection is used
    // because the concrete kind is known only at run time.
    const auto* headerField = message->GetDescriptor()->FindFieldByName("header");
    if (!message->GetReflection()->HasField(*message, headerField)) return std::nullopt;
    // The header is cleared on a copy, since the original is still needed to read the header from.
    auto settings = std::unique_ptr<google::protobuf::Message>(message->New());
    settings->CopyFrom(*message);
    // The header lives in columns of its own, and policyFromRow fills it back from them. Kept in
    // the JSON as well, it would be stored twice and could disagree with the columns.
    settings->GetReflection()->ClearField(settings.get(), headerField);
    auto json = datastructures::messageToJson(*settings, datastructures::JsonForm::Compact);
    if (!json) return std::nullopt;
    // Taken by value because the message it lies in is destroyed when this function returns.
    const proto::korvane::ds::common::VersionHeader header = *usermanagement::policyHeader(*message);
    // The setters start only after the last early return, which is what leaves version untouched
    // when nothing could be converted.
    version.setPolicy_version_id(uuidOf(header.itemversionuuid()));
    version.setversion(header.version());
    version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
    version.setedited_at_ts(header.editedatts());
    version.setpolicy_data(*json);
    version.setPolicy_id(std::make_shared<Policy>(uuidOf(header.itemuuid())));
    return header;
}

// Unsuccessful without an error: a request or a stored policy of no known kind.
void setUnsuccessful(RequestStatus* status) { status->set_successfull(false); }

// The policy of a row of kPolicyColumns; none for a stored name of no known kind; throws
// when its stored JSON does not parse.
std::optional<um::Policy> policyFromRow(const QSqlQuery& row) {
    um::Policy policy;
    const std::string name = row.value(1).toString().toStdString();
    // The stored name alone decides the kind, and so which message type the JSON is parsed into.
    policy.set_type(datastructures::policyTypeFromName(name));
    auto message = usermanagement::newPolicyMessage(policy.type());
    if (!message) return std::nullopt;
    // Unknown fields are ignored, so JSON that holds a setting the message type does not have can
    // still be read.
    if (!datastructures::jsonToMessage(row.value(8).toString().toStdString(), message.get(),
                                       datastructures::UnknownFields::Ignore)) {
        refuse("stored policy data does not parse");
    }
    // Set after the parse, so the header comes from the columns whatever the JSON held, and before
    // packing, because PackFrom serializes the message as it stands at that moment.
    readVersionHeader(row, 0, usermanagement::policyHeader(*message));
    policy.mutable_policy()->PackFrom(*message);
    return policy;
}

}  // namespace

void DbUserManagement::InsertPermission(const um::Permission& permission, CreateUpateResponse* response,
                                        const QUuid& id) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Checked first, so that a caller's open transaction is not aborted by the key violation.
        if (exists(db, "SELECT 1 FROM t_permission WHERE Permission_id = ?", textOf(id))) {
            throw orm::SqlErrorException(QSqlError("", "duplicate key value violates unique constraint (23505)",
                                                   QSqlError::StatementError));
        }
        // The record is stored under the id argument, in the same form that the check above looked
        // for.
        Permission record(id);
        record.setname(permission.name());
        throwIfFailed(orm::insert(record, &db));
        // Permissions have no versions, so the version half of the pair stays unset.
        response->mutable_itemversionuuidpair()->set_itemuuid(textOf(id));
        response->mutable_status()->set_successfull(true);
    });
}

// Stores the item, its first version and the permission links together. The header must bring both
// identifiers, as none is generated here.
void DbUserManagement::CreateRole(const um::Role& role, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = role.header();
        Role item(uuidOf(header.itemuuid()));
        item.setcurrent_version_id(uuidOf(header.itemversionuuid()));
        item.setcreated_at_ts(header.createdatts());
        item.setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));
        item.setpredefined(role.is_predefined());
        item.setrole_name(header.name());
        Role_version version = ConvertRoleProtoToOrm(role);
        // The item row already names its current version before that version is inserted, and the
        // links need the version row. One transaction keeps others from seeing a half-built role,
        // and an unknown permission undoes the two inserts as well.
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(item, &db));
            throwIfFailed(orm::insert(version, &db));
            linkPermissions(db, header.itemversionuuid(), role);
        });
        answerPair(header, response);
    });
}

// With no users the shared path below does exactly a role update, so both entry points follow the
// same version rules.
void DbUserManagement::UpdateRole(const um::Role& role, CreateUpateResponse* response) {
    UpdateRoleAndUsers(role, {}, response);
}

// Writes a role version, makes it current, replaces its permission links and stores the given user
// versions as one unit. If any user fails, the role change is undone too.
void DbUserManagement::UpdateRoleAndUsers(const um::Role& role, const std::vector<um::User>& users,
                                          CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = role.header();
        if (!exists(db, "SELECT 1 FROM t_role WHERE Role_id = ?", header.itemuuid())) {
            return setNoData(response->mutable_status(), "t_role", "(Error while fetching role.)");
        }
        Role_version version = ConvertRoleProtoToOrm(role);
        inOneTransaction(db, [&] {
            // Matching on the role as well means that a version id held by another role is not
            // found here. It then goes to the insert and never overwrites the other role's
            // version.
            QSqlQuery stored = run(db, "SELECT 1 FROM t_role_version WHERE Role_version_id = ? AND Role_id = ?",
                                   {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
            // With versions v1 and v2 stored, a message carrying v2 rewrites it in place and the
            // count stays 2, while one carrying v3 adds a row and the count becomes 3. Either way
            // the given version becomes current, even if it is the older v1.
            if (stored.next()) {
                throwIfFailed(orm::update(version, &db));
            } else {
                throwIfFailed(orm::insert(version, &db));
            }
            // The name, creator and flag of a role are those stored at its creation.
            run(db, "UPDATE t_role SET current_version_id = ? WHERE Role_id = ?",
                {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
            linkPermissions(db, header.itemversionuuid(), role);
            // The users come last because a user version may name the role version written above.
            for (const auto& user : users) storeUserVersion(db, user);
        });
        answerPair(header, response);
    });
}

void DbUserManagement::DeleteRole(const UniqueID& id, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        if (!exists(db, "SELECT 1 FROM t_role WHERE Role_id = ?", id.uuid())) return setNoData(status, "t_role");
        // Version rows refer to the role, so they go first. Both statements take the same single
        // identifier.
        deleteInOneTransaction(db, status, {"DELETE FROM t_role_version WHERE Role_id = ?", "DELETE FROM t_role WHERE Role_id = ?"},
                               id.uuid());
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
        // No row comes back when the role is not stored, and likewise when its current_version_id
        // matches none of its versions. Both are answered as no data.
        if (!q.next()) return setNoData(response->mutable_status(), "t_role");
        response->mutable_data()->PackFrom(ConvertRoleOrmToProto(db, q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAllVersionsOfASpecificRole(const UniqueID& id, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Without this check an unknown role would be answered as a success with an empty list.
        if (!exists(db, "SELECT 1 FROM t_role WHERE Role_id = ?", id.uuid())) {
            return setNoData(response->mutable_status(), "t_role");
        }
        listIds(db, "SELECT Role_version_id FROM t_role_version WHERE Role_id = ? ORDER BY ctid", {idValue(id.uuid())},
                response);
    });
}

// Looks up the owner of the version first, so that a version that is not stored and one that
// belongs to another role get different answers.
void DbUserManagement::GetASpecificVersionOfASpecificRole(const ItemVersionUuidPair& pair, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery owner = run(db, "SELECT Role_id FROM t_role_version WHERE Role_version_id = ?",
                              {idValue(pair.versionuuid())});
        const auto ownerId = firstText(owner);
        if (!ownerId) return setNoData(response->mutable_status(), "t_role_version");
        // The null check matters because unreadable text also converts to the null id: an owner
        // without an identifier and a malformed item id in the request would otherwise compare
        // equal and pass as a match.
        if (uuidOf(*ownerId).isNull() || uuidOf(*ownerId) != uuidOf(pair.itemuuid())) {
            return setForeignVersion(response->mutable_status(), "Role");
        }
        QSqlQuery q = run(db, QString(kRoleColumns) + "WHERE v.Role_version_id = ?", {idValue(pair.versionuuid())});
        // The joined query can still be empty although the version was found, since it also needs
        // the row of the role.
        if (!q.next()) return setForeignVersion(response->mutable_status(), "Role");
        response->mutable_data()->PackFrom(ConvertRoleOrmToProto(db, q));
        response->mutable_status()->set_successfull(true);
    });
}

namespace {
// The names are positional: item table, version table, item key, version key, name column. All are
// plain strings, so a swapped pair would still compile.
const ItemTable kRoleTable{"t_role", "t_role_version", "Role_id", "Role_version_id", "role_name"};
}  // namespace

// The flag starts out false, the protobuf default, and is set only once the listing has finished.
// A true result with nothing added therefore means that there was nothing to list.
bool DbUserManagement::GetRoleItemsWithVersions(std::vector<ItemCompactWithVersions>& items, bool onlyActive) {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        appendItemsWithVersions(db, kRoleTable, onlyActive, items);
        status.set_successfull(true);
    });
    return status.successfull();
}

bool DbUserManagement::GetRoleItems(std::vector<ItemCompact>& items) {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        appendItems(db, kRoleTable, false, items);
        status.set_successfull(true);
    });
    return status.successfull();
}

std::optional<long> DbUserManagement::GetNumberOfVersionsOfRole(const std::string& itemUuid) {
    return countOf(*this, "SELECT count(*) FROM t_role_version WHERE Role_id = ?", itemUuid);
}

bool DbUserManagement::GetCurrentVersionIdOfRole(const std::string& roleId, std::string& versionId) {
    return readCurrentVersion("SELECT current_version_id FROM t_role WHERE Role_id = ?", roleId, versionId);
}

// versionId is overwritten in every case, with the null id when nothing was read. The result only
// says whether text was found, so a stored value that is no identifier gives true together with
// the null id.
bool DbUserManagement::readCurrentVersion(const QString& sql, const std::string& id, std::string& versionId) {
    const std::optional<std::string> text = textOfQuery(*this, sql, id);
    versionId = textOf(uuidOf(text.value_or("")));
    return text.has_value();
}

// Returns the column text as it was read, without the conversion through QUuid that
// readCurrentVersion applies. Compare it as an identifier, not as a string.
std::optional<std::string> DbUserManagement::GetRoleIdOfVersion(const std::string& versionUuid) {
    return textOfQuery(*this, "SELECT Role_id FROM t_role_version WHERE Role_version_id = ?", versionUuid);
}

// Conversion comes first, so a policy that cannot be converted is answered as unsuccessful before
// anything is written.
void DbUserManagement::CreatePolicy(const um::Policy& policy, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        Policy_version version;
        const auto converted = ConvertPolicyProtoToOrm(policy, version);
        if (!converted) return setUnsuccessful(response->mutable_status());
        const auto& header = *converted;
        Policy item(uuidOf(header.itemuuid()));
        item.setcurrent_version_id(uuidOf(header.itemversionuuid()));
        item.setcreated_at_ts(header.createdatts());
        item.setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));
        // policyFromRow and loadPolicyIds recognise the kind of a policy by this name. It must be
        // the type name of the packed settings, or the policy cannot be read back as that kind.
        item.setpolicy_name(header.name());
        // The flag is fixed here and not taken from the message, unlike that of a role.
        item.setpredefined(true);
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(item, &db));
            throwIfFailed(orm::insert(version, &db));
        });
        answerPair(header, response);
    });
}

// Each update adds a version; there is no in-place branch as there is for roles, so the header
// needs a version id that is not stored yet. The item keeps its name, so the new settings must be
// of the kind that name stands for.
void DbUserManagement::UpdatePolicy(const um::Policy& policy, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        Policy_version version;
        const auto converted = ConvertPolicyProtoToOrm(policy, version);
        if (!converted) return setUnsuccessful(response->mutable_status());
        const auto& header = *converted;
        if (!exists(db, "SELECT 1 FROM t_policy WHERE Policy_id = ?", header.itemuuid())) {
            return setNoData(response->mutable_status(), "t_policy", "(Error while fetching policy.)");
        }
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(version, &db));
            // Moved only after the version is inserted, so current_version_id does not point at a
            // missing row.
            run(db, "UPDATE t_policy SET current_version_id = ? WHERE Policy_id = ?",
                {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
        });
        answerPair(header, response);
    });
}

void DbUserManagement::GetAllPolicies(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { listIds(db, "SELECT Policy_id FROM t_policy ORDER BY ctid", {}, response); });
}

namespace {
// Answers the policy of a row of kPolicyColumns, packed as asked; unsuccessful without an
// error for a stored name of no known kind.
void answerPolicy(const QSqlQuery& row, bool settingsOnly, proto::korvane::ds::common::GenericResponse* response) {
    const auto policy = policyFromRow(row);
    if (!policy) return setUnsuccessful(response->mutable_status());
    // The caller must know which form it asked for: settings only hands over the packed settings
    // message itself, otherwise data holds a Policy with its type and the settings packed inside
    // it.
    if (settingsOnly) {
        *response->mutable_data() = policy->policy();
    } else {
        response->mutable_data()->PackFrom(*policy);
    }
    response->mutable_status()->set_successfull(true);
}
}  // namespace

void DbUserManagement::GetASpeceficPolicy(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db,
                          QString(kPolicyColumns) + "WHERE p.Policy_id = ? AND v.Policy_version_id = p.current_version_id",
                          {idValue(id.uuid())});
        if (!q.next()) return setNoData(response->mutable_status(), "t_policy");
        answerPolicy(q, false, response);
    });
}

void DbUserManagement::GetAllVersionsOfASpecificPolicy(const UniqueID& id, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        if (!exists(db, "SELECT 1 FROM t_policy WHERE Policy_id = ?", id.uuid())) {
            return setNoData(response->mutable_status(), "t_policy");
        }
        listIds(db, "SELECT Policy_version_id FROM t_policy_version WHERE Policy_id = ? ORDER BY ctid",
                {idValue(id.uuid())}, response);
    });
}

void DbUserManagement::GetASpecificVersionOfASpecificPolicy(const ItemVersionUuidPair& pair,
                                                            GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery owner = run(db, "SELECT Policy_id FROM t_policy_version WHERE Policy_version_id = ?",
                              {idValue(pair.versionuuid())});
        const auto ownerId = firstText(owner);
        if (!ownerId) return setNoData(response->mutable_status(), "t_policy_version");
        // Follows the rule of role versions: a null owner never counts as a match, even when the
        // requested item id is unreadable and null as well.
        if (uuidOf(*ownerId).isNull() || uuidOf(*ownerId) != uuidOf(pair.itemuuid())) {
            return setForeignVersion(response->mutable_status(), "Policy");
        }
        QSqlQuery q = run(db, QString(kPolicyColumns) + "WHERE v.Policy_version_id = ?", {idValue(pair.versionuuid())});
        if (!q.next()) return setForeignVersion(response->mutable_status(), "Policy");
        answerPolicy(q, false, response);
    });
}

// One pass looks for both names, so a load caused by one missing id also refreshes the other. A
// failed or fruitless search leaves a missing id empty, and the next request searches again. Both
// getters hold the mutex while calling this.
void DbUserManagement::loadPolicyIds() {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, "SELECT Policy_id, policy_name FROM t_policy ORDER BY ctid");
        while (q.next()) {  // of several policies of one name the last one wins
            const std::string name = q.value(1).toString().toStdString();
            const QUuid id = uuidOf(q.value(0).toString().toStdString());
            if (name == datastructures::policyTypeName(um::kRegistrationRulesPolicy)) {
                // A new object replaces the old one, so a pointer handed out earlier keeps its
                // value while another thread uses it.
                registrationRulesPolicyId = std::make_shared<QUuid>(id);
            } else if (name == datastructures::policyTypeName(um::kLocalPasswordRulesPolicy)) {
                localPasswordRulesPolicyId = std::make_shared<QUuid>(id);
            }
        }
    });
}

// The lock covers both the test and the load, and the returned pointer is copied before it is
// released. The mutex is recursive, so locking it again further down on the same thread does not
// block.
std::shared_ptr<QUuid> DbUserManagement::getRegistrationRulesPolicyId() {
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    if (!registrationRulesPolicyId) loadPolicyIds();
    return registrationRulesPolicyId;
}

std::shared_ptr<QUuid> DbUserManagement::getLocalPasswordRulesPolicyId() {
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    if (!localPasswordRulesPolicyId) loadPolicyIds();
    return localPasswordRulesPolicyId;
}

// A missing id means that no policy of that name was found or that the search failed; neither
// reaches the database again here.
void DbUserManagement::fetchRulesPolicy(const std::shared_ptr<QUuid>& id, GenericResponse* response) {
    if (!id) return setUnsuccessful(response->mutable_status());
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Only the identifier is kept between calls. The current version is read each time, so
        // settings changed by UpdatePolicy show at the next request.
        QSqlQuery q = run(db,
                          QString(kPolicyColumns) + "WHERE p.Policy_id = ? AND v.Policy_version_id = p.current_version_id",
                          {QString::fromStdString(textOf(*id))});
        if (!q.next()) return setNoData(response->mutable_status(), "t_policy");
        answerPolicy(q, true, response);
    });
}

void DbUserManagement::GetRegistrationRulesPolicy(GenericResponse* response) {
    fetchRulesPolicy(getRegistrationRulesPolicyId(), response);
}

void DbUserManagement::GetLocalPasswordRules(GenericResponse* response) {
    fetchRulesPolicy(getLocalPasswordRulesPolicyId(), response);
}

bool DbUserManagement::GetCurrentVersionIdOfPolicy(const std::string& itemUuid, std::string& versionUuid) {
    return readCurrentVersion("SELECT current_version_id FROM t_policy WHERE Policy_id = ?", itemUuid, versionUuid);
}

// As for roles, 0 stands for a policy that is not stored, while GetCurrentVersionIdOfPolicy
// answers false for it.
std::optional<long> DbUserManagement::GetNumberOfVersionsOfPolicy(const std::string& itemUuid) {
    return countOf(*this, "SELECT count(*) FROM t_policy_version WHERE Policy_id = ?", itemUuid);
}

}  // namespace korvane::dblayer
