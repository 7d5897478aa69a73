/*
 * Defines the batch that creates method settings and the versions that hold their data.
 */
#include "dbschema/Schema_0_0_7.h"

namespace korvane::tessaro::dblayer {

// active has no default here, so an insert that leaves it out stores NULL; the foreign key is
// added once both tables exist.
const char* const kMethodSettingTables = R"SQL(
CREATE TABLE t_MethodSetting (MethodSetting_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, method_name TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_MethodSetting_version (MethodSetting_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, method_setting_data TEXT, active BOOLEAN, MethodSetting_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_MethodSetting_version ADD CONSTRAINT fk_t_MethodSetting_version_MethodSetting_id FOREIGN KEY (MethodSetting_id) REFERENCES t_MethodSetting (MethodSetting_id);
)SQL";

}  // namespace korvane::tessaro::dblayer
