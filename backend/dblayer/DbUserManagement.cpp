/*
 * Keeps each user as one t_user row plus t_user_version rows, with current_version_id naming the
 * version in force, and answers questions about users, their permissions and their authentication
 * log. Methods hand their work to runOperation as a lambda, so a thrown SQL error ends up in the
 * status. Create and update turn the message into records and write them in one transaction; reads
 * go the other way through kUserColumns and ConvertUserOrmToProto. AddAuthEvent writes the log
 * rows from which history, last log-in and failure count are answered. Identifiers of users and
 * versions come from the caller.
 */
#include "dblayer/DbUserManagement.h"

#include "orm/StoredInstant.h"

#include "constants/AuthLogNames.h"
#include "dblayer/DbStatus.h"
#include "dblayer/UserManagementRows.h"
#include "datastructures/UserManagementNames.h"
#include "entities/UserManagement.h"
#include "orm/Dao.h"

namespace korvane::dblayer {

namespace um = proto::korvane::ds::usermanagement;
using namespace userrows;

namespace {

// Item and version header, then the user's own columns (from column 8 on).
const char* const kUserColumns =
    "SELECT u.User_id, u.username, u.created_at_ts, u.created_by_user_uuid, v.User_version_id, v.version, "
    "v.edited_by_user_uuid, v.edited_at_ts, u.predefined, v.fullname, v.is_active, v.is_locked, v.is_blocked, "
    "v.has_to_change_password, v.email, v.relationship_with_role, rv.Role_id "
    "FROM t_user u JOIN t_user_version v ON v.User_id = u.User_id "
    "LEFT JOIN t_role_version rv ON rv.Role_version_id = v.relationship_with_role ";

// Newest first by instant, then by insertion.
const QString kNewestFirst = " ORDER BY " + orm::instantOf("ts_at") + " DESC NULLS LAST, ctid DESC";

// Why a user is kept: its authentication log and audit trail refer to it.
const std::string kUserStillReferred = "The user is referred to by its authentication log or audit trail.";

// Which side of the role link a user reply names.
enum class RoleLink { VersionAndItem, VersionOnly };

// A user reply never carries password fields; email is always present, role_uuid only when
// the version names a role version.
um::User ConvertUserOrmToProto(const QSqlQuery& row, RoleLink link) {
    um::User user;
    // The header takes columns 0 to 7 and the fixed numbers below run from 8 (predefined) to 16
    // (Role_id). They follow the order of kUserColumns, so a column inserted there shifts every
    // number after it.
    readVersionHeader(row, 0, user.mutable_header());
    user.set_is_predefined(row.value(8).toBool());
    user.set_fullname(row.value(9).toString().toStdString());
    user.set_is_active(row.value(10).toBool());
    user.set_is_locked(row.value(11).toBool());
    user.set_is_blocked(row.value(12).toBool());
    user.set_has_to_change_password(row.value(13).toBool());
    user.set_email(row.value(14).toString().toStdString());
    const std::string roleVersion = row.value(15).toString().toStdString();
    // A version without a role has NULL here, which reads as an empty string. Returning before
    // mutable_role_uuid() matters, since that call alone would make the field present.
    if (roleVersion.empty()) return user;
    user.mutable_role_uuid()->set_versionuuid(roleVersion);
    const std::string roleItem = row.value(16).toString().toStdString();
    // The role item comes from the LEFT JOIN, so it is empty when no role version row matches; the
    // version identifier is still reported then.
    if (link == RoleLink::VersionAndItem && !roleItem.empty()) user.mutable_role_uuid()->set_itemuuid(roleItem);
    return user;
}

// The version record of a user message, linked by identifier to its user and role version.
User_version ConvertUserProtoToOrm(const um::User& user) {
    const auto& header = user.header();
    User_version version(uuidOf(header.itemversionuuid()));
    version.setversion(header.version());
    version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
    version.setedited_at_ts(header.editedatts());
    version.setfullname(user.fullname());
    version.setis_active(user.is_active());
    version.setis_locked(user.is_locked());
    version.setis_blocked(user.is_blocked());
    version.sethas_to_change_password(user.has_to_change_password());
    version.setemail(user.email());
    version.setpassword_hash(user.password_hash());
    version.setpassword_salt(user.password_salt());
    // The linked User and Role_version are bare objects carrying an identifier; nothing is loaded
    // from the database to build them.
    version.setUser_id(std::make_shared<User>(uuidOf(header.itemuuid())));
    version.setrelationship_with_role(std::make_shared<Role_version>(uuidOf(user.role_uuid().versionuuid())));
    return version;
}

// The mapper returns its errors instead of throwing. Raising them here leaves the transaction's
// lambda before a later statement runs, and lets setStatusFromCurrentException report the SQL
// error itself rather than the connection's last one.
void throwIfFailed(const QSqlError& e) {
    if (e.isValid()) throw orm::SqlErrorException(e);
}


}  // namespace

DbUserManagement::DbUserManagement(std::unique_ptr<QSqlDatabase> db) : BaseDbManagementLayer(std::move(db)) {}

void DbUserManagement::CreateUser(const um::User& user, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = user.header();
        User item(uuidOf(header.itemuuid()));
        // The user already names its first version although that row is inserted after it. Writing
        // both in one transaction keeps others from seeing a user whose current version does not
        // exist yet.
        item.setcurrent_version_id(uuidOf(header.itemversionuuid()));
        item.setcreated_at_ts(header.createdatts());
        item.setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));
        item.setpredefined(user.is_predefined());
        item.setusername(header.name());
        User_version version = ConvertUserProtoToOrm(user);
        inOneTransaction(db, [&] {
            throwIfFailed(orm::insert(item, &db));
            throwIfFailed(orm::insert(version, &db));
        });
        // Filled in after the transaction has gone through, so a failed creation returns no
        // identifier pair.
        response->mutable_itemversionuuidpair()->set_itemuuid(textOf(item.getUser_id()));
        response->mutable_itemversionuuidpair()->set_versionuuid(textOf(version.getUser_version_id()));
        response->mutable_status()->set_successfull(true);
    });
}

// Appends the version and then points the user at it; earlier versions stay as they are. It opens
// no transaction itself, so the caller must provide one: otherwise a failure in the second step
// would leave a stored version that never became current.
void DbUserManagement::storeUserVersion(QSqlDatabase& db, const um::User& user) {
    const auto& header = user.header();
    User_version version = ConvertUserProtoToOrm(user);
    throwIfFailed(orm::insert(version, &db));
    QSqlQuery moved = run(db, "UPDATE t_user SET current_version_id = ? WHERE User_id = ?",
                          {idValue(header.itemversionuuid()), idValue(header.itemuuid())});
    // An UPDATE that matches no row is not an SQL error, so the count is checked. Throwing makes
    // the transaction fail together with the version just inserted, and the client gets code 500
    // with "no such user" as debug text.
    if (moved.numRowsAffected() != 1) {
        throw orm::SqlErrorException(QSqlError("", "no such user", QSqlError::UnknownError));
    }
}

void DbUserManagement::UpdateUser(const um::User& user, CreateUpateResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        const auto& header = user.header();
        // Answers an unknown user with the no-data status instead of an SQL error. The check runs
        // before the transaction starts, so storeUserVersion still has to notice a user deleted in
        // between.
        if (!exists(db, "SELECT 1 FROM t_user WHERE User_id = ?", header.itemuuid())) {
            return setNoData(response->mutable_status(), "t_user", "(Error while fetching user.)");
        }
        inOneTransaction(db, [&] { storeUserVersion(db, user); });
        // The reply repeats the request's identifiers after a round trip through QUuid, so their
        // spelling may differ from what the client sent.
        response->mutable_itemversionuuidpair()->set_itemuuid(textOf(uuidOf(header.itemuuid())));
        response->mutable_itemversionuuidpair()->set_versionuuid(textOf(uuidOf(header.itemversionuuid())));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::DeleteUser(const UniqueID& id, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        if (!exists(db, "SELECT 1 FROM t_user WHERE User_id = ?", id.uuid())) return setNoData(status, "t_user");
        // Versions go before the user because they name it through User_id. Both statements take
        // the same identifier, and the last argument is the text that explains a user kept because
        // of its log or audit trail.
        deleteInOneTransaction(db, status, {"DELETE FROM t_user_version WHERE User_id = ?", "DELETE FROM t_user WHERE User_id = ?"},
                               id.uuid(), kUserStillReferred);
    });
}

void DbUserManagement::GetAllUsers(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // ctid is the physical place of a row in PostgreSQL. An UPDATE writes the row anew, so a
        // user can change its place in this list after getting a new version.
        QSqlQuery q = run(db, "SELECT User_id FROM t_user ORDER BY ctid");
        while (q.next()) response->add_uuids(q.value(0).toString().toStdString());
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetASpecificUser(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // The join on current_version_id picks exactly the version in force. A user whose current
        // version has no row yields no result and is answered like an unknown user.
        QSqlQuery q = run(db, QString(kUserColumns) + "WHERE u.User_id = ? AND v.User_version_id = u.current_version_id",
                          {idValue(id.uuid())});
        if (!q.next()) return setNoData(response->mutable_status(), "t_user");
        response->mutable_data()->PackFrom(ConvertUserOrmToProto(q, RoleLink::VersionAndItem));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAllVersionsOfASpecificUser(const UniqueID& id, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Separates an unknown user, answered with no data, from a known one without version rows,
        // which is a success with an empty list.
        if (!exists(db, "SELECT 1 FROM t_user WHERE User_id = ?", id.uuid())) {
            return setNoData(response->mutable_status(), "t_user");
        }
        QSqlQuery q = run(db, "SELECT User_version_id FROM t_user_version WHERE User_id = ? ORDER BY ctid",
                          {idValue(id.uuid())});
        while (q.next()) response->add_uuids(q.value(0).toString().toStdString());
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetASpecificVersionOfASpecificUser(const ItemVersionUuidPair& pair, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Looks up the version's owner first, so that three cases can be told apart: no such
        // version (no data), a version of another user (foreign version), and a match, which goes
        // on to the full read.
        QSqlQuery owner = run(db, "SELECT User_id FROM t_user_version WHERE User_version_id = ?",
                              {idValue(pair.versionuuid())});
        const auto ownerId = firstText(owner);
        if (!ownerId) return setNoData(response->mutable_status(), "t_user_version");
        // Compared as QUuid values, so differences in letter case do not count. The isNull test is
        // needed because two null QUuids are equal: a missing owner would otherwise match a
        // request whose item identifier is null too.
        if (uuidOf(*ownerId).isNull() || uuidOf(*ownerId) != uuidOf(pair.itemuuid())) {
            return setForeignVersion(response->mutable_status(), "User");
        }
        QSqlQuery q = run(db, QString(kUserColumns) + "WHERE v.User_version_id = ?", {idValue(pair.versionuuid())});
        if (!q.next()) return setForeignVersion(response->mutable_status(), "User");
        // Unlike GetASpecificUser, this reply names just the role version and leaves the role item
        // out, even though the query fetched it.
        response->mutable_data()->PackFrom(ConvertUserOrmToProto(q, RoleLink::VersionOnly));
        response->mutable_status()->set_successfull(true);
    });
}

namespace {
const ItemTable kUserTable{"t_user", "t_user_version", "User_id", "User_version_id", "username"};
}  // namespace

bool DbUserManagement::GetUserItemsWithVersions(std::vector<ItemCompactWithVersions>& items, bool onlyActive) {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        appendItemsWithVersions(db, kUserTable, onlyActive, items);
        // A fresh status reads as not successful, so this line is what makes the method return
        // true; an exception before it, or a missing connection, gives false.
        status.set_successfull(true);
    });
    return status.successfull();
}

bool DbUserManagement::GetUserItems(std::vector<ItemCompact>& items) {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        appendItems(db, kUserTable, false, items);
        status.set_successfull(true);
    });
    return status.successfull();
}

std::optional<long> DbUserManagement::GetNumberOfVersionsOfUser(const std::string& itemUuid) {
    std::optional<long> count;
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        // count(*) yields a row even when nothing matches, so an unknown user gives 0. An empty
        // optional therefore means that the read failed.
        QSqlQuery q = run(db, "SELECT count(*) FROM t_user_version WHERE User_id = ?", {idValue(itemUuid)});
        if (q.next()) count = q.value(0).toLongLong();
    });
    return count;
}

bool DbUserManagement::GetCurrentVersionIdOfUser(const std::string& userId, std::string& versionId) {
    return readCurrentVersion("SELECT current_version_id FROM t_user WHERE User_id = ?", userId, versionId);
}

std::optional<std::string> DbUserManagement::GetUserIdByUsername(const std::string& username, bool* readFailed) {
    std::optional<std::string> id;
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        // Should several rows carry the name, the first in storage order is taken, which keeps the
        // choice to a single identifier.
        QSqlQuery q = run(db, "SELECT User_id FROM t_user WHERE username = ? ORDER BY ctid LIMIT 1",
                          {QString::fromStdString(username)});
        id = firstText(q);
    });
    // An empty result can mean an unknown name or a failed read, and this flag tells them apart.
    // The lambda does not set success, so successfull() would be false in both cases; the error
    // sub-message exists only if runOperation recorded a failure.
    if (readFailed) *readFailed = status.has_error();
    return id;
}

bool DbUserManagement::GetPasswordHashAndSalt(const std::string& versionId, um::UserCredentials& credentials) {
    bool found = false;
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, "SELECT password_hash, password_salt FROM t_user_version WHERE User_version_id = ?",
                          {idValue(versionId)});
        // False covers both a missing version and a failed read, and credentials are left as
        // passed in when no row is found.
        if (!q.next()) return;
        credentials.set_password_hash(q.value(0).toString().toStdString());
        credentials.set_password_salt(q.value(1).toString().toStdString());
        found = true;
    });
    return found;
}

void DbUserManagement::ReplacePasswordHash(const std::string& versionUuid, const std::string& hash,
                                           const std::string& salt, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // Changes the stored version in place, where UpdateUser would append a new one, so the
        // version identifier and current_version_id stay valid. Hash and salt go in one statement
        // because a hash can be verified only with the salt it was made with.
        run(db, "UPDATE t_user_version SET password_hash = ?, password_salt = ? WHERE User_version_id = ?",
            {QString::fromStdString(hash), QString::fromStdString(salt), idValue(versionUuid)});
        status->set_successfull(true);
    });
}

void DbUserManagement::GetAllPermisionsOfASpecificUser(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery user = run(db, "SELECT current_version_id FROM t_user WHERE User_id = ?", {idValue(id.uuid())});
        const auto currentVersion = firstText(user);
        if (!currentVersion) return setNoData(response->mutable_status(), "t_user");
        // Tells a current version without a row from one without permissions; the joins below
        // would return no rows for either.
        if (!exists(db, "SELECT 1 FROM t_user_version WHERE User_version_id = ?", *currentVersion)) {
            return setNoData(response->mutable_status(), "t_user_version");
        }
        // Two versions of the role take part. The permissions are those of the version the user
        // names (rv), while is_active is tested on the role's current version (cur). If a user
        // names version 2 and the role is now at version 5, an inactive version 5 empties the
        // list, whereas an active one leaves the permissions of version 2. A user without a role
        // also gets a success with an empty list.
        QSqlQuery q = run(db,
                          "SELECT p.Permission_id, p.name FROM t_user_version v "
                          "JOIN t_role_version rv ON rv.Role_version_id = v.relationship_with_role "
                          "JOIN t_role r ON r.Role_id = rv.Role_id "
                          "JOIN t_role_version cur ON cur.Role_version_id = r.current_version_id AND cur.is_active "
                          "JOIN t_qxee_Role_version_Permissions l ON l.Role_version_id = rv.Role_version_id "
                          "JOIN t_permission p ON p.Permission_id = l.Permissions_id "
                          "WHERE v.User_version_id = ? ORDER BY l.ctid",
                          {idValue(*currentVersion)});
        response->mutable_data()->PackFrom(permissionsOf(q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAllPermissions(GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // Selects identifier and name in the same order as the query for one user, since
        // permissionsOf reads both results.
        QSqlQuery q = run(db, "SELECT Permission_id, name FROM t_permission ORDER BY ctid");
        response->mutable_data()->PackFrom(permissionsOf(q));
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetAuthHistoryOfASpecificUser(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        if (!exists(db, "SELECT 1 FROM t_user WHERE User_id = ?", id.uuid())) {
            return setNoData(response->mutable_status(), "t_user");
        }
        // Ordered by the instant, not by the text of ts_at: 10:00:00+0100 is 09:00 UTC and so
        // older than 09:30:00+0000 on the same day, though its text sorts after it. Events without
        // an instant come last.
        QSqlQuery q = run(db, QString("SELECT event_type, ts_at FROM t_user_auth_logs WHERE user_uuid = ?") + kNewestFirst,
                          {idValue(id.uuid())});
        um::AuthHistory history;
        while (q.next()) {
            auto& event = *history.add_events();
            event.set_type(datastructures::AuthEventTypeFromString(q.value(0).toString().toStdString()));
            event.set_ts(q.value(1).toString().toStdString());
        }
        response->mutable_data()->PackFrom(history);
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetPasswordChangeEvents(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // There is no check that the user exists, unlike in GetAuthHistoryOfASpecificUser: an
        // unknown user gets a success with an empty history.
        QSqlQuery q = run(db,
                          QString("SELECT ts_at, user_uuid, user_version_uuid FROM t_user_auth_logs "
                                  "WHERE user_uuid = ? AND event_type = ?") + kNewestFirst,
                          {idValue(id.uuid()), QString::fromStdString(constants::AUTH_EVENT_NAME_PASSWORD_CHANGE)});
        um::AuthHistory history;
        while (q.next()) {
            auto& event = *history.add_events();
            // The WHERE clause admits just this type, so it is set directly and the stored name
            // need not be fetched.
            event.set_type(um::kPasswordChange);
            event.set_ts(q.value(0).toString().toStdString());
            event.set_user_uuid(q.value(1).toString().toStdString());
            event.set_user_version_uuid(q.value(2).toString().toStdString());
        }
        response->mutable_data()->PackFrom(history);
        response->mutable_status()->set_successfull(true);
    });
}

void DbUserManagement::GetLastSuccessfulLoginTimeOfUser(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        QSqlQuery q = run(db,
                          QString("SELECT ts_at FROM t_user_auth_logs WHERE user_uuid = ? AND event_type = ?") +
                              kNewestFirst + " LIMIT 1",
                          {idValue(id.uuid()), QString::fromStdString(constants::AUTH_EVENT_NAME_LOGIN_SUCCESS)});
        um::UserLastLogin last;
        // Without a recorded log-in, ts stays unset and the reply is still a success, so clients
        // have to treat an empty time as "none known". Predefined users end up here because
        // AddAuthEvent logs nothing for them.
        if (auto ts = firstText(q)) last.set_ts(*ts);
        response->mutable_data()->PackFrom(last);
        response->mutable_status()->set_successfull(true);
    });
}

namespace {
// Counts failed passwords newest first in the order stored (not by the times they name, which a
// clock set back reorders) until a success or reset; limit 0 looks at every event.
// Log-ins refused before their password counted (locked, blocked, inactive) are skipped.
usermanagement::FailedLogins countFailures(QSqlDatabase& db, const std::string& itemUuid, int limit) {
    QString sql = QString("SELECT ts_at, event_type, details, append_seq FROM t_user_auth_logs WHERE user_uuid = ? "
                          "ORDER BY append_seq DESC");
    // The limit caps the events read, not the failures counted: with limit 5 and three refusals
    // among the newest five events, the count is at most 2.
    if (limit > 0) sql += " LIMIT " + QString::number(limit);
    QSqlQuery q = run(db, sql, {idValue(itemUuid)});
    usermanagement::FailedLogins failed;
    // Example, newest first: refusal while locked, failure, password change, failure, success,
    // failure. The refusal and the password change are passed over, both failures count, and the
    // success ends the loop before the oldest failure, so the count is 2 and lastAttemptTs is that
    // of the second event.
    while (q.next()) {
        const std::string type = q.value(1).toString().toStdString();
        if (type == constants::AUTH_EVENT_NAME_LOGIN_SUCCESS || type == constants::AUTH_EVENT_NAME_PASSWORD_RESET) break;
        // Other event types neither count nor end the run, so a password change, unlike a reset,
        // does not clear earlier failures.
        if (type != constants::AUTH_EVENT_NAME_LOGIN_FAILURE) continue;
        const std::string details = q.value(2).toString().toStdString();
        if (details == constants::AUTH_DETAILS_LOCKED || details == constants::AUTH_DETAILS_BLOCKED ||
            details == constants::AUTH_DETAILS_NOT_ACTIVE)
            continue;
        // The first counted failure is the newest because rows arrive in descending append_seq.
        // Without such a failure, time and sequence keep their initial values.
        if (failed.count == 0) {
            failed.lastAttemptTs = q.value(0).toString().toStdString();
            failed.newestSequence = q.value(3).toLongLong();
        }
        ++failed.count;
    }
    return failed;
}
}  // namespace

void DbUserManagement::GetFailedAttempts(const UniqueID& id, GenericResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // The count the lock-out decides on (refusals while locked do not hide it), at most ten.
        const auto failed = countFailures(db, id.uuid(), 0);
        um::LoginFailedAttempts attempts;
        // Twelve failures are reported as 10, while the time is still that of the newest. std::min
        // needs both arguments of one type, so count has to remain an int or the literal must
        // change with it.
        attempts.set_failed_attempts(std::min(failed.count, 10));
        attempts.set_last_attempt_ts(failed.lastAttemptTs);
        response->mutable_data()->PackFrom(attempts);
        response->mutable_status()->set_successfull(true);
    });
}

std::optional<DbUserManagement::FailedLogins> DbUserManagement::GetFailedLoginsSinceSuccess(const std::string& itemUuid) {
    std::optional<FailedLogins> failed;
    RequestStatus status;
    // Assigned only after the count has finished, so an empty optional means a failed read, while
    // a user without failures gives a value whose count is 0. Callers must not treat the two
    // alike.
    runOperation(*this, &status, [&](QSqlDatabase& db) { failed = countFailures(db, itemUuid, 0); });
    return failed;
}

void DbUserManagement::AddAuthEvent(const ItemVersionUuidPair& pair, const um::AuthEvent& event, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        QSqlQuery q = run(db, "SELECT predefined FROM t_user WHERE User_id = ?", {idValue(pair.itemuuid())});
        // Events of predefined users are dropped and reported as success. Their history, last
        // log-in and failure count thus gain nothing from this method.
        if (q.next() && q.value(0).toBool()) {
            status->set_successfull(true);
            return;
        }
        User_auth_log log(QUuid::createUuid());
        auto user = std::make_shared<User>(uuidOf(pair.itemuuid()));
        auto version = std::make_shared<User_version>(uuidOf(pair.versionuuid()));
        // User and version are each stored twice, as a relation and as a plain identifier. The log
        // queries here filter on user_uuid, so leaving out the plain copy would hide the event
        // from them.
        log.setrelationship_with_user(user);
        log.setuser_uuid(user->getUser_id());
        log.setrelationship_with_user_version(version);
        log.setuser_version_uuid(version->getUser_version_id());
        // countFailures compares this text for equality with the AUTH_DETAILS constants; a refusal
        // logged with other wording would count as a failed password.
        log.setdetails(event.details());
        // Stored as a name, which must equal the AUTH_EVENT_NAME constants that the log queries
        // and countFailures compare with.
        log.setevent_type(datastructures::AuthEventTypeToString(event.type()));
        log.setts_at(event.ts());
        throwIfFailed(orm::insert(log, &db));
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
