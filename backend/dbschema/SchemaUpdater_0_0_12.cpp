/*
 * Adds the turbidity calibration setting tables and their default setting. The method runs no SQL
 * itself: it packs the table SQL, the messages and an insert callback into one step, which
 * runCalibrationSettingStep carries out.
 */
#include "dbschema/SchemaUpdater_0_0_12.h"

#include "dblayer/DbTurbCalibrationManagement.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/Schema_0_0_12.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_12::update(QSqlDatabase& connection) {
    const CalibrationSettingStep step{
        kTurbidityCalibrationSettingTables, "SchemaUpdater_0_0_12", "Database: inserting default turbidityCalibration.",
        "Db Error: while inserting default turbCalibration:  ", "Error: while inserting default turbCalibration.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            using Layer = korvane::dblayer::DbTurbCalibrationManagement;
            // The temporary configuration lives until this whole return expression ends, so the
            // setting dereferenced from it can still be read while the insert runs.
            return insertDefaultSetting<Layer>(db, *projectconfig::TessaroProjectConfig().getTurbCalibrationSetting(),
                                               &Layer::InsertTurbCalibrationSetting, text, debugInfo);
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

}  // namespace korvane::tessaro::dblayer
