/*
 * Removes a calibration result picked by its id alone: an item object built from just that id goes
 * to removeItemWithVersions together with the caller's status.
 */
#include "dblayer/DbCondCalibrationManagement.h"

#include "dblayer/ItemRemoval.h"
#include "entities/CalibrationResults.h"

namespace korvane::dblayer {

void DbCondCalibrationManagement::DeleteCondCalibrationResult(const UniqueID& request, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        CalibrationResults result(DbPhCalibrationManagementUtils::uuidFromText(request.uuid()));
        removeItemWithVersions(db, result, "id", status);
    });
}

}  // namespace korvane::dblayer
