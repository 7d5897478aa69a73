/*
 * Declares a sensor, its settings item and the versions of that item as three linked records. Each
 * field list is a macro that applies F to one row per field: the kind, the C++ type and the member
 * name. A one-to-many row also ends in the name of the many-to-one member on the other side, so a
 * sensor reaches its settings through relationship_with_known_devices, and a settings item reaches
 * its versions through Device_settings_id. Renaming such a member means changing that string too.
 */
#pragma once

#include "orm/EntityDeclaration.h"

// Declared by name only, because Known_devices just lists it; the .cpp includes its full
// definition before the registrations.
class CalibrationResults;
class Device_settings;
class Device_settings_version;
class Known_devices;

// A sensor the backend has met, keyed by the sensor manager's identifier text.
#define Known_devices_FIELDS(F)                                                                            \
    F(ID, QString, known_devices_id)                                                                       \
    F(COLUMN, std::string, type)                                                                           \
    F(COLUMN, std::string, serial_number)                                                                  \
    F(COLUMN, std::string, model_name)                                                                     \
    F(COLUMN, std::string, hw_version)                                                                     \
    F(COLUMN, std::string, extended_info)                                                                  \
    F(ONE_TO_MANY, KeyedList<Device_settings>, list_of_Device_settings, "relationship_with_known_devices") \
    F(ONE_TO_MANY, KeyedList<CalibrationResults>, list_of_CalibrationResults, "relationship_with_known_device")
// The id is a QString here but a QUuid in the two entities below, so code that handles all three
// cannot assume one key type.
KORVANE_ENTITY(Known_devices)

// The settings record of a known sensor and the version in force.
#define Device_settings_FIELDS(F)                                                                       \
    F(ID, QUuid, Device_settings_id)                                                                    \
    F(COLUMN, QUuid, current_version_id)                                                                \
    F(COLUMN, QUuid, created_by_user_uuid)                                                              \
    F(COLUMN, std::string, created_at_ts)                                                               \
    F(COLUMN, bool, predefined)                                                                         \
    F(MANY_TO_ONE, Known_devices, relationship_with_known_devices)                                      \
    F(ONE_TO_MANY, KeyedList<Device_settings_version>, relationship_with_version, "Device_settings_id")
KORVANE_ENTITY(Device_settings)

// One version of a sensor's settings and the calibration result in force for it.
#define Device_settings_version_FIELDS(F)                  \
    F(ID, QUuid, Device_settings_version_id)               \
    F(COLUMN, std::string, version)                        \
    F(COLUMN, QUuid, edited_by_user_uuid)                  \
    F(COLUMN, std::string, edited_at_ts)                   \
    F(COLUMN, std::string, device_name)                    \
    F(COLUMN, std::string, extended_settings)              \
    F(COLUMN, QUuid, current_internal_calibration_version) \
    F(MANY_TO_ONE, Device_settings, Device_settings_id)
KORVANE_ENTITY(Device_settings_version)
