/*
 * Moves the predefined pH buffers and buffer sets to the data in PredefinedBufferData_0_0_10. It
 * fills in a short parameter list and leaves the work to runPhBufferCorrection, whose result is
 * returned unchanged as the outcome of the update.
 */
#include "dbschema/SchemaUpdater_0_0_10.h"

#include "dbschema/PhBufferCorrectionStep.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_10::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    return runPhBufferCorrection(connection, {"SchemaUpdater_0_0_10", "Database: updating corrected DIN/NIST pH buffers and buffersets to V2.",
                                              &korvane::dblayer::DbPhCalibrationManagementUtils::PredefinedBufferData_0_0_10,
                                              true});
}

}  // namespace korvane::tessaro::dblayer
