/*
 * Declares a log session and the records appended to it as two linked entities. A session lists
 * its records, and each record points back through MeasurementLogSession_id, the name that the
 * session's one-to-many row repeats as a string.
 */
#pragma once

#include "orm/EntityDeclaration.h"

class MeasurementLogRecord;
// Both classes are declared first because each field list names the other class.
class MeasurementLogSession;

// A measurement-log session: its method, creator, data (JSON) and status.
#define MeasurementLogSession_FIELDS(F)                                                                       \
    F(ID, QUuid, MeasurementLogSession_id)                                                                    \
    F(COLUMN, QUuid, method_setting_id)                                                                       \
    F(COLUMN, std::string, created_at_ts)                                                                     \
    F(COLUMN, QUuid, created_by_user_uuid)                                                                    \
    F(COLUMN, std::string, session_data)                                                                      \
    F(COLUMN, std::string, status)                                                                            \
    F(ONE_TO_MANY, KeyedList<MeasurementLogRecord>, list_of_MeasurementLogRecord, "MeasurementLogSession_id")
// method_setting_id is a plain id column, not a relation, so the field list gives no way to step
// from a session to its method.
KORVANE_ENTITY(MeasurementLogSession)

// One set of values appended to a measurement-log session.
#define MeasurementLogRecord_FIELDS(F)                              \
    F(ID, QUuid, MeasurementLogRecord_id)                           \
    F(COLUMN, std::string, edited_at_ts)                            \
    F(COLUMN, std::string, record_data)                             \
    F(MANY_TO_ONE, MeasurementLogSession, MeasurementLogSession_id)
KORVANE_ENTITY(MeasurementLogRecord)
