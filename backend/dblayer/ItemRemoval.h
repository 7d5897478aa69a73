#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "dblayer/DbStatus.h"
#include "orm/Dao.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

// Removes a versioned record whole: reads its identifier and those of its versions
// (relationship_with_version), then deletes the versions and the item in one transaction,
// rolled back on any failure, an exception included. The outcome goes into status.
template <class Item>
void removeItemWithVersions(QSqlDatabase& db, Item& item, const QString& versionIdColumn, RequestStatus* status) {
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
    e = orm::delete_by_id(versions, &db);
    if (!e.isValid()) e = orm::delete_by_id(item, &db);
    if (e.isValid()) {
        scope.rollback();
        setStatusFromSqlError(e, status, "(Transaction failed: Rollback.)");
        return;
    }
    e = scope.commit();
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "(Transaction Commit failed)");
        return;
    }
    status->set_successfull(true);
}

}  // namespace korvane::dblayer
