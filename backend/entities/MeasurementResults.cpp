/*
 * Registers the result set and its version, each under its table name.
 */
#include "entities/MeasurementResults.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(MeasurementResults, "t_MeasurementResults")

KORVANE_ENTITY_REGISTRATION(MeasurementResults_version, "t_MeasurementResults_version")
