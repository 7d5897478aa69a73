#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "dblayer/DbStatus.h"
#include "orm/Dao.h"
#include "orm/SqlErrorException.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

namespace detail {

template <class Item>
void removeInOneTransaction(QSqlDatabase& db, Item& item, const QString& versionIdColumn, RequestStatus* status) {
    const QString itemIdColumn = orm::ClassDef<Item>::instance().idColumn.name;
    QSqlError e = orm::fetch_by_id_with_relation(
        QStringList{"{" + itemIdColumn + "}", "->relationship_with_version{" + versionIdColumn + "}"}, item, &db);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "");
        return;
    }
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) {
        setStatusFromSqlError(scope.openError(), status, "(Transaction can not be started)");
        return;
    }
    auto versions = item.getrelationship_with_version();
    const QSqlError versionsDeleted = orm::delete_by_id(versions, &db);
    const QSqlError itemDeleted = orm::delete_by_id(item, &db);
    if (versionsDeleted.isValid() || itemDeleted.isValid()) {
        // The last error the connection met: the rollback's own, else the failed delete's.
        const QSqlError rollbackFailed = scope.rollback();
        if (rollbackFailed.isValid()) {
            setStatusFromSqlError(rollbackFailed, status, "(Transaction failed and Rollback also failed.)");
        } else {
            setStatusFromSqlError(versionsDeleted.isValid() ? versionsDeleted : itemDeleted, status,
                                  "(Transaction failed: Rollback.)");
        }
        return;
    }
    e = scope.commit();
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "(Transaction Commit failed)");
        return;
    }
    status->set_successfull(true);
}

}  // namespace detail

// Removes a versioned record whole: reads its identifier and those of its versions
// (relationship_with_version), then deletes the versions and the item in one transaction.
// The item's delete runs even when the versions' failed; any failure rolls back, an
// exception included. The outcome goes into status; an exception other than the mapper's
// is reported as an unknown error without text.
template <class Item>
void removeItemWithVersions(QSqlDatabase& db, Item& item, const QString& versionIdColumn, RequestStatus* status) {
    try {
        detail::removeInOneTransaction(db, item, versionIdColumn, status);
    } catch (const orm::SqlErrorException& e) {
        setStatusFromSqlError(e.get(), status, "");
    } catch (const std::exception&) {
        setStatusFromSqlError(QSqlError(), status, "");
    }
}

}  // namespace korvane::dblayer
