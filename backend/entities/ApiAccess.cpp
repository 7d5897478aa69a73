/*
 * Registers the API access item and its version under their table names.
 */
#include "entities/ApiAccess.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(ApiAccess, "t_ApiAccess")

KORVANE_ENTITY_REGISTRATION(ApiAccess_version, "t_ApiAccess_version")
