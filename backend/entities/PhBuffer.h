/*
 * Declares pH buffers and buffer sets, each as an item with a list of versions. The two sides meet
 * at version level: a set version holds particular buffer versions, and a buffer version lists the
 * set versions that hold it. Both directions use the same link table, and each row gives its own
 * id column first and the other side's second, so the two column names appear in opposite order.
 * Swapping them on one side would read the links the wrong way round.
 */
#pragma once

#include "orm/EntityDeclaration.h"

class PhBuffer;
// The reference index and the points it refers to are separate columns. Shortening
// bufferpoints_json can leave the index past the end, so both have to be changed together. The
// index is unsigned and cannot hold a negative number for "no point".
class PhBuffer_version;
class PhBufferset;
// A link names one buffer version, not the buffer item. If a set version holds version 1 of a
// buffer and version 2 is added, the link still names version 1 until it is written anew.
class PhBufferset_version;
// Only named here, as the element type of a list in PhBufferset_version.
class PhCalibrationSetting_version;

// A pH buffer item and the version in force.
#define PhBuffer_FIELDS(F)                                                           \
    F(ID, QUuid, PhBuffer_id)                                                        \
    F(COLUMN, QUuid, current_version_id)                                             \
    F(COLUMN, bool, predefined)                                                      \
    F(COLUMN, QUuid, created_by_user_uuid)                                           \
    F(COLUMN, std::string, created_at_ts)                                            \
    F(ONE_TO_MANY, List<PhBuffer_version>, relationship_with_version, "PhBuffer_id")
// The name and the active flag are on the version, not on this item, so showing a buffer by name
// means following current_version_id to its version row first.
KORVANE_ENTITY(PhBuffer)

// One version of a pH buffer: name, points (JSON) and reference point.
#define PhBuffer_version_FIELDS(F)                                                                    \
    F(ID, QUuid, PhBuffer_version_id)                                                                 \
    F(COLUMN, std::string, version)                                                                   \
    F(COLUMN, std::string, name)                                                                      \
    F(COLUMN, QUuid, edited_by_user_uuid)                                                             \
    F(COLUMN, std::string, edited_at_ts)                                                              \
    F(COLUMN, unsigned int, refrence_bufferpoint_index)                                               \
    F(COLUMN, std::string, bufferpoints_json)                                                         \
    F(COLUMN, bool, active)                                                                           \
    F(MANY_TO_ONE, PhBuffer, PhBuffer_id)                                                             \
    F(MANY_TO_MANY, List<PhBufferset_version>, list_of_PhBufferset_version,                           \
      "t_qxee_PhBufferset_version_PhBuffer_version", "PhBuffer_version_id", "PhBufferset_version_id")
KORVANE_ENTITY(PhBuffer_version)

// A pH buffer-set item and the version in force.
#define PhBufferset_FIELDS(F)                                                              \
    F(ID, QUuid, PhBufferset_id)                                                           \
    F(COLUMN, QUuid, current_version_id)                                                   \
    F(COLUMN, std::string, created_at_ts)                                                  \
    F(COLUMN, QUuid, created_by_user_uuid)                                                 \
    F(COLUMN, bool, predefined)                                                            \
    F(ONE_TO_MANY, List<PhBufferset_version>, relationship_with_version, "PhBufferset_id")
KORVANE_ENTITY(PhBufferset)

// One version of a buffer set: its name and the buffer versions it holds, in the order they were saved.
#define PhBufferset_version_FIELDS(F)                                                                 \
    F(ID, QUuid, PhBufferset_version_id)                                                              \
    F(COLUMN, std::string, version)                                                                   \
    F(COLUMN, std::string, name)                                                                      \
    F(COLUMN, std::string, edited_at_ts)                                                              \
    F(COLUMN, QUuid, edited_by_user_uuid)                                                             \
    F(COLUMN, bool, active)                                                                           \
    F(MANY_TO_ONE, PhBufferset, PhBufferset_id)                                                       \
    F(MANY_TO_MANY, List<PhBuffer_version>, relationship_with_buffers,                                \
      "t_qxee_PhBufferset_version_PhBuffer_version", "PhBufferset_version_id", "PhBuffer_version_id") \
    F(ONE_TO_MANY, KeyedList<PhCalibrationSetting_version>, list_of_PhCalibrationSetting_version,     \
      "relationship_with_bufferset")
KORVANE_ENTITY(PhBufferset_version)
