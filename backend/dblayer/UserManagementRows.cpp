#include "dblayer/UserManagementRows.h"

#include "orm/Dao.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

#include <QSqlError>

#include "dblayer/DbStatus.h"

namespace korvane::dblayer::userrows {

QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

std::string textOf(const QUuid& id) { return id.toString().toStdString(); }

QVariant idValue(const std::string& text) { return QString::fromStdString(textOf(uuidOf(text))); }

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query;
    const QSqlError error = orm::executeQuery(db, query, sql, values);
    if (error.isValid()) throw orm::SqlErrorException(error);
    return query;
}

std::optional<std::string> firstText(QSqlQuery& query) {
    if (!query.next()) return std::nullopt;
    return query.value(0).toString().toStdString();
}

std::vector<usermanagement::ItemSummary> itemSummaries(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q = run(db, sql);
    std::vector<usermanagement::ItemSummary> items;
    while (q.next()) {
        items.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toStdString(),
                         q.value(2).toString().toStdString(), q.value(3).toBool()});
    }
    return items;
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

void setForeignVersion(proto::korvane::ds::status::RequestStatus* status, const std::string& kind) {
    setStatusFromSqlError(QSqlError(), status, "Error: Current Version of " + kind + " does not belongs to " + kind + " in db");
}

bool exists(QSqlDatabase& db, const QString& sql, const std::string& id) {
    QSqlQuery q = run(db, sql, {idValue(id)});
    return q.next();
}

void deleteInOneTransaction(QSqlDatabase& db, proto::korvane::ds::status::RequestStatus* status,
                            const std::vector<QString>& deletions, const std::string& id) {
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) {
        return setStatusFromSqlError(scope.openError(), status, "(Transaction can not be started)");
    }
    for (const QString& sql : deletions) {
        QSqlQuery query;
        const QSqlError e = orm::executeQuery(db, query, sql, {idValue(id)});
        if (e.isValid()) {
            scope.rollback();
            return setStatusFromSqlError(e, status, "(Transaction failed: Rollback.)");
        }
    }
    const QSqlError e = scope.commit();
    if (e.isValid()) return setStatusFromSqlError(e, status, "(Transaction Commit failed)");
    status->set_successfull(true);
}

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
