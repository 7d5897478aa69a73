/*
 * Registers the key and value entity under its table name.
 */
#include "entities/Trellium_db_info.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(Trellium_db_info, "t_Trellium_db_info")
