/*
 * Adds a flag column to oxygen calibration setting versions; rows already stored read FALSE.
 */
#include "dbschema/Schema_0_0_13.h"

namespace korvane::tessaro::dblayer {

const char* const kO2CalibrationSettingVersionZeroCalColumn = R"SQL(
ALTER TABLE t_O2CalibrationSetting_version ADD COLUMN IF NOT EXISTS zero_cal BOOLEAN DEFAULT FALSE;
)SQL";

}  // namespace korvane::tessaro::dblayer
