/*
 * Declares a stored result set and its versions as two linked entities. The item keeps what stays
 * the same, its creator and creation time, while the document and its search columns sit in the
 * version row.
 */
#pragma once

#include "orm/EntityDeclaration.h"

class MeasurementResults;
class MeasurementResults_version;

// A stored measurement result set and the version in force (its id as text).
#define MeasurementResults_FIELDS(F)                                                                     \
    F(ID, QUuid, MeasurementResults_id)                                                                  \
    F(COLUMN, std::string, current_version_id)                                                           \
    F(COLUMN, QUuid, created_by_user_uuid)                                                               \
    F(COLUMN, std::string, created_at_ts)                                                                \
    F(ONE_TO_MANY, List<MeasurementResults_version>, relationship_with_version, "MeasurementResults_id")
// The version's own id is a QUuid, so current_version_id has to be converted before the two are
// compared. QUuid::toString puts braces round the id by default, so texts of one id can differ;
// comparing them as QUuid avoids that.
KORVANE_ENTITY(MeasurementResults)

// One version of a result set: the results document and its search columns.
#define MeasurementResults_version_FIELDS(F)                  \
    F(ID, QUuid, MeasurementResults_version_id)               \
    F(COLUMN, std::string, version)                           \
    F(COLUMN, QUuid, edited_by_user_uuid)                     \
    F(COLUMN, std::string, edited_at_ts)                      \
    F(COLUMN, std::string, results_value)                     \
    F(COLUMN, std::string, username)                          \
    F(COLUMN, std::string, method_name)                       \
    F(COLUMN, std::string, sample_id)                         \
    F(MANY_TO_ONE, MeasurementResults, MeasurementResults_id)
KORVANE_ENTITY(MeasurementResults_version)
