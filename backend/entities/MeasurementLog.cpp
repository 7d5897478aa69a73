/*
 * Registers the log session and its record, each under its table name.
 */
#include "entities/MeasurementLog.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(MeasurementLogSession, "t_MeasurementLogSession")

KORVANE_ENTITY_REGISTRATION(MeasurementLogRecord, "t_MeasurementLogRecord")
