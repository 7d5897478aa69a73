/*
 * Registers the application setting and its version under their table names.
 */
#include "entities/ApplicationSettings.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(ApplicationSettings, "t_ApplicationSettings")

KORVANE_ENTITY_REGISTRATION(ApplicationSettings_version, "t_ApplicationSettings_version")
