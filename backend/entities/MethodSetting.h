/*
 * Declares a measuring method and its versions as two linked entities. The name sits on the item,
 * so it is shared by all versions, while the payload and the active flag can differ from one
 * version to the next.
 */
#pragma once

#include "orm/EntityDeclaration.h"

class MethodSetting;
class MethodSetting_version;

// A stored measuring method: its name, creator and the version in force.
#define MethodSetting_FIELDS(F)                                                                \
    F(ID, QUuid, MethodSetting_id)                                                             \
    F(COLUMN, QUuid, current_version_id)                                                       \
    F(COLUMN, QUuid, created_by_user_uuid)                                                     \
    F(COLUMN, std::string, created_at_ts)                                                      \
    F(COLUMN, std::string, method_name)                                                        \
    F(COLUMN, bool, predefined)                                                                \
    F(ONE_TO_MANY, List<MethodSetting_version>, relationship_with_version, "MethodSetting_id")
// current_version_id is a plain column beside the version list. Adding a version row does not
// change it, so a new version comes into force only when this id is set as well.
KORVANE_ENTITY(MethodSetting)

// One version of a method: its payload (JSON) and active flag.
#define MethodSetting_version_FIELDS(F)             \
    F(ID, QUuid, MethodSetting_version_id)          \
    F(COLUMN, std::string, version)                 \
    F(COLUMN, QUuid, edited_by_user_uuid)           \
    F(COLUMN, std::string, edited_at_ts)            \
    F(COLUMN, std::string, method_setting_data)     \
    F(COLUMN, bool, active)                         \
    F(MANY_TO_ONE, MethodSetting, MethodSetting_id)
KORVANE_ENTITY(MethodSetting_version)
