#pragma once

#include "orm/EntityDeclaration.h"

// A property of the database as key and value; holds the schema version.
#define Trellium_db_info_FIELDS(F)         \
    F(ID, QUuid, Trellium_db_info_id)      \
    F(COLUMN, std::string, property_key)   \
    F(COLUMN, std::string, property_value)
KORVANE_ENTITY(Trellium_db_info)
