/*
 * Adds the conductivity calibration setting tables and their default setting. It only describes
 * the work, as table SQL, messages and an insert callback, and runCalibrationSettingStep does the
 * rest and supplies the result.
 */
#include "dbschema/SchemaUpdater_0_0_2.h"

#include "dblayer/DbCondCalibrationManagement.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/Schema_0_0_2.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_2::update(QSqlDatabase& connection) {
    const CalibrationSettingStep step{
        kConductivityCalibrationSettingTables, "SchemaUpdater_0_0_2", "Database: inserting default condCalibration.",
        "Db Error: while inserting default condCalibration:  ", "Error: while inserting default condCalibration.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            using Layer = korvane::dblayer::DbCondCalibrationManagement;
            // Dereferencing the setting inside the call is sound because the temporary
            // configuration is destroyed only after insertDefaultSetting has returned.
            return insertDefaultSetting<Layer>(db, *projectconfig::TessaroProjectConfig().getCondCalibrationSetting(),
                                               &Layer::InsertCondCalibrationSetting, text, debugInfo);
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

}  // namespace korvane::tessaro::dblayer
