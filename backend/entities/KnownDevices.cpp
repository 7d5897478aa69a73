/*
 * Registers the three entities of a known sensor, each under its own table name.
 */
#include "entities/KnownDevices.h"

#include "entities/CalibrationResults.h"
#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(Known_devices, "t_Known_devices")

KORVANE_ENTITY_REGISTRATION(Device_settings, "t_Device_settings")

KORVANE_ENTITY_REGISTRATION(Device_settings_version, "t_Device_settings_version")
