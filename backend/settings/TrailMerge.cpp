#include "settings/TrailMerge.h"

#include "audittrail/AuditDetails.h"
#include "datastructures/ProtoJson.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "logging/Logger.h"
#include "settings/RestoredUsers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <set>

namespace korvane::applicationsettings {

namespace {

namespace at = proto::korvane::ds::audittrail;

const char* const READ_TRAIL =
    "SELECT a.Audit_trail_id, a.ts_at, a.item, a.event, a.details, a.description, a.comment, "
    "a.relationship_with_user, a.relationship_with_user_version, v.fullname, u.username FROM t_audit_trail a "
    "LEFT JOIN t_user_version v ON v.User_version_id = a.relationship_with_user_version "
    "LEFT JOIN t_user u ON u.User_id = a.relationship_with_user "
    "ORDER BY a.audit_trail_unique_id";

// The rows arrive as one bound JSON array, so a batch is one statement.
const char* const INSERT_ROWS =
    "INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, description, "
    "comment, relationship_with_user, relationship_with_user_version) "
    "SELECT id, number, ts_at, item, event, details, description, comment, user_id, version_id "
    "FROM json_to_recordset(CAST(? AS json)) AS r(id text, number integer, ts_at text, item text, event text, "
    "details text, description text, comment text, user_id text, version_id text)";
const int ROWS_PER_STATEMENT = 5000;

bool hasTrailTable(QSqlDatabase& db, bool& has) {
    QSqlQuery q(db);
    if (!q.exec("SELECT to_regclass('t_audit_trail') IS NOT NULL") || !q.next()) return false;
    has = q.value(0).toBool();
    return true;
}

QDateTime instantOf(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// The details with the entry's user recorded, unless they record one already or cannot be read.
QVariant detailsRecording(const QVariant& details, const std::string& user) {
    if (user.empty()) return details;
    at::AuditTrailDetailsList list;
    const std::string stored = details.toString().toStdString();
    if (!stored.empty() && !datastructures::jsonToMessage(stored, &list, datastructures::UnknownFields::Ignore))
        return details;
    for (const auto& detail : list.detailskeyvaluelist())
        if (detail.key() == audittrail::RECORDED_USER_KEY) return details;
    auto* added = list.add_detailskeyvaluelist();
    added->set_key(audittrail::RECORDED_USER_KEY);
    added->set_value(user);
    const auto json = datastructures::messageToJson(list, datastructures::JsonForm::Readable);
    return json ? QVariant(QString::fromStdString(*json)) : details;
}

QJsonValue jsonOf(const QVariant& value) {
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

QJsonObject rowOf(const TrailEntry& entry, int number, const RestoredUsers& users, int& unlinked) {
    QJsonValue user(QJsonValue::Null);
    QJsonValue version(QJsonValue::Null);
    QVariant details = entry.details;
    if (const auto link = users.linkOf(entry.user.toString(), entry.version.toString())) {
        user = link->user;
        if (!link->version.isEmpty()) version = link->version;
    } else if (!entry.user.isNull() || !entry.version.isNull()) {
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
    if (rows.isEmpty()) return true;
    q.bindValue(0, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    return q.exec();
}

}  // namespace

bool readTrail(QSqlDatabase& db, std::vector<TrailEntry>& entries) {
    entries.clear();
    bool has = false;
    if (!hasTrailTable(db, has)) return false;
    if (!has) return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(READ_TRAIL)) {
        logging::logError() << "TrailMerge: the audit trail cannot be read: " << q.lastError().text().toStdString();
        return false;
    }
    while (q.next()) {
        TrailEntry entry{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                         q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10), {}};
        entry.at = instantOf(entry.tsAt.toString());
        entries.push_back(std::move(entry));
    }
    return true;
}

std::vector<const TrailEntry*> mergedTrail(const std::vector<TrailEntry>& live, const std::vector<TrailEntry>& restored) {
    const auto idsOf = [](const std::vector<TrailEntry>& trail) {
        std::set<QString> ids;
        for (const auto& entry : trail) ids.insert(entry.id.toString());
        return ids;
    };
    const std::set<QString> inLive = idsOf(live);
    const std::set<QString> inRestored = idsOf(restored);
    std::set<QString> taken;
    std::vector<const TrailEntry*> merged;
    merged.reserve(std::max(live.size(), restored.size()));
    const auto take = [&](const TrailEntry& entry) {
        if (taken.insert(entry.id.toString()).second) merged.push_back(&entry);
    };
    size_t l = 0;
    size_t r = 0;
    while (l < live.size() || r < restored.size()) {
        if (l < live.size() && taken.count(live[l].id.toString())) {
            ++l;
            continue;
        }
        if (r < restored.size() && taken.count(restored[r].id.toString())) {
            ++r;
            continue;
        }
        if (r == restored.size()) {
            take(live[l++]);
            continue;
        }
        if (l == live.size()) {
            take(restored[r++]);
            continue;
        }
        const TrailEntry& a = live[l];
        const TrailEntry& b = restored[r];
        const bool aShared = inRestored.count(a.id.toString()) > 0;
        const bool bShared = inLive.count(b.id.toString()) > 0;
        if (a.id.toString() == b.id.toString()) {
            take(a);
            ++l;
            ++r;
        } else if (aShared && !bShared) {
            take(restored[r++]);  // the restored trail's own entries before the one both hold
        } else if (bShared && !aShared) {
            take(live[l++]);
        } else if (!aShared && !bShared && a.at.isValid() && b.at.isValid() && b.at < a.at) {
            take(restored[r++]);
        } else {
            take(live[l++]);
        }
    }
    return merged;
}

bool writeTrail(QSqlDatabase& restored, const std::vector<const TrailEntry*>& entries, const RestoredUsers& users) {
    if (!restored.transaction()) return false;
    QSqlQuery q(restored);
    bool written = q.exec("LOCK TABLE t_audit_trail IN EXCLUSIVE MODE") && q.exec("DELETE FROM t_audit_trail") &&
                   q.prepare(INSERT_ROWS);
    int unlinked = 0;
    QJsonArray rows;
    for (size_t i = 0; written && i < entries.size(); ++i) {
        rows.append(rowOf(*entries[i], static_cast<int>(i) + 1, users, unlinked));
        if (rows.size() == ROWS_PER_STATEMENT) {
            written = insertRows(q, rows);
            rows = QJsonArray();
        }
    }
    written = written && insertRows(q, rows);
    if (!written) {
        logging::logError() << "TrailMerge: the audit trail cannot be written: " << q.lastError().text().toStdString();
        restored.rollback();
        return false;
    }
    if (!restored.commit()) {
        logging::logError() << "TrailMerge: the audit trail cannot be committed: "
                            << restored.lastError().text().toStdString();
        return false;
    }
    logging::logInformation() << "TrailMerge: " << entries.size() << " entries written, " << unlinked
                              << " of them without their user";
    return true;
}

}  // namespace korvane::applicationsettings
