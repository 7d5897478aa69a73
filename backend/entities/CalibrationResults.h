/*
 * Declares calibration results as an item with versions, given as field lists for the entity
 * macro. The item keeps the type, the device and the sensor's calibration id; the result itself,
 * with user name, method and sample, is stored per version. A version also records the id of the
 * calibration setting version as a plain column, not as a mapped relationship.
 */
#pragma once

#include "orm/EntityDeclaration.h"

class CalibrationResults;
class CalibrationResults_version;
// Only named here; code that uses the linked device's members needs entities/KnownDevices.h as
// well.
class Known_devices;

// A stored calibration result: what was calibrated, on which device, and the version in force.
#define CalibrationResults_FIELDS(F)                                                       \
    F(ID, QUuid, id)                                                                       \
    F(COLUMN, QUuid, current_version_id)                                                   \
    F(COLUMN, QUuid, created_by_user_uuid)                                                 \
    F(COLUMN, std::string, created_at_ts)                                                  \
    F(COLUMN, std::string, type)                                                           \
    F(COLUMN, std::string, sensor_internal_calibration_id)                                 \
    F(MANY_TO_ONE, Known_devices, relationship_with_known_device)                          \
    F(ONE_TO_MANY, List<CalibrationResults_version>, relationship_with_version, "Item_id")
// The quoted "Item_id" is the version's back-reference to this class, and the two names must stay
// equal.
KORVANE_ENTITY(CalibrationResults)

// One version of a calibration result: the result (JSON) and what it was made with.
#define CalibrationResults_version_FIELDS(F)    \
    F(ID, QUuid, id)                            \
    F(COLUMN, std::string, version)             \
    F(COLUMN, QUuid, edited_by_user_uuid)       \
    F(COLUMN, std::string, edited_at_ts)        \
    F(COLUMN, std::string, results_value)       \
    F(COLUMN, QUuid, calib_setting_version_id)  \
    F(COLUMN, std::string, username)            \
    F(COLUMN, std::string, method_name)         \
    F(COLUMN, std::string, sample_id)           \
    F(MANY_TO_ONE, CalibrationResults, Item_id)
KORVANE_ENTITY(CalibrationResults_version)
