/*
 * Registers the method and its version, each under its table name.
 */
#include "entities/MethodSetting.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(MethodSetting, "t_MethodSetting")

KORVANE_ENTITY_REGISTRATION(MethodSetting_version, "t_MethodSetting_version")
