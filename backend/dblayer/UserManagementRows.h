#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <optional>
#include <string>

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "dblayer/UserManagementDatabaseInterface.h"

#include <vector>

// Small helpers of the user-management layer's SQL: bound statements that throw the mapper's
// SQL error (runOperation turns it into the reply's status), identifiers in stored form.
namespace korvane::dblayer::userrows {

// Any UUID form to a QUuid; the null UUID for a text that is not one.
QUuid uuidOf(const std::string& text);
// The stored (braced lower-case) form.
std::string textOf(const QUuid& id);
// The stored form of any UUID text, as a value to bind.
QVariant idValue(const std::string& text);

// Prepares, binds the values in order and runs sql; throws orm::SqlErrorException on failure.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The first column of the first row as text; nothing when there is no row.
std::optional<std::string> firstText(QSqlQuery& query);

// The stored items of a kind with their current version, and with all their versions.
struct ItemTable {
    const char* items;     // the item table
    const char* versions;  // its version table
    const char* id;        // the item id column, also the version's link to it
    const char* versionId;
    const char* name;
};
// Appends the items in stored order (onlyActive: whose current version is active), each with its
// current version and its activity.
void appendItems(QSqlDatabase& db, const ItemTable& table, bool onlyActive,
                 std::vector<proto::korvane::ds::common::ItemCompact>& items);
// The same with every version of each item and its activity, in stored order.
void appendItemsWithVersions(QSqlDatabase& db, const ItemTable& table, bool onlyActive,
                             std::vector<proto::korvane::ds::common::ItemCompactWithVersions>& items);

// Rows of (permission id, name) in their order.
proto::korvane::ds::usermanagement::PermissionList permissionsOf(QSqlQuery& rows);

// Fails the status as the mapper's no-data error of table, with context after its prefix.
void setNoData(proto::korvane::ds::status::RequestStatus* status, const QString& table,
               const std::string& context = std::string());
// Fails the status for a version read whose version belongs to another item of the kind.
void setForeignVersion(proto::korvane::ds::status::RequestStatus* status, const std::string& kind);
// True when the query finds a row for the one bound identifier.
bool exists(QSqlDatabase& db, const QString& sql, const std::string& id);

// Runs work (which throws on failure) inside one write scope and commits it.
template <class Work>
void inOneTransaction(QSqlDatabase& db, Work&& work);

// Runs the deletions, each bound to id, in one write scope and reports into status: the
// scope not opening, a deletion failing (rolled back; the rollback failing as well) or the
// commit failing, each with its own context; success when all are done. A deletion refused
// because other rows still refer to the item reports stillReferred, when given, in place of
// the server's message.
void deleteInOneTransaction(QSqlDatabase& db, proto::korvane::ds::status::RequestStatus* status,
                            const std::vector<QString>& deletions, const std::string& id,
                            const std::string& stillReferred = std::string());

// Header fields of an item row and its version row, in the order the readers select them.
void readVersionHeader(const QSqlQuery& row, int first, proto::korvane::ds::common::VersionHeader* header);

}  // namespace korvane::dblayer::userrows

#include "orm/SqlErrorException.h"
#include "orm/Transaction.h"

template <class Work>
void korvane::dblayer::userrows::inOneTransaction(QSqlDatabase& db, Work&& work) {
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) throw orm::SqlErrorException(scope.openError());
    work();
    const QSqlError e = scope.commit();
    if (e.isValid()) throw orm::SqlErrorException(e);
}
