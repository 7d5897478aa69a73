/*
 * Defines the batch that creates conductivity calibration settings and, in a second table, the
 * versions of each setting.
 */
#include "dbschema/Schema_0_0_2.h"

namespace korvane::tessaro::dblayer {

// A version points to its setting by foreign key, so the setting row must be stored before a
// version can name it. current_version_id has no constraint, so the database does not check it.
const char* const kConductivityCalibrationSettingTables = R"SQL(
CREATE TABLE t_ConductivityCalibrationSetting (ConductivityCalibrationSetting_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_ConductivityCalibrationSetting_version (ConductivityCalibrationSetting_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, calib_type TEXT, standard TEXT, reference_temp TEXT, temp_compensation TEXT, cell_constant FLOAT, temp_comp_in_percent FLOAT, temp_comp_factor FLOAT, ConductivityCalibrationSetting_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_ConductivityCalibrationSetting_version ADD CONSTRAINT fk_t_ConductivityCalibrationSetting_version_ConductivityCalibrationSetting_id FOREIGN KEY (ConductivityCalibrationSetting_id) REFERENCES t_ConductivityCalibrationSetting (ConductivityCalibrationSetting_id);
)SQL";

}  // namespace korvane::tessaro::dblayer
