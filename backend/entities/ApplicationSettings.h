/*
 * Declares a named setting and its versions as field lists for the entity macro. The name and the
 * predefined flag belong to the item, whereas the value is stored per version together with who
 * edited it and when. Reading a setting therefore takes two steps: find the item, then the version
 * its current_version_id names.
 */
#pragma once

#include "orm/EntityDeclaration.h"

// Declared early for the item's list of versions.
class ApplicationSettings_version;

// A named application setting and the version in force.
#define ApplicationSettings_FIELDS(F)                                                                      \
    F(ID, QUuid, ApplicationSettings_id)                                                                   \
    F(COLUMN, std::string, current_version_id)                                                             \
    F(COLUMN, std::string, created_at_ts)                                                                  \
    F(COLUMN, QUuid, created_by_user_uuid)                                                                 \
    F(COLUMN, std::string, settings_name)                                                                  \
    F(COLUMN, bool, predefined)                                                                            \
    F(ONE_TO_MANY, List<ApplicationSettings_version>, relationship_with_version, "ApplicationSettings_id")
// Here current_version_id is text while the version's own ID is a QUuid, so code comparing the two
// has to convert one of them.
KORVANE_ENTITY(ApplicationSettings)

// One version of an application setting: its value as JSON text.
#define ApplicationSettings_version_FIELDS(F)                   \
    F(ID, QUuid, ApplicationSettings_version_id)                \
    F(COLUMN, std::string, version)                             \
    F(COLUMN, QUuid, edited_by_user_uuid)                       \
    F(COLUMN, std::string, edited_at_ts)                        \
    F(COLUMN, std::string, settings_value)                      \
    F(MANY_TO_ONE, ApplicationSettings, ApplicationSettings_id)
KORVANE_ENTITY(ApplicationSettings_version)
