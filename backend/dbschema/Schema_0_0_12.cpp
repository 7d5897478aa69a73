/*
 * Holds the SQL for the turbidity calibration settings, a base table and its version table joined
 * by a foreign key, which SchemaUpdater_0_0_12 passes on as part of its step.
 */
#include "dbschema/Schema_0_0_12.h"

namespace korvane::tessaro::dblayer {

// The constraint name has 71 characters, and PostgreSQL by default keeps 63, so the stored name
// ends in TurbidityCalibrationSe; look for that form in the catalog.
const char* const kTurbidityCalibrationSettingTables = R"SQL(
CREATE TABLE t_TurbidityCalibrationSetting (TurbidityCalibrationSetting_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_TurbidityCalibrationSetting_version (TurbidityCalibrationSetting_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, calib_type TEXT, TurbidityCalibrationSetting_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_TurbidityCalibrationSetting_version ADD CONSTRAINT fk_t_TurbidityCalibrationSetting_version_TurbidityCalibrationSetting_id FOREIGN KEY (TurbidityCalibrationSetting_id) REFERENCES t_TurbidityCalibrationSetting (TurbidityCalibrationSetting_id);
)SQL";

}  // namespace korvane::tessaro::dblayer
