/*
 * Registers buffers, buffer sets and their versions; CalibrationSettings.h is included for the
 * type the header only declares.
 */
#include "entities/PhBuffer.h"

#include "entities/CalibrationSettings.h"
#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(PhBuffer, "t_PhBuffer")

KORVANE_ENTITY_REGISTRATION(PhBuffer_version, "t_PhBuffer_version")

KORVANE_ENTITY_REGISTRATION(PhBufferset, "t_PhBufferset")

KORVANE_ENTITY_REGISTRATION(PhBufferset_version, "t_PhBufferset_version")
