/*
 * Defines the batch that creates measurement-log sessions and the records that belong to them.
 */
#include "dbschema/Schema_0_0_17.h"

namespace korvane::tessaro::dblayer {

// The constraint comes last because it needs both tables. Without IF NOT EXISTS, a second run on
// the same database fails.
const char* const kMeasurementLogTables = R"SQL(
CREATE TABLE t_MeasurementLogSession (MeasurementLogSession_id TEXT NOT NULL PRIMARY KEY, method_setting_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, session_data TEXT, status TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_MeasurementLogRecord (MeasurementLogRecord_id TEXT NOT NULL PRIMARY KEY, edited_at_ts TEXT, record_data TEXT, MeasurementLogSession_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_MeasurementLogRecord ADD CONSTRAINT fk_t_MeasurementLogRecord_MeasurementLogSession_id FOREIGN KEY (MeasurementLogSession_id) REFERENCES t_MeasurementLogSession (MeasurementLogSession_id);
)SQL";

}  // namespace korvane::tessaro::dblayer
