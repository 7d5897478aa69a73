#include "dblayer/DbCondCalibrationManagement.h"

#include "entities/CalibrationResults.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

void DbCondCalibrationManagement::DeleteCondCalibrationResult(const UniqueID& request, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        CalibrationResults result(DbPhCalibrationManagementUtils::uuidFromText(request.uuid()));
        static const QStringList relations{"{id}", "->relationship_with_version{id}"};
        QSqlError e = orm::fetch_by_id_with_relation(relations, result, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // Rolled back when it ends uncommitted, an exception included.
        orm::WriteScope scope(db);
        if (scope.openError().isValid()) {
            return setStatusFromSqlError(scope.openError(), status, "(Transaction can not be started)");
        }
        auto versions = result.getrelationship_with_version();
        const QSqlError versionsDeleted = orm::delete_by_id(versions, &db);
        const QSqlError itemDeleted = orm::delete_by_id(result, &db);
        if (versionsDeleted.isValid() || itemDeleted.isValid()) {
            scope.rollback();
            return setStatusFromSqlError(versionsDeleted.isValid() ? versionsDeleted : itemDeleted, status,
                                         "(Transaction failed: Rollback.)");
        }
        e = scope.commit();
        if (e.isValid()) return setStatusFromSqlError(e, status, "(Transaction Commit failed)");
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
