/*
 * Merges the live audit trail into the restored database's trail inside one transaction there.
 * Both trails are first copied into temporary tables with gapless positions; two cursors then walk
 * them side by side and write the merged order into a third table. The real table is emptied and
 * refilled from that order, numbered from 1, with users linked where the restored database holds
 * them. Where both trails hold an id, the live entry is used. Rows travel in batches as JSON
 * arrays, and any failed step rolls the restored database back to its own trail.
 */
#include "settings/TrailMerge.h"

#include "audittrail/AuditDetails.h"
#include "datastructures/ProtoJson.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "logging/Logger.h"
#include "settings/RestoredUsers.h"
#include "utils/DateTimeUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace korvane::applicationsettings {

namespace {

namespace at = proto::korvane::ds::audittrail;

// One trail's entries with the user version's full name and the user's user name.
const char* const TRAIL_ROWS =
    "a.Audit_trail_id, a.ts_at, a.item, a.event, a.details, a.description, a.comment, a.relationship_with_user, "
    "a.relationship_with_user_version, v.fullname, u.username FROM t_audit_trail a "
    "LEFT JOIN t_user_version v ON v.User_version_id = a.relationship_with_user_version "
    "LEFT JOIN t_user u ON u.User_id = a.relationship_with_user";
// Serves twice, as the definition of trail_live and as the record type for the JSON rows that fill
// it, so names and order must agree with the list below.
const char* const STAGE_COLUMNS =
    "pos bigint, id text, ts_at text, item text, event text, details text, description text, comment text, "
    "user_id text, version_id text, fullname text, username text";
// Also split into the JSON keys of the live rows, so the separator has to stay a comma and one
// space.
const char* const STAGED = "pos, id, ts_at, item, event, details, description, comment, user_id, version_id, fullname, username";

// In the order of their numbers.
QString readTrail() { return QString("SELECT %1 ORDER BY a.audit_trail_unique_id").arg(TRAIL_ROWS); }
// Positions are counted anew with row_number, so entries numbered 5, 9 and 12 stand at 1, 2 and 3.
// The table vanishes at commit, so it has to be created inside the transaction that uses it.
QString stageRestored() {
    return QString("CREATE TEMP TABLE trail_restored (%1) ON COMMIT DROP AS SELECT "
                   "row_number() OVER (ORDER BY a.audit_trail_unique_id), %2")
        .arg(STAGED, TRAIL_ROWS);
}

// Where each id stands first in either trail: an entry is taken once the walk passed that place.
const char* const STAGE_FIRSTS =
    "CREATE TEMP TABLE trail_firsts ON COMMIT DROP AS SELECT id, MIN(lpos) AS lfirst, MIN(rpos) AS rfirst FROM "
    "(SELECT id, pos AS lpos, NULL::bigint AS rpos FROM trail_live UNION ALL "
    "SELECT id, NULL, pos FROM trail_restored) AS t GROUP BY id";
// Gives each entry its own position together with the first position of its id in either trail;
// that is all the merge needs to spot duplicates. The time decides only between entries held by
// one trail alone.
const char* const WALK =
    "SELECT t.pos, f.lfirst, f.rfirst, t.ts_at FROM %1 t JOIN trail_firsts f ON f.id = t.id ORDER BY t.pos";
// Only number, side and position are stored, so the walk moves no entry texts.
const char* const INSERT_ORDER =
    "INSERT INTO trail_order SELECT number, side, pos FROM json_to_recordset(CAST(? AS json)) "
    "AS r(number integer, side text, pos bigint)";
// The letters 'l' and 'r' must be the ones that the walk writes as side. Positions repeat across
// the trails, so only side and position together name one entry.
const char* const READ_MERGED =
    "SELECT o.number, s.id, s.ts_at, s.item, s.event, s.details, s.description, s.comment, s.user_id, "
    "s.version_id, s.fullname, s.username FROM trail_order o JOIN "
    "(SELECT 'l' AS side, pos, id, ts_at, item, event, details, description, comment, user_id, version_id, "
    "fullname, username FROM trail_live UNION ALL SELECT 'r', pos, id, ts_at, item, event, details, "
    "description, comment, user_id, version_id, fullname, username FROM trail_restored) AS s "
    "ON s.side = o.side AND s.pos = o.pos ORDER BY o.number";

// The exported entries whose id the live trail holds with another content, in the restored order.
const char* const LEFT_OUT =
    "SELECT count(*) OVER (), r.id FROM trail_restored r JOIN trail_live l ON l.id = r.id "
    "WHERE (r.ts_at, r.item, r.event, r.details, r.description, r.comment) IS DISTINCT FROM "
    "(l.ts_at, l.item, l.event, l.details, l.description, l.comment) ORDER BY r.pos LIMIT %1";

// The rows arrive as one bound JSON array, so a batch is one statement.
const char* const INSERT_ROWS =
    "INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, description, "
    "comment, relationship_with_user, relationship_with_user_version) "
    "SELECT id, number, ts_at, item, event, details, description, comment, user_id, version_id "
    "FROM json_to_recordset(CAST(? AS json)) AS r(id text, number integer, ts_at text, item text, event text, "
    "details text, description text, comment text, user_id text, version_id text)";
// Used both for the rows per fetch and for the rows per insert, which bounds how much of a trail
// is held in memory.
const int ROWS_PER_STATEMENT = 1000;

// One entry of a trail as stored, with the full name of the user version it links and the user
// name of the user.
struct TrailEntry {
    // Filled by position from the merged select, so the order of these fields must follow its
    // columns.
    QVariant id;
    QVariant tsAt;
    QVariant item;
    QVariant event;
    QVariant details;
    QVariant description;
    QVariant comment;
    QVariant user;
    QVariant version;
    QVariant fullName;
    QVariant userName;
};

// The rows of a declared cursor, fetched a batch at a time. Each batch is read whole (a
// forward-only query reads row by row and loses its rows to the next statement on the connection).
class CursorRows {
public:
    // Only builds the statement. Nothing is fetched before the first next(), so an object may
    // exist even if its cursor could not be declared.
    CursorRows(QSqlDatabase& db, const QString& cursor)
        : q(db), fetch(QString("FETCH FORWARD %1 FROM %2").arg(ROWS_PER_STATEMENT).arg(cursor)) {}
    // The next row; false at the end and on an error.
    bool next() {
        // Uses up the current batch before fetching another; before the first fetch the query is
        // not active and this step is skipped.
        if (q.isActive() && q.next()) return true;
        if (ended) return false;
        if (!q.exec(fetch)) {
            failed = true;
            ended = true;
            logging::logError() << "TrailMerge: the audit trail cannot be read: " << q.lastError().text().toStdString();
            return false;
        }
        // The end is known only from a fetch that brings no row: 1500 entries take three fetches,
        // of 1000, 500 and 0 rows.
        ended = !q.next();
        return !ended;
    }
    QVariant value(int i) const { return q.value(i); }
    // next() returns false for the end and for an error alike, so a caller must ask here before it
    // treats the trail as complete.
    bool failedToRead() const { return failed; }

private:
    QSqlQuery q;
    QString fetch;
    bool ended = false;
    bool failed = false;
};

// PostgreSQL keeps such a cursor only within a transaction, so one must be open on this
// connection.
bool declare(QSqlDatabase& db, const QString& cursor, const QString& select) {
    QSqlQuery q(db);
    if (q.exec(QString("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(cursor, select))) return true;
    logging::logError() << "TrailMerge: the audit trail cannot be read: " << q.lastError().text().toStdString();
    return false;
}

bool hasTrailTable(QSqlDatabase& db, bool& has) {
    QSqlQuery q(db);
    // to_regclass yields NULL for an unknown table instead of an error, so a missing table is a
    // normal answer in has, and false means that the query itself failed.
    if (!q.exec("SELECT to_regclass('t_audit_trail') IS NOT NULL") || !q.next()) return false;
    has = q.value(0).toBool();
    return true;
}

// The details with the entry's user recorded, unless they record one already or cannot be read.
QVariant detailsRecording(const QVariant& details, const std::string& user) {
    if (user.empty()) return details;
    at::AuditTrailDetailsList list;
    const std::string stored = details.toString().toStdString();
    // Details that cannot be parsed are kept as stored, since rewriting them would lose their
    // content. Empty details pass and start a new list.
    if (!stored.empty() && !datastructures::jsonToMessage(stored, &list, datastructures::UnknownFields::Ignore))
        return details;
    // A user recorded earlier stays, so an entry carried through several imports keeps its first
    // recorded user and gains no second one.
    for (const auto& detail : list.detailskeyvaluelist())
        if (detail.key() == audittrail::RECORDED_USER_KEY) return details;
    auto* added = list.add_detailskeyvaluelist();
    added->set_key(audittrail::RECORDED_USER_KEY);
    added->set_value(user);
    const auto json = datastructures::messageToJson(list, datastructures::JsonForm::Readable);
    // If the list cannot be turned into JSON, the stored details are kept.
    return json ? QVariant(QString::fromStdString(*json)) : details;
}

QJsonValue jsonOf(const QVariant& value) {
    // Keeps NULL apart from an empty text, so that both reach the table as they were.
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

QJsonObject rowOf(const TrailEntry& entry, int number, const RestoredUsers& users, int& unlinked) {
    QJsonValue user(QJsonValue::Null);
    QJsonValue version(QJsonValue::Null);
    QVariant details = entry.details;
    // Linked if the restored database holds the user; the version stays NULL when the link has
    // none.
    if (const auto link = users.linkOf(entry.user.toString(), entry.version.toString())) {
        user = link->user;
        if (!link->version.isEmpty()) version = link->version;
    } else if (!entry.user.isNull() || !entry.version.isNull()) {
        // The names were staged from the database the entry came from, so a live user whom the
        // restored database lacks can still be named.
        details = detailsRecording(details, audittrail::recordedUserText(entry.fullName.toString().toStdString(),
                                                                         entry.userName.toString().toStdString()));
        ++unlinked;
    }
    return QJsonObject{{"id", jsonOf(entry.id)},
                       {"number", number},
                       {"ts_at", jsonOf(entry.tsAt)},
                       {"item", jsonOf(entry.item)},
                       {"event", jsonOf(entry.event)},
                       {"details", jsonOf(details)},
                       {"description", jsonOf(entry.description)},
                       {"comment", jsonOf(entry.comment)},
                       {"user_id", user},
                       {"version_id", version}};
}

bool insertRows(QSqlQuery& q, const QJsonArray& rows) {
    // An empty batch is a success, so callers can flush the remainder without asking whether there
    // is one.
    if (rows.isEmpty()) return true;
    // Rebinds the single placeholder of a statement that the caller has prepared once for all
    // batches.
    q.bindValue(0, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    return q.exec();
}

// The live trail, read through a cursor of its own, into trail_live of the restored database.
bool stageLive(QSqlDatabase* live, QSqlDatabase& restored, qint64& count) {
    QSqlQuery q(restored);
    // Created even when there is no live trail, because the later statements join this table in
    // any case.
    if (!q.exec(QString("CREATE TEMP TABLE trail_live (%1) ON COMMIT DROP").arg(STAGE_COLUMNS))) return false;
    bool has = false;
    // Without a live database the live trail counts as empty and the step succeeds; a failed query
    // on an existing one is an error.
    if (!live || !hasTrailTable(*live, has)) return live == nullptr;
    if (!has) return true;
    // The cursor on the live side needs a transaction of its own, apart from the one open on the
    // restored database.
    if (!live->transaction()) return false;
    bool staged = declare(*live, "trail_read", readTrail()) && q.prepare(QString("INSERT INTO trail_live SELECT %1 FROM "
                                                                                 "json_to_recordset(CAST(? AS json)) AS r(%2)")
                                                                             .arg(STAGED, STAGE_COLUMNS));
    const QStringList names = QString(STAGED).split(", ");
    CursorRows rows(*live, "trail_read");
    QJsonArray batch;
    while (staged && rows.next()) {
        QJsonObject row{{"pos", ++count}};
        // The first name is pos, which the cursor does not deliver, so the columns are shifted by
        // one: names[1], the id, comes from value(0).
        for (int i = 1; i < names.size(); ++i) row.insert(names[i], jsonOf(rows.value(i - 1)));
        batch.append(row);
        if (batch.size() == ROWS_PER_STATEMENT) {
            staged = insertRows(q, batch);
            batch = QJsonArray();
        }
    }
    // A read error also ends the loop above, so it is checked before the last, partly filled batch
    // is written; a shortened trail must not pass as complete.
    staged = staged && !rows.failedToRead() && insertRows(q, batch);
    live->rollback();  // only read
    return staged;
}

// The head of one trail's walk: its place, where its id stands first in each trail (0: nowhere),
// and its instant.
struct Head {
    qint64 pos = 0;
    // Positions start at 1, so the 0 that a NULL turns into can stand for an id the trail does not
    // hold.
    qint64 firstLive = 0;
    qint64 firstRestored = 0;
    QDateTime at;
};

// One trail's cursor with its current entry read ahead, so the merge can compare both heads before
// it takes either.
class Walk {
public:
    Walk(QSqlDatabase& db, const char* cursor) : rows(db, cursor) { advance(); }
    void advance() {
        has = rows.next();
        // At the end the head keeps its last values, so has must be tested before the head is
        // used.
        if (!has) return;
        head = Head{rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toLongLong(),
                    utils::storedTimeInstant(rows.value(3).toString())};
    }
    bool has = false;
    // Replaced by every advance, and references to it then show the next entry.
    Head head;
    CursorRows rows;
};

// Both trails' places in merged order into trail_order; an id is taken once either walk passed
// the place where it first stands.
bool order(QSqlDatabase& restored, qint64& count) {
    QSqlQuery q(restored);
    if (!q.exec("CREATE TEMP TABLE trail_order (number integer, side text, pos bigint) ON COMMIT DROP") ||
        !declare(restored, "trail_walk_live", QString(WALK).arg("trail_live")) ||
        !declare(restored, "trail_walk_restored", QString(WALK).arg("trail_restored")) || !q.prepare(INSERT_ORDER))
        return false;
    Walk l(restored, "trail_walk_live");
    Walk r(restored, "trail_walk_restored");
    // A finished walk counts as having passed every position, so ids that it held are recognised
    // as taken.
    const qint64 end = std::numeric_limits<qint64>::max();
    bool written = true;
    QJsonArray batch;
    const auto take = [&](Walk& walk, const char* side) {
        // Numbers run on from the count handed in; starting from 0, the first entry gets number 1.
        batch.append(QJsonObject{{"number", ++count}, {"side", side}, {"pos", walk.head.pos}});
        walk.advance();
        if (batch.size() == ROWS_PER_STATEMENT) {
            // A failed insert ends the loop through this flag.
            written = insertRows(q, batch);
            batch = QJsonArray();
        }
    };
    while (written && (l.has || r.has)) {
        const qint64 livePassed = l.has ? l.head.pos : end;
        const qint64 restoredPassed = r.has ? r.head.pos : end;
        const auto taken = [&](const Head& h) {
            // Strictly smaller, as the head itself has not been taken yet. With live A, B and
            // restored B, A the result is A, B: the restored A at place 2 comes up after the live
            // walk has passed A at place 1, and is skipped.
            return (h.firstLive && h.firstLive < livePassed) || (h.firstRestored && h.firstRestored < restoredPassed);
        };
        // Entries already taken are dropped before any comparison, so below this point both heads
        // are still open.
        if (l.has && taken(l.head)) {
            l.advance();
        } else if (r.has && taken(r.head)) {
            r.advance();
        } else if (!r.has) {
            take(l, "l");
        } else if (!l.has) {
            take(r, "r");
        } else {
            const Head& a = l.head;
            const Head& b = r.head;
            const bool aShared = a.firstRestored != 0;
            const bool bShared = b.firstLive != 0;
            // A live head always has a first live position of at least 1, so equal values can only
            // mean the same id and never two zeros.
            if (a.firstLive == b.firstLive) {
                r.advance();  // the same id: the live entry stands for both
                take(l, "l");
            } else if (aShared && !bShared) {
                take(r, "r");  // the restored trail's own entries before the one both hold
            } else if (bShared && !aShared) {
                take(l, "l");
            } else if (!aShared && !bShared && a.at.isValid() && b.at.isValid() && b.at < a.at) {
                take(r, "r");
            } else {
                // The live entry goes first in what remains: equal or unreadable times, and two
                // shared ids that the trails hold in opposite order.
                take(l, "l");
            }
        }
    }
    // Both readers are asked for errors, since a broken read looks like the end of a trail and
    // would drop its remaining entries.
    return written && !l.rows.failedToRead() && !r.rows.failedToRead() && insertRows(q, batch);
}

// The trail replaced by the merged entries, numbered from 1 in their order.
bool write(QSqlDatabase& restored, const RestoredUsers& users, int& unlinked) {
    QSqlQuery q(restored);
    // The old rows must go before the insert, which brings their ids again with new numbers. The
    // merged rows come from the temporary tables and are not touched by this.
    if (!q.exec("DELETE FROM t_audit_trail") || !declare(restored, "trail_merged", READ_MERGED) ||
        !q.prepare(INSERT_ROWS))
        return false;
    CursorRows rows(restored, "trail_merged");
    bool written = true;
    QJsonArray batch;
    while (written && rows.next()) {
        // Column 0 is the new number, so the entry's fields start at column 1.
        const TrailEntry entry{rows.value(1), rows.value(2), rows.value(3),  rows.value(4),
                               rows.value(5), rows.value(6), rows.value(7),  rows.value(8),
                               rows.value(9), rows.value(10), rows.value(11)};
        batch.append(rowOf(entry, rows.value(0).toInt(), users, unlinked));
        if (batch.size() == ROWS_PER_STATEMENT) {
            written = insertRows(q, batch);
            batch = QJsonArray();
        }
    }
    // Writes the remainder only if every batch went in and the merged order was read to its end.
    written = written && !rows.failedToRead() && insertRows(q, batch);
    if (!written) logging::logError() << "TrailMerge: the audit trail cannot be written: " << q.lastError().text().toStdString();
    return written;
}

bool readLeftOut(QSqlDatabase& restored, LeftOutEntries* leftOut) {
    // A caller that does not want the list passes null, and the query is then not run.
    if (!leftOut) return true;
    *leftOut = LeftOutEntries{};
    QSqlQuery q(restored);
    if (!q.exec(QString(LEFT_OUT).arg(LEFT_OUT_NAMED))) return false;
    while (q.next()) {
        // The window count covers all matches before the limit applies, and each row repeats it.
        // With 40 matches and a limit of, say, 5, the count is 40 and five ids are listed; without
        // a match no row comes and it stays 0.
        leftOut->count = q.value(0).toLongLong();
        leftOut->firstIds << q.value(1).toString();
    }
    return true;
}

}  // namespace

bool carryTrails(QSqlDatabase* live, QSqlDatabase& restored, const RestoredUsers& users, LeftOutEntries* leftOut) {
    // All later steps depend on this transaction: the cursors need it, the temporary tables end
    // with it, and a failure is undone through it.
    if (!restored.transaction()) return false;
    QSqlQuery q(restored);
    qint64 liveCount = 0;
    qint64 merged = 0;
    int unlinked = 0;
    // Each step needs the ones before it: the lock keeps other writers out while the trail is
    // copied, the left-out entries and first positions need both copies, the order needs the first
    // positions, and the rewrite needs the order.
    const bool carried = q.exec("LOCK TABLE t_audit_trail IN EXCLUSIVE MODE") && q.exec(stageRestored()) &&
                         stageLive(live, restored, liveCount) && readLeftOut(restored, leftOut) && q.exec(STAGE_FIRSTS) &&
                         order(restored, merged) &&
                         write(restored, users, unlinked);
    if (!carried) {
        // Covers only the statements run through this query; the helpers use queries of their own.
        if (q.lastError().isValid())
            logging::logError() << "TrailMerge: the audit trail cannot be merged: " << q.lastError().text().toStdString();
        // Brings back the restored trail as it was and drops the temporary tables with it.
        restored.rollback();
        return false;
    }
    qint64 restoredCount = 0;
    // Counted before the commit, which drops the table. The number is used for the log line only.
    if (q.exec("SELECT COUNT(*) FROM trail_restored") && q.next()) restoredCount = q.value(0).toLongLong();
    if (!restored.commit()) {
        logging::logError() << "TrailMerge: the audit trail cannot be committed: "
                            << restored.lastError().text().toStdString();
        return false;
    }
    // The merged number can be lower than the sum of both trails, as an id found in both is
    // counted once.
    logging::logInformation() << "TrailMerge: " << liveCount << " live and " << restoredCount
                              << " restored audit-trail entries make " << merged << ", " << unlinked
                              << " of them without their user, " << (leftOut ? leftOut->count : 0)
                              << " exported entries left out for live ones of the same id";
    return true;
}

}  // namespace korvane::applicationsettings
