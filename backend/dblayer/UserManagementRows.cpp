/*
 * Helpers that turn SQL rows into protobuf messages and write the outcome of database steps into a
 * request status. Ids pass through one normalising step before they are bound, so different
 * spellings of a UUID match the same row. Reads go through run, which throws on an SQL error,
 * while the transactional delete reports its SQL errors in the status instead. The row readers
 * take columns by position, so each depends on the column order of its SELECT.
 */
#include "dblayer/UserManagementRows.h"

#include "orm/Dao.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

#include <QSqlError>

#include <map>

#include "dblayer/DbStatus.h"
#include "logging/Logger.h"

namespace korvane::dblayer::userrows {

// Text that is not a UUID gives the null UUID rather than an error.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

std::string textOf(const QUuid& id) { return id.toString().toStdString(); }

// Binds the braced lower-case form, so "ABCDEF01-..." without braces is bound as "{abcdef01-...}".
// Unparsable text is bound as the null UUID's text, not as SQL NULL.
QVariant idValue(const std::string& text) { return QString::fromStdString(textOf(uuidOf(text))); }

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query;
    const QSqlError error = orm::executeQuery(db, query, sql, values);
    if (error.isValid()) throw orm::SqlErrorException(error);
    return query;
}

// Moves the query on by one row. Nothing means there was no row; a NULL column gives an empty
// string instead.
std::optional<std::string> firstText(QSqlQuery& query) {
    if (!query.next()) return std::nullopt;
    return query.value(0).toString().toStdString();
}

namespace {
// The left join keeps items whose current version has no row; their is_active is NULL. With
// onlyActive the WHERE clause drops those as well as the inactive ones. Table and column names
// cannot be bound as values, so they are put into the SQL text.
QSqlQuery itemRows(QSqlDatabase& db, const ItemTable& t, bool onlyActive) {
    return run(db, QString("SELECT i.%1, i.%2, i.current_version_id, v.is_active FROM %3 i "
                           "LEFT JOIN %4 v ON v.%5 = i.current_version_id %6ORDER BY i.ctid")
                       .arg(t.id, t.name, t.items, t.versions, t.versionId, onlyActive ? "WHERE v.is_active " : ""));
}

// Expects the column order of itemRows: id, name, current version, active flag. A NULL flag reads
// as false.
proto::korvane::ds::common::ItemCompact itemOf(const QSqlQuery& row) {
    proto::korvane::ds::common::ItemCompact item;
    item.set_item_uuid(row.value(0).toString().toStdString());
    item.set_name(row.value(1).toString().toStdString());
    item.mutable_current_version()->set_item_version_uuid(row.value(2).toString().toStdString());
    item.mutable_current_version()->set_is_active(row.value(3).toBool());
    return item;
}
}  // namespace

void appendItems(QSqlDatabase& db, const ItemTable& table, bool onlyActive,
                 std::vector<proto::korvane::ds::common::ItemCompact>& items) {
    QSqlQuery rows = itemRows(db, table, onlyActive);
    while (rows.next()) items.push_back(itemOf(rows));
}

// Two queries serve all items: versions are first grouped by owner, then attached as the items are
// read. onlyActive filters items by their current version only, so an active item with an inactive
// older version lists both.
void appendItemsWithVersions(QSqlDatabase& db, const ItemTable& table, bool onlyActive,
                             std::vector<proto::korvane::ds::common::ItemCompactWithVersions>& items) {
    std::map<QUuid, std::vector<proto::korvane::ds::common::ItemVersionCompact>> versionsOf;
    QSqlQuery versions = run(db, QString("SELECT %1, %2, is_active FROM %3 ORDER BY ctid")
                                     .arg(table.id, table.versionId, table.versions));
    while (versions.next()) {
        auto& version = versionsOf[uuidOf(versions.value(0).toString().toStdString())].emplace_back();
        version.set_item_version_uuid(versions.value(1).toString().toStdString());
        version.set_is_active(versions.value(2).toBool());
    }
    QSqlQuery rows = itemRows(db, table, onlyActive);
    while (rows.next()) {
        auto& entry = items.emplace_back();
        *entry.mutable_item() = itemOf(rows);
        // Keyed by QUuid, so the id's spelling does not matter; an item without versions gets an
        // empty list from operator[].
        for (const auto& version : versionsOf[uuidOf(entry.item().item_uuid())]) *entry.add_item_version() = version;
    }
}

proto::korvane::ds::usermanagement::PermissionList permissionsOf(QSqlQuery& rows) {
    proto::korvane::ds::usermanagement::PermissionList list;
    while (rows.next()) {
        auto& permission = *list.add_permissions();
        permission.set_uuid(rows.value(0).toString().toStdString());
        permission.set_name(rows.value(1).toString().toStdString());
    }
    return list;
}

void setNoData(proto::korvane::ds::status::RequestStatus* status, const QString& table, const std::string& context) {
    setStatusFromSqlError(orm::noDataError(table), status, context);
}

// No statement failed here, so the error handed on is empty and the context text carries the
// reason.
void setForeignVersion(proto::korvane::ds::status::RequestStatus* status, const std::string& kind) {
    setStatusFromSqlError(QSqlError(), status, "Error: Current Version of " + kind + " does not belongs to " + kind + " in db");
}

// The SQL needs one placeholder, for the id. A failed query throws, so false means that no row
// matched.
bool exists(QSqlDatabase& db, const QString& sql, const std::string& id) {
    QSqlQuery q = run(db, sql, {idValue(id)});
    return q.next();
}

namespace {
// SQLSTATE of a row that other rows still refer to.
const QString kForeignKeyViolation = QStringLiteral("23503");
}  // namespace

// Runs the deletions in the given order, each with the same id bound, so rows that refer to others
// must be deleted before the rows they refer to. The first failure rolls everything back and ends
// the call.
void deleteInOneTransaction(QSqlDatabase& db, proto::korvane::ds::status::RequestStatus* status,
                            const std::vector<QString>& deletions, const std::string& id,
                            const std::string& stillReferred) {
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) {
        return setStatusFromSqlError(scope.openError(), status, "(Transaction can not be started)");
    }
    for (const QString& sql : deletions) {
        QSqlQuery query;
        // Not run(), because an error here has to lead to the rollback and into the status, not
        // out as an exception.
        const QSqlError e = orm::executeQuery(db, query, sql, {idValue(id)});
        if (e.isValid()) {
            // The last error the connection met: the rollback's own, else the failed delete's.
            const QSqlError rollbackFailed = scope.rollback();
            if (rollbackFailed.isValid()) {
                return setStatusFromSqlError(rollbackFailed, status, "(Transaction failed and Rollback also failed.)");
            }
            setStatusFromSqlError(e, status, "(Transaction failed: Rollback.)");
            // Comes after the general status so that this text is the debug info that remains; the
            // database's own text goes to the log. An empty stillReferred leaves the general
            // status as it is.
            if (!stillReferred.empty() && e.nativeErrorCode() == kForeignKeyViolation) {
                logging::logDebug() << "Delete refused: " << e.text().toStdString();
                status->mutable_error()->set_debuginfo(stillReferred);
            }
            return;
        }
    }
    const QSqlError e = scope.commit();
    if (e.isValid()) return setStatusFromSqlError(e, status, "(Transaction Commit failed)");
    // Set only once the commit has succeeded. The number of rows deleted is not looked at here.
    status->set_successfull(true);
}

// Reads eight adjacent columns starting at first: with first = 2 the item id comes from column 2
// and the edit time from column 9. NULL columns become empty strings.
void readVersionHeader(const QSqlQuery& row, int first, proto::korvane::ds::common::VersionHeader* header) {
    auto text = [&](int i) { return row.value(first + i).toString().toStdString(); };
    header->set_itemuuid(text(0));
    header->set_name(text(1));
    header->set_createdatts(text(2));
    header->set_createdbyuseruuid(text(3));
    header->set_itemversionuuid(text(4));
    header->set_version(text(5));
    header->set_editedbyuseruuid(text(6));
    header->set_editedatts(text(7));
}

}  // namespace korvane::dblayer::userrows
