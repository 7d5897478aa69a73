/*
 * Adds an active flag, true for stored rows; an existing column stays unchanged.
 */
#include "dbschema/Schema_0_0_9.h"

namespace korvane::tessaro::dblayer {

const char* const kMethodSettingVersionActiveColumn = R"SQL(
ALTER TABLE t_MethodSetting_version ADD COLUMN IF NOT EXISTS active BOOLEAN DEFAULT true;
)SQL";

}  // namespace korvane::tessaro::dblayer
