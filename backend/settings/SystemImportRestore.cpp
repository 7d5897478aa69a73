#include "settings/SystemImportRestore.h"

#include "datastructures/ProtoJson.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/UserManagementRows.h"
#include "logging/Logger.h"
#include "settings/AuditTrailStaysOn.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <vector>

namespace korvane::applicationsettings {

namespace {

namespace at = proto::korvane::ds::audittrail;
using Settings = SettingsMessages;

const char* const AUDIT_ITEM = "Data Import/Export";
const char* const TRAIL_COLUMNS =
    "Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, description, comment, "
    "relationship_with_user, relationship_with_user_version";

// A connection of its own to the database of `of`; removed again by its holder's end.
class Clone {
public:
    Clone(const QSqlDatabase* of, const char* role) {
        if (!of || !of->isValid()) return;
        name = QString("SystemImportRestore_%1_%2").arg(role, QUuid::createUuid().toString(QUuid::WithoutBraces));
        connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(*of, name));
        if (!connection->open()) {
            logging::logError() << "SystemImportRestore: cannot open " << role << ": "
                                << connection->lastError().text().toStdString();
        }
    }
    ~Clone() {
        connection.reset();
        if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
    }
    Clone(const Clone&) = delete;
    Clone& operator=(const Clone&) = delete;

    // A handle for a store that owns it; the clone's end still removes the connection.
    std::unique_ptr<QSqlDatabase> handle() const {
        if (!connection || !connection->isOpen()) return nullptr;
        return std::make_unique<QSqlDatabase>(*connection);
    }
    QSqlDatabase* db() const { return connection && connection->isOpen() ? connection.get() : nullptr; }

private:
    QString name;
    std::unique_ptr<QSqlDatabase> connection;
};

bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
    if (!q.prepare(sql)) return false;
    for (const QVariant& value : values) q.addBindValue(value);
    return q.exec();
}

bool hasTrailTable(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec("SELECT to_regclass('t_audit_trail') IS NOT NULL") && q.next() && q.value(0).toBool();
}

bool exists(QSqlDatabase& db, const char* sql, const QVariant& id) {
    if (id.isNull() || id.toString().isEmpty()) return false;
    QSqlQuery q(db);
    return exec(q, sql, {id}) && q.next();
}

bool userIn(QSqlDatabase& db, const QVariant& user) { return exists(db, "SELECT 1 FROM t_user WHERE User_id = ?", user); }
bool versionIn(QSqlDatabase& db, const QVariant& version) {
    return exists(db, "SELECT 1 FROM t_user_version WHERE User_version_id = ?", version);
}

const char* const FULL_NAME_KEY = "Full User Name";

// The details of an entry that loses its user link, with the user's full name added (when the
// live database knows it and the details do not name it yet).
QVariant detailsNaming(QSqlDatabase& live, const QVariant& details, const QVariant& version) {
    QSqlQuery q(live);
    if (!exec(q, "SELECT fullname FROM t_user_version WHERE User_version_id = ?", {version}) || !q.next())
        return details;
    const std::string name = q.value(0).toString().toStdString();
    if (name.empty()) return details;
    at::AuditTrailDetailsList list;
    const std::string stored = details.toString().toStdString();
    if (!stored.empty() && !datastructures::jsonToMessage(stored, &list, datastructures::UnknownFields::Ignore))
        return details;
    for (const auto& detail : list.detailskeyvaluelist())
        if (detail.key() == FULL_NAME_KEY) return details;
    auto* added = list.add_detailskeyvaluelist();
    added->set_key(FULL_NAME_KEY);
    added->set_value(name);
    const auto json = datastructures::messageToJson(list, datastructures::JsonForm::Readable);
    return json ? QVariant(QString::fromStdString(*json)) : details;
}

// Replaces the restored trail by the live one, in one transaction; false leaves it as it was.
bool carryTrail(QSqlDatabase& live, QSqlDatabase& restored) {
    if (!hasTrailTable(live)) return true;
    QSqlQuery read(live);
    if (!read.exec(QString("SELECT %1 FROM t_audit_trail ORDER BY audit_trail_unique_id").arg(TRAIL_COLUMNS))) {
        logging::logError() << "SystemImportRestore: the live audit trail cannot be read: "
                            << read.lastError().text().toStdString();
        return false;
    }
    if (!restored.transaction()) return false;
    QSqlQuery write(restored);
    bool written = write.exec("LOCK TABLE t_audit_trail IN EXCLUSIVE MODE") && write.exec("DELETE FROM t_audit_trail");
    int carried = 0;
    int unlinked = 0;
    while (written && read.next()) {
        QVariant user = read.value(8);
        QVariant version = read.value(9);
        QVariant details = read.value(5);
        // A link to a user the restored database does not hold cannot stay; the entry keeps the
        // user's name in its details.
        if (!user.isNull() && !(userIn(restored, user) && versionIn(restored, version))) {
            details = detailsNaming(live, details, version);
            user = QVariant(QVariant::String);
            version = QVariant(QVariant::String);
            ++unlinked;
        }
        written = exec(write,
                       QString("INSERT INTO t_audit_trail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(TRAIL_COLUMNS),
                       {read.value(0), read.value(1), read.value(2), read.value(3), read.value(4), details,
                        read.value(6), read.value(7), user, version});
        if (written) ++carried;
    }
    if (!written) {
        logging::logError() << "SystemImportRestore: the live audit trail cannot be carried: "
                            << write.lastError().text().toStdString();
        restored.rollback();
        return false;
    }
    if (!restored.commit()) return false;
    logging::logInformation() << "SystemImportRestore: " << carried << " entries of the live audit trail carried, "
                              << unlinked << " of them without their user";
    return true;
}

struct Person {
    std::string user;
    std::string version;
    std::string name;
};

// The user's current version and full name in the live database.
Person personOf(QSqlDatabase* live, const std::string& userUuid) {
    Person person;
    if (userUuid.empty() || QUuid(QString::fromStdString(userUuid)).isNull()) return person;
    person.user = dblayer::userrows::idValue(userUuid).toString().toStdString();
    if (!live) return person;
    QSqlQuery q(*live);
    if (exec(q,
             "SELECT u.current_version_id, v.fullname FROM t_user u LEFT JOIN t_user_version v "
             "ON v.User_version_id = u.current_version_id WHERE u.User_id = ?",
             {QString::fromStdString(person.user)}) &&
        q.next()) {
        person.version = q.value(0).toString().toStdString();
        person.name = q.value(1).toString().toStdString();
    }
    return person;
}

void addDetail(at::AuditTrail& entry, const std::string& key, const std::string& value) {
    auto* detail = entry.mutable_detailslist()->add_detailskeyvaluelist();
    detail->set_key(key);
    detail->set_value(value);
}

// The import's own entry, numbered after every entry of the restored trail.
bool logImport(QSqlDatabase* live, const Clone& restored, const SystemImportRestore::Request& request) {
    at::AuditTrail entry;
    entry.set_event(at::kSystemDataImported);
    entry.set_item(AUDIT_ITEM);
    entry.set_comments("-");
    const Person actor = personOf(live, request.useruuid());
    QSqlDatabase* db = restored.db();
    if (db && userIn(*db, QString::fromStdString(actor.user)) && versionIn(*db, QString::fromStdString(actor.version))) {
        entry.mutable_useruuidpair()->set_itemuuid(actor.user);
        entry.mutable_useruuidpair()->set_versionuuid(actor.version);
    } else if (!actor.name.empty()) {
        addDetail(entry, FULL_NAME_KEY, actor.name);
    }
    if (!request.datalocation().empty())
        addDetail(entry, "File", QFileInfo(QString::fromStdString(request.datalocation())).fileName().toStdString());
    const char* const approverKeys[] = {"First Approver", "Second Approver"};
    for (int i = 0; i < request.approveruuids_size() && i < 2; ++i) {
        const Person approver = personOf(live, request.approveruuids(i));
        addDetail(entry, approverKeys[i], approver.name.empty() ? request.approveruuids(i) : approver.name);
    }
    at::AuditTrailStatusMessage status;
    status.set_status(std::to_string(proto::korvane::ds::common::kNoError));
    entry.mutable_description()->PackFrom(status);

    auto handle = restored.handle();
    if (!handle) return false;
    dblayer::DbAuditTrail trail(std::move(handle));
    Settings::RequestStatus written;
    trail.LogAuditTrail(entry, &written);
    if (!written.successfull()) {
        logging::logError() << "SystemImportRestore: the import's entry cannot be written: " << written.error().text();
        return false;
    }
    return true;
}

}  // namespace

void SystemImportRestore::expect(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex);
    expected = request;
    hasExpected = true;
}

std::string SystemImportRestore::refusal() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastRefusal;
}

bool SystemImportRestore::refuse(const std::string& reason) {
    logging::logError() << "SystemImportRestore: the restored database does not go live: " << reason;
    std::lock_guard<std::mutex> lock(mutex);
    lastRefusal = reason;
    return false;
}

bool SystemImportRestore::apply(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored) {
    Request request;
    {
        std::lock_guard<std::mutex> lock(mutex);
        lastRefusal.clear();
        if (hasExpected) request = expected;
        hasExpected = false;
        expected.Clear();
    }
    const Clone liveClone(live.get(), "live");
    const Clone restoredClone(restored.get(), "restored");
    {
        dblayer::ApplicationSettingsManagement liveStore(liveClone.handle());
        if (!auditTrailCountsAsOn(liveStore)) return true;
        dblayer::ApplicationSettingsManagement restoredStore(restoredClone.handle());
        Settings::UserManagementSettingsResponse management;
        restoredStore.GetUserManagementSettings(&management);
        if (!management.status().successfull() || !management.usermanagementsettings().enabled())
            return refuse(USER_MANAGEMENT_OFF_REFUSAL_TEXT);
        if (!keepAuditTrailOn(liveStore, restoredStore)) return refuse(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    }
    QSqlDatabase* restoredDb = restoredClone.db();
    if (!restoredDb) return refuse(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    if (QSqlDatabase* liveDb = liveClone.db(); liveDb && !carryTrail(*liveDb, *restoredDb))
        return refuse(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    if (!logImport(liveClone.db(), restoredClone, request)) return refuse(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    return true;
}

std::function<bool(std::unique_ptr<QSqlDatabase>, std::unique_ptr<QSqlDatabase>)> SystemImportRestore::ruleOf(
    std::shared_ptr<SystemImportRestore> restore) {
    return [restore](std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored) {
        return restore->apply(std::move(live), std::move(restored));
    };
}

}  // namespace korvane::applicationsettings
