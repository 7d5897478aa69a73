/*
 * Applies the buffer data of PredefinedBufferData_0_0_11 through the same runPhBufferCorrection as
 * SchemaUpdater_0_0_10. Only the step name, the log text, the data source and the final flag, here
 * false, differ between the two.
 */
#include "dbschema/SchemaUpdater_0_0_11.h"

#include "dbschema/PhBufferCorrectionStep.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_11::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    return runPhBufferCorrection(connection, {"SchemaUpdater_0_0_11", "Database: updating DIN/NIST 1.680 buffer name to DIN/NIST 1.679 (V3).",
                                              &korvane::dblayer::DbPhCalibrationManagementUtils::PredefinedBufferData_0_0_11,
                                              false});
}

}  // namespace korvane::tessaro::dblayer
