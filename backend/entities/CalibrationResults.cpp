/*
 * Registers the calibration result and its version under their table names.
 */
#include "entities/CalibrationResults.h"

#include "entities/KnownDevices.h"
#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(CalibrationResults, "t_CalibrationResults")

KORVANE_ENTITY_REGISTRATION(CalibrationResults_version, "t_CalibrationResults_version")
