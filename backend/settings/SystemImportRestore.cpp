/*
 * Judges a restored database before it goes live and fills its audit trail. An expected request is
 * stored under the mutex, consumed once by apply, and handed to check, which opens its own
 * connections to both databases. Check first refuses on the shape of the data, then on the trail
 * and user management settings, and only then merges the trails and adds the import's own entry. A
 * refusal leaves its text in shared state and, while the live trail counts as on, an entry in the
 * live trail. A request let through is remembered until failedAfterRule reports that the switch to
 * the restored database failed.
 */
#include "settings/SystemImportRestore.h"

#include "audittrail/AuditDetails.h"
#include "audittrail/AuditEventRegistrations.h"
#include "audittrail/ImportRefusalEntry.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/UserManagementRows.h"
#include "logging/Logger.h"
#include "settings/AuditTrailStaysOn.h"
#include "settings/RestoredCalibrations.h"
#include "settings/RestoredKeys.h"
#include "settings/RestoredTimes.h"
#include "settings/RestoredUsers.h"
#include "settings/TrailMerge.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace korvane::applicationsettings {

namespace {

namespace at = proto::korvane::ds::audittrail;
using Settings = SettingsMessages;

// The item text that the import's own entry carries in the trail.
const char* const AUDIT_ITEM = "Data Import/Export";
const char* const LEFT_OUT_KEY = "Exported Entries Left Out";

// The exported entries the live trail's entries of the same id stand for: their number and up to
// `named` of the first ids, "12: {…}, {…}, …" (`bracketed`: "12 ({…}, {…}, …)"); empty when there
// are none.
std::string leftOutText(const LeftOutEntries& leftOut, int named, bool bracketed = false) {
    // Checked first, so that an entry without omissions gets no detail and no notice at all.
    if (leftOut.count == 0) return {};
    QStringList ids = leftOut.firstIds.mid(0, named);
    // The ellipsis shows that ids are missing from the text: a count of 12 with 2 named gives two
    // ids and "…", while a count of 2 with 2 named gives just the two ids.
    if (leftOut.count > ids.size()) ids << "…";
    return QString(bracketed ? "%1 (%2)" : "%1: %2").arg(leftOut.count).arg(ids.join(", ")).toStdString();
}

// A connection of its own to the database of `of`; removed again by its holder's end.
class Clone {
public:
    // The UUID in the name keeps connections of the same role apart, since Qt replaces a
    // connection when its name is used again. Without a valid source the name stays empty and both
    // accessors return null; a failed open is logged and also ends in null, so callers test the
    // accessor's result.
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
        // Qt wants no handle in use when a connection is removed, so the own handle goes first.
        // Anything that took a handle must likewise end before this object does.
        connection.reset();
        if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
    }
    // Not copyable, since a second holder would remove the same named connection again.
    Clone(const Clone&) = delete;
    Clone& operator=(const Clone&) = delete;

    // A handle for a store that owns it; the clone's end still removes the connection.
    std::unique_ptr<QSqlDatabase> handle() const {
        if (!connection || !connection->isOpen()) return nullptr;
        // A copied QSqlDatabase refers to the same connection, so a store built on it sees the
        // same transaction state as db() does.
        return std::make_unique<QSqlDatabase>(*connection);
    }
    QSqlDatabase* db() const { return connection && connection->isOpen() ? connection.get() : nullptr; }

private:
    QString name;
    std::unique_ptr<QSqlDatabase> connection;
};

// Values are bound by position, so their order must follow the question marks in the statement. A
// failed prepare returns false without executing anything.
bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
    if (!q.prepare(sql)) return false;
    for (const QVariant& value : values) q.addBindValue(value);
    return q.exec();
}

// Texts stay empty for what could not be found. An empty version means that the live database gave
// no current version for the user.
struct Person {
    std::string user;
    std::string version;
    std::string name;
    std::string userName;
};

// The user's current version, full name and user name in the live database.
Person personOf(QSqlDatabase* live, const std::string& userUuid) {
    Person person;
    // An id that is empty or does not parse as a UUID yields an empty person without a query.
    if (userUuid.empty() || QUuid(QString::fromStdString(userUuid)).isNull()) return person;
    // Set before the lookup, so the id survives even when the live database is missing or does not
    // hold the user.
    person.user = dblayer::userrows::idValue(userUuid).toString().toStdString();
    if (!live) return person;
    QSqlQuery q(*live);
    if (exec(q,
             "SELECT u.current_version_id, v.fullname, u.username FROM t_user u LEFT JOIN t_user_version v "
             "ON v.User_version_id = u.current_version_id WHERE u.User_id = ?",
             {QString::fromStdString(person.user)}) &&
        q.next()) {
        person.version = q.value(0).toString().toStdString();
        person.name = q.value(1).toString().toStdString();
        person.userName = q.value(2).toString().toStdString();
    }
    return person;
}

// The import's own entry, numbered after every entry of the restored trail; it is the importer's
// where the restored database holds the importer.
bool logImport(QSqlDatabase* live, const Clone& restored, const RestoredUsers& users,
               const SystemImportRestore::Request& request, const std::string& leftOut) {
    at::AuditTrail entry;
    entry.set_event(at::kSystemDataImported);
    entry.set_item(AUDIT_ITEM);
    entry.set_comments("-");
    std::vector<std::pair<std::string, std::string>> details;
    const Person actor = personOf(live, request.useruuid());
    // Asks whether the restored database holds this user and version, as the entry may only link
    // to rows that are there.
    const auto link = users.linkOf(QString::fromStdString(actor.user), QString::fromStdString(actor.version));
    std::string recorded;
    // A link without a version is not enough here: the entry then names the importer by text, as
    // it does for a user not held at all.
    if (link && !link->version.isEmpty()) {
        entry.mutable_useruuidpair()->set_itemuuid(link->user.toStdString());
        entry.mutable_useruuidpair()->set_versionuuid(link->version.toStdString());
    } else {
        recorded = audittrail::recordedUserText(actor.name, actor.userName);
    }
    // Only the file's name is recorded: "/data/in/backup.zip" becomes "backup.zip".
    if (!request.datalocation().empty())
        details.emplace_back("File", QFileInfo(QString::fromStdString(request.datalocation())).fileName().toStdString());
    const char* const approverKeys[] = {"First Approver", "Second Approver"};
    // There are keys for two approvers, so further ones in the request are not recorded.
    for (int i = 0; i < request.approveruuids_size() && i < 2; ++i) {
        const Person approver = personOf(live, request.approveruuids(i));
        std::string named = audittrail::recordedUserText(approver.name, approver.userName);
        // Falls back from name to id: an approver whom the live database cannot name is recorded
        // by the id in the request. One who can be named but is not held by the restored database
        // has that noted in the text.
        if (named.empty()) named = request.approveruuids(i);
        else if (!users.linkOf(QString::fromStdString(approver.user), QString::fromStdString(approver.version)))
            named = audittrail::notHeldUserText(named);
        details.emplace_back(approverKeys[i], named);
    }
    if (!leftOut.empty()) details.emplace_back(LEFT_OUT_KEY, leftOut);
    audittrail::setDetailsShownInOrder(entry, details);
    at::AuditTrailStatusMessage status;
    status.set_status(std::to_string(proto::korvane::ds::common::kNoError));
    entry.mutable_description()->PackFrom(status);

    // The trail takes ownership of this handle. Null means the restored connection is not open,
    // and the import then counts as not logged.
    auto handle = restored.handle();
    if (!handle) return false;
    dblayer::DbAuditTrail trail(std::move(handle));
    Settings::RequestStatus written;
    // The text is empty for a linked importer, whose entry carries the id pair instead.
    if (recorded.empty()) trail.LogAuditTrail(entry, &written);
    else trail.LogImportAuditTrail(entry, recorded, &written);
    if (!written.successfull()) {
        logging::logError() << "SystemImportRestore: the import's entry cannot be written: " << written.error().text();
        return false;
    }
    return true;
}

// The refusal's entry in the live trail, which stays live: the importer's, with the file, the
// approvers and the reason.
void logRefusal(QSqlDatabase* live, const Clone& liveClone, const SystemImportRestore::Request& request,
                const std::string& reason, int status = proto::korvane::ds::common::kInvalidFileContent) {
    // Without an open live connection there is nowhere to record the refusal, so it returns
    // without an entry.
    auto handle = liveClone.handle();
    if (!handle) return;
    // Done ahead of building and writing the entry.
    audittrail::registerTransferAuditEvents();
    const audittrail::TrailUserLookup lookup = [live](const std::string& uuid) -> std::optional<audittrail::TrailUser> {
        const Person person = personOf(live, uuid);
        // A user without a current version cannot be given as an id pair, so the lookup reports
        // nobody.
        if (person.version.empty()) return std::nullopt;
        return audittrail::TrailUser{person.user, person.version, person.name, person.userName};
    };
    dblayer::DbAuditTrail trail(std::move(handle));
    Settings::RequestStatus written;
    trail.LogAuditTrail(audittrail::importRefusalEntry(request, status, reason, lookup), &written);
    if (!written.successfull())
        logging::logError() << "SystemImportRestore: the refusal's entry cannot be written: " << written.error().text();
}

// An import whose restored database did not go live, in the live trail while it counts as on.
void logNotLive(QSqlDatabase* live, const SystemImportRestore::Request& request, const std::string& reason) {
    const Clone liveClone(live, "live");
    dblayer::ApplicationSettingsManagement liveStore(liveClone.handle());
    // Passes kUnknownError in place of the default status, because here the switch failed and not
    // the content of the file.
    if (auditTrailCountsAsOn(liveStore))
        logRefusal(liveClone.db(), liveClone, request, reason, proto::korvane::ds::common::kUnknownError);
}

// Why the restored database cannot go live whatever the trails are: a time no list shows, a
// calibration result a client could not store, or a key of the live schema it lacks; empty when
// none holds.
std::string restoredShapeRefusal(QSqlDatabase* live, QSqlDatabase& restored) {
    // The checks run in a fixed order of times, calibrations and keys, and the first reason found
    // is the one reported. Each has two ways to refuse: the data could not be read, or it was read
    // and breaks a rule.
    const RestoredTimesVerdict times = restoredTimesVerdict(restored);
    if (!times.readable) return TRAIL_NOT_KEPT_REFUSAL_TEXT;
    if (!times.refusal.empty()) return times.refusal;
    const RestoredCalibrationsVerdict calibrations = restoredCalibrationsVerdict(restored);
    if (!calibrations.readable) return RESTORED_CALIBRATIONS_UNREADABLE_TEXT;
    if (!calibrations.refusal.empty()) return calibrations.refusal;
    // The keys are judged against the live schema, so without a live connection this check cannot
    // be made and the restore is refused.
    if (!live) return TRAIL_NOT_KEPT_REFUSAL_TEXT;
    const RestoredKeysVerdict keys = restoredKeysVerdict(*live, restored);
    if (!keys.readable) return RESTORED_KEYS_UNREADABLE_TEXT;
    return keys.refusal;
}

}  // namespace

// Must come before the restore it belongs to; apply clears it, so each restore needs its own call.
void SystemImportRestore::expect(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex);
    expected = request;
    hasExpected = true;
}

std::string SystemImportRestore::refusal() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastRefusal;
}

std::string SystemImportRestore::notice() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastNotice;
}

// Returns false in every case, so that a caller can log, store the reason and leave in one
// statement.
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
        // Results of the previous restore are cleared first, so refusal(), notice() and a later
        // failure report speak of this restore only.
        lastRefusal.clear();
        lastNotice.clear();
        letThrough.reset();
        if (hasExpected) request = expected;
        // The request is used up whatever the outcome. A restore that nobody announced runs with
        // an empty request, so the import before it is not credited with it.
        hasExpected = false;
        expected.Clear();
    }
    // Runs without the lock: check and refuse take the same mutex themselves, and std::mutex is
    // not recursive, so holding it here would deadlock.
    const bool goesLive = check(std::move(live), std::move(restored), request);
    if (goesLive) {
        std::lock_guard<std::mutex> lock(mutex);
        letThrough = request;
    }
    return goesLive;
}

void SystemImportRestore::failedAfterRule(std::unique_ptr<QSqlDatabase> live) {
    std::optional<Request> request;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Swapping empties the stored request under the lock, so a second call finds none and the
        // same import is recorded as failed at most once.
        request.swap(letThrough);
    }
    if (!request) return;
    logging::logError() << "SystemImportRestore: " << RESTORE_NOT_LIVE_TEXT;
    logNotLive(live.get(), *request, RESTORE_NOT_LIVE_TEXT);
}

void SystemImportRestore::failedWhenCut(std::unique_ptr<QSqlDatabase> live, const Request& request) {
    logNotLive(live.get(), request, RESTORE_CUT_TEXT);
}

bool SystemImportRestore::check(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored,
                                const Request& request) {
    const Clone liveClone(live.get(), "live");
    const Clone restoredClone(restored.get(), "restored");
    // Starts as on and is read again below. The lambda captures it by reference, so it uses the
    // value at the time of the refusal, not this one.
    bool liveTrailOn = true;
    // The live database stays live; while its trail is on, it records the refusal.
    const auto refuseKept = [&](const std::string& reason) {
        if (liveTrailOn) logRefusal(liveClone.db(), liveClone, request, reason);
        return refuse(reason);
    };
    {
        // Both stores exist only in this block, so they are gone before the trails are merged over
        // the same connections.
        dblayer::ApplicationSettingsManagement liveStore(liveClone.handle());
        dblayer::ApplicationSettingsManagement restoredStore(restoredClone.handle());
        Settings::UserManagementSettingsResponse management;
        restoredStore.GetUserManagementSettings(&management);
        // Unreadable counts as off: a database whose users nobody can log in as.
        const bool managementOn = management.status().successfull() && management.usermanagementsettings().enabled();
        // Must precede the first refusal, which decides by this value whether the live trail gets
        // an entry.
        liveTrailOn = auditTrailCountsAsOn(liveStore);
        // A restored database that did not open is refused by the checks below, for their reasons.
        if (QSqlDatabase* restoredDb = restoredClone.db()) {
            // Comes before the settings are weighed, so unusable data is refused even when both
            // trails are off.
            const std::string reason = restoredShapeRefusal(liveClone.db(), *restoredDb);
            if (!reason.empty()) return refuseKept(reason);
        }
        if (!liveTrailOn) {
            Settings::AuditTrailSettingsResponse trail;
            restoredStore.GetAuditTrailSettings(&trail);
            const bool trailReadable = trail.status().successfull();
            // Both trails are off: the database goes live as restored, with no merge and no import
            // entry.
            if (trailReadable && !trail.audittrailsettings().audit_trail_activated()) return true;
            // Without user management nobody could log in while the restored trail records.
            if (!managementOn)
                return refuse(trailReadable && management.status().successfull()
                                  ? TRAIL_ON_USER_MANAGEMENT_OFF_REFUSAL_TEXT
                                  : SETTINGS_UNREADABLE_REFUSAL_TEXT);
            // The restored trail counts as on: it records the import as well.
        } else {
            if (!managementOn) return refuseKept(USER_MANAGEMENT_OFF_REFUSAL_TEXT);
            // Switches the restored trail on from the live settings; a restore that would end with
            // the trail off is refused.
            if (!keepAuditTrailOn(liveStore, restoredStore)) return refuseKept(TRAIL_NOT_KEPT_REFUSAL_TEXT);
        }
    }
    QSqlDatabase* restoredDb = restoredClone.db();
    if (!restoredDb) return refuseKept(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    RestoredUsers users;
    LeftOutEntries leftOut;
    // The order matters: the users are read first because the merge and the entry both link
    // through them, and the entry is written after the merge so that it takes the number following
    // the merged ones. Any failure refuses the whole restore.
    if (!users.read(*restoredDb) || !carryTrails(liveClone.db(), *restoredDb, users, &leftOut) ||
        !logImport(liveClone.db(), restoredClone, users, request, leftOutText(leftOut, LEFT_OUT_NAMED)))
        return refuseKept(TRAIL_NOT_KEPT_REFUSAL_TEXT);
    // Set only once merge and entry have succeeded, so a refused restore leaves no notice.
    if (leftOut.count > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        lastNotice = LEFT_OUT_NOTICE_TEXT + leftOutText(leftOut, LEFT_OUT_NAMED_IN_NOTICE, true);
    }
    return true;
}

std::function<bool(std::unique_ptr<QSqlDatabase>, std::unique_ptr<QSqlDatabase>)> SystemImportRestore::ruleOf(
    std::shared_ptr<SystemImportRestore> restore) {
    // The captured shared pointer keeps the instance, with its mutex and stored request, alive as
    // long as the callback exists.
    return [restore](std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored) {
        return restore->apply(std::move(live), std::move(restored));
    };
}

std::function<void(std::unique_ptr<QSqlDatabase>)> SystemImportRestore::failureOf(
    std::shared_ptr<SystemImportRestore> restore) {
    // Has to be bound to the same instance as the rule, since it reads the request that apply
    // stored there.
    return [restore](std::unique_ptr<QSqlDatabase> live) { restore->failedAfterRule(std::move(live)); };
}

}  // namespace korvane::applicationsettings
