#include "dblayer/DbAuditTrail.h"

#include "orm/StoredInstant.h"

#include "orm/Statements.h"

#include "audittrail/AuditDetails.h"
#include "audittrail/AuditEventNames.h"
#include "audittrail/AuditEventRegistry.h"
#include "datastructures/AuditEventLabels.h"
#include "datastructures/ProtoAny.h"
#include "datastructures/ProtoJson.h"
#include "dblayer/DbStatus.h"
#include "dblayer/StoredAuditDetails.h"
#include "dblayer/UserManagementRows.h"
#include "entities/UserManagement.h"
#include "orm/Dao.h"
#include "orm/SqlErrorException.h"
#include "orm/Transaction.h"
#include "utils/DateTimeUtils.h"

namespace korvane::dblayer {

struct DbAuditTrail::PendingEntry {
    std::shared_ptr<Audit_trail> row;
    bool done = false;  // written or failed, under the layer's lock
    QSqlError error;
};

namespace at = proto::korvane::ds::audittrail;
using datastructures::JsonForm;

namespace {

// The detail an earlier import gave an entry whose user it did not hold.
const char* const LEGACY_USER_NAME_KEY = "Full User Name";

// A client's entry of at most this size is read back in one reply within gRPC's 4 MiB.
constexpr std::size_t MAX_ENTRY_BYTES = 1024 * 1024;

// A stored entry is served within half of gRPC's default 4 MiB, with its texts shortened where an
// older release stored more; every entry logged within MAX_ENTRY_BYTES is served whole.
constexpr std::size_t MAX_SERVED_ENTRY_BYTES = 2 * 1024 * 1024;

// The acting user's version, for the full name.
const char* const JOIN_USER_VERSION = " LEFT JOIN t_user_version ON relationship_with_user_version = User_version_id";

// The entry's time as the instant it names.
const QString& entryInstant() {
    static const QString instant = orm::instantOf("ts_at");
    return instant;
}

// Empty bounds keep their text meaning: no lower bound, no entry below an empty upper bound.
QString timeRange() {
    const QString& at = entryInstant();
    return " WHERE " + at + " >= COALESCE(" + orm::instantOf("CAST(:start_date AS TEXT)") + ", '-infinity') AND " +
           at + " <= " + orm::instantOf("CAST(:end_date AS TEXT)");
}

// Every other writer waits until the entry is committed, so no two share a number.
const char* const LOCK_FOR_NUMBERING = "LOCK TABLE t_audit_trail IN EXCLUSIVE MODE";
const char* const NEXT_NUMBER = "SELECT COALESCE(MAX(audit_trail_unique_id), 0) + 1 FROM t_audit_trail";

const char* const SEARCH =
    " AND (ts_at ILIKE :filtertext OR item ILIKE :filtertext"
    " OR (CASE WHEN fullname = '' THEN 'System User' ELSE fullname END) ILIKE :filtertext"
    " OR event ILIKE :filtertext OR description ILIKE :filtertext OR comment ILIKE :filtertext"
    " OR details ILIKE :filtertext)";

// The sort column of the first flag set (the time by its instant); empty when none is.
std::string sortColumn(const at::AuditTrailFilters& f) {
    const std::pair<bool, const char*> flags[] = {
        {f.sortbyid(), "audit_trail_unique_id"}, {f.sortbydate(), "ts_at"},
        {f.sortbyitem(), "item"},                {f.sortbyevent(), "event"},
        {f.sortbycomment(), "comment"},          {f.sortbyuser(), "fullname"},
    };
    for (const auto& [set, column] : flags)
        if (set) return column;
    return {};
}

// Entries of equal keys follow their numbers, so the list has one order on every read; without
// a sort column it is the order of logging (which the screen shows newest first).
QString orderBy(const at::AuditTrailFilters& f, const std::string& column) {
    if (column.empty()) return " ORDER BY audit_trail_unique_id ASC";
    const char* direction = f.ascsort() ? " ASC" : " DESC";
    const QString key = column == "ts_at" ? entryInstant() : QString::fromStdString(column);
    return QString(" ORDER BY %1%2, audit_trail_unique_id%2").arg(key, direction);
}

// Both user links when both texts are UUIDs; neither otherwise, so the entry is kept.
void setUserLinks(const at::AuditTrail& entry, Audit_trail& row) {
    if (!entry.has_useruuidpair()) return;
    const QUuid user = userrows::uuidOf(entry.useruuidpair().itemuuid());
    const QUuid version = userrows::uuidOf(entry.useruuidpair().versionuuid());
    if (user.isNull() || version.isNull()) return;
    row.setrelationship_with_user(std::make_shared<User>(user));
    row.setrelationship_with_user_version(std::make_shared<User_version>(version));
}

// A client that sends an entry again names it by the identifier it made (`log_id`); any other
// text gets a new one.
QUuid entryId(const at::AuditTrail& entry) {
    const QUuid given = userrows::uuidOf(entry.log_id());
    return given.isNull() ? QUuid::createUuid() : given;
}

// The time of what the entry records, when the client gave one that names an instant; the time
// of the insert otherwise.
std::string entryTime(const at::AuditTrail& entry) {
    const QString given = QString::fromStdString(entry.ts_at());
    return utils::storedTimeInstant(given).isValid() ? entry.ts_at() : currentTimestamp();
}

std::shared_ptr<Audit_trail> newRow(const at::AuditTrail& entry, const std::string& label) {
    auto row = std::make_shared<Audit_trail>(entryId(entry));
    row->setts_at(entryTime(entry));
    row->setitem(entry.item());
    row->setcomment(entry.comments());
    row->setevent(label);
    if (auto details = datastructures::messageToJson(entry.detailslist(), JsonForm::Readable))
        row->setdetails(*details);
    setUserLinks(entry, *row);
    audittrail::setDescriptionFromAny(entry, row);
    return row;
}

// The description of a stored entry, typed by its platform event or its registered prototype.
void readDescription(at::AuditTrail& entry, const std::string& json) {
    if (entry.product_event().empty()) {
        const auto* type = datastructures::platformDescriptionType(entry.event());
        if (!type) return;
        auto message = datastructures::newMessageByFullName(type->full_name());
        datastructures::jsonToMessage(json, message.get());
        entry.mutable_description()->PackFrom(*message);
        return;
    }
    const auto* prototype = AuditEventRegistry::instance().prototypeFor(entry.product_event());
    if (!prototype) return;
    std::unique_ptr<google::protobuf::Message> message(prototype->New());
    if (datastructures::jsonToMessage(json, message.get())) entry.mutable_description()->PackFrom(*message);
}

// Whether an entry of this identifier is stored: one sent again after its answer was lost.
bool isStored(QSqlDatabase& db, const Audit_trail& row, QSqlError& error) {
    bool stored = false;
    error = orm::execute(db, "SELECT 1 FROM t_audit_trail WHERE Audit_trail_id = :id",
                         {{":id", row.getAudit_trail_id().toString()}}, [&](const QSqlQuery&) { stored = true; });
    return stored;
}

// Inserts the rows numbered on from the highest stored number, in one transaction that holds
// the table lock; nothing of them stays when one fails. A row whose identifier is stored already
// is that entry sent again and is not written twice.
QSqlError insertNumbered(QSqlDatabase& db, const std::vector<std::shared_ptr<Audit_trail>>& rows) {
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) return scope.openError();
    QSqlQuery q(db);  // unprepared: the server cannot prepare LOCK, and MAX takes no value
    if (!q.exec(LOCK_FOR_NUMBERING) || !q.exec(NEXT_NUMBER) || !q.next()) return q.lastError();
    long long number = q.value(0).toLongLong();
    for (const auto& row : rows) {
        QSqlError readError;
        if (isStored(db, *row, readError)) continue;
        if (readError.isValid()) return readError;
        row->setaudit_trail_unique_id(number++);
        if (const QSqlError error = orm::insert(*row, &db); error.isValid()) return error;
    }
    return scope.commit();
}

std::string text(const QSqlQuery& q, int column) { return q.value(column).toString().toStdString(); }

bool namesItsSubject(const at::AuditTrail& entry) {
    return entry.product_event().empty() &&
           (entry.event() == at::kUserCreated || entry.event() == at::kUserUpdate || entry.event() == at::kUserLocked);
}

// The details read as the user of an entry without one; only an import writes them.
bool namesAnImportedUser(const at::AuditTrail& entry) {
    for (const auto& detail : entry.detailslist().detailskeyvaluelist())
        if (detail.key() == audittrail::RECORDED_USER_KEY ||
            (detail.key() == LEGACY_USER_NAME_KEY && !namesItsSubject(entry)))
            return true;
    return false;
}

// The user of an entry whose user the database does not hold: the user it recorded (taken out of
// its details), or, for an entry an earlier import left with the user's full name in its details,
// that name where the details do not name the subject of a user's event.
void readRecordedUser(at::AuditTrail& entry) {
    auto* details = entry.mutable_detailslist()->mutable_detailskeyvaluelist();
    for (auto detail = details->begin(); detail != details->end(); ++detail) {
        if (detail->key() != audittrail::RECORDED_USER_KEY) continue;
        entry.set_user_name(detail->value());
        details->erase(detail);
        return;
    }
    if (namesItsSubject(entry)) return;
    for (const auto& detail : *details)
        if (detail.key() == LEGACY_USER_NAME_KEY) entry.set_user_name(detail.value());
}

}  // namespace

DbAuditTrail::DbAuditTrail(std::unique_ptr<QSqlDatabase> database) : BaseDbManagementLayer(std::move(database)) {}

void DbAuditTrail::LogAuditTrail(const at::AuditTrail& entry, RequestStatus* status) {
    if (namesAnImportedUser(entry)) {
        status->set_successfull(false);
        status->mutable_error()->set_text(std::string("The details '") + audittrail::RECORDED_USER_KEY + "' and '" +
                                          LEGACY_USER_NAME_KEY +
                                          "' name the user of an imported entry and cannot be logged.");
        return;
    }
    if (entry.ByteSizeLong() > MAX_ENTRY_BYTES) {
        status->set_successfull(false);
        status->mutable_error()->set_text("The entry holds " + std::to_string(entry.ByteSizeLong()) +
                                          " bytes; at most " + std::to_string(MAX_ENTRY_BYTES) + " can be logged.");
        return;
    }
    append(entry, status);
}

void DbAuditTrail::LogImportAuditTrail(const at::AuditTrail& entry, const std::string& recordedUser,
                                       RequestStatus* status) {
    at::AuditTrail recorded = entry;
    auto* detail = recorded.mutable_detailslist()->add_detailskeyvaluelist();
    detail->set_key(audittrail::RECORDED_USER_KEY);
    detail->set_value(recordedUser);
    append(recorded, status);
}

void DbAuditTrail::append(const at::AuditTrail& entry, RequestStatus* status) {
    const std::string& productEvent = entry.product_event();
    if (!productEvent.empty() && !AuditEventRegistry::instance().isRegistered(productEvent)) {
        status->set_successfull(false);
        status->mutable_error()->set_text("Audit event '" + productEvent + "' is not registered and cannot be logged.");
        return;
    }
    std::string label = productEvent;
    if (label.empty()) audittrail::auditEventName(entry.event(), label);
    auto pending = std::make_shared<PendingEntry>();
    pending->row = newRow(entry, label);
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting.push_back(pending);
    }
    runOperation(*this, status, [&](QSqlDatabase& db) {
        if (!pending->done) writeWaiting(db);
        if (pending->error.isValid()) throw orm::SqlErrorException(pending->error);
        status->set_successfull(true);
    });
}

void DbAuditTrail::writeWaiting(QSqlDatabase& db) {
    std::vector<std::shared_ptr<PendingEntry>> batch;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        batch.swap(waiting);
    }
    std::vector<std::shared_ptr<Audit_trail>> rows;
    for (const auto& p : batch) rows.push_back(p->row);
    const QSqlError error = insertNumbered(db, rows);
    for (const auto& p : batch) {
        p->error = !error.isValid() || batch.size() == 1 ? error : insertNumbered(db, {p->row});
        p->done = true;
    }
}

void DbAuditTrail::GetFilterAuditTrails(const at::AuditTrailFilters& filters, at::UniqueAuditTrailListResponse* reply) {
    runOperation(*this, reply->mutable_status(), [&](QSqlDatabase& db) {
        // Only the identifiers are listed; the user's version is joined only where the search or
        // the sort reads its full name.
        const std::string column = sortColumn(filters);
        const bool search = !filters.searchtext().empty();
        QString sql = QString("SELECT Audit_trail_id FROM t_audit_trail") +
                      (search || column == "fullname" ? JOIN_USER_VERSION : "") + timeRange();
        if (search) sql += SEARCH;
        sql += orderBy(filters, column);
        orm::Bindings bindings{{":start_date", orm::instantBound(filters.datafrom())},
                               {":end_date", orm::instantBound(filters.datato())}};
        if (search) bindings.push_back({":filtertext", QString::fromStdString("%" + filters.searchtext() + "%")});
        const QSqlError error = orm::execute(db, sql, bindings, [&](const QSqlQuery& q) {
            reply->add_uniqueaudittrail()->set_uuid(text(q, 0));
        });
        if (error.isValid()) {
            reply->clear_uniqueaudittrail();
            throw orm::SqlErrorException(error);
        }
        reply->mutable_status()->set_successfull(true);
    });
}

void DbAuditTrail::GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& id, at::AuditTrailResponse* reply) {
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        bool found = false;
        std::size_t storedDetails = 0;
        const QSqlError error = orm::execute(
            db,
            QString("SELECT ts_at, audit_trail_unique_id, item, event, details, description, comment, "
                    "relationship_with_user, relationship_with_user_version, fullname FROM t_audit_trail") +
                JOIN_USER_VERSION + " WHERE Audit_trail_id = :audit_trail_id",
            {{":audit_trail_id", QString::fromStdString(id.uuid())}}, [&](const QSqlQuery& q) {
                if (found) return;
                found = true;
                at::AuditTrail& entry = *reply->mutable_audittrail();
                entry.set_ts_at(text(q, 0));
                entry.set_log_id(text(q, 1));
                entry.set_item(text(q, 2));
                entry.set_comments(text(q, 6));
                entry.mutable_useruuidpair()->set_itemuuid(text(q, 7));
                entry.mutable_useruuidpair()->set_versionuuid(text(q, 8));
                entry.set_user_name(text(q, 9));
                datastructures::applyStoredEventLabel(entry, text(q, 3));
                const std::string details = text(q, 4);
                storedDetails = details.size();
                readStoredDetails(details, *entry.mutable_detailslist());
                readDescription(entry, text(q, 5));
                if (entry.useruuidpair().itemuuid().empty()) readRecordedUser(entry);
            });
        if (error.isValid()) {
            reply->clear_audittrail();
            throw orm::SqlErrorException(error);
        }
        if (!found) return;
        const std::size_t stored = reply->audittrail().ByteSizeLong();
        if (!fitStoredEntryWithin(*reply->mutable_audittrail(), MAX_SERVED_ENTRY_BYTES, storedDetails)) {
            reply->clear_audittrail();
            status.set_successfull(false);
            status.mutable_error()->set_text("The entry holds " + std::to_string(stored) +
                                             " bytes and cannot be shortened to the " +
                                             std::to_string(MAX_SERVED_ENTRY_BYTES) + " of a reply.");
            return;
        }
        status.set_successfull(true);
    });
    if (status.successfull() || status.has_error()) *reply->mutable_status() = status;
}

}  // namespace korvane::dblayer
