#pragma once

#include <QString>
#include <string>

namespace korvane::constants {

// The schema-version entry of the database-information table.
inline const QString DB_SCHEMA_VERSION_KEY = QStringLiteral("DbSchemaVersion");
inline const QString DB_SCHEMA_VERSION_ID = QStringLiteral("dbb9e341-64b5-4691-a9bc-60107e8e7795");

// Built-in values of the database connection configurations.
inline const std::string DB_NAME = "db_base_unit";
inline const std::string DB_HOST = "localhost";
inline const std::string DB_USER = "dbuser";
inline const std::string DB_HARDWARE_USER = "";
inline const std::string DB_HARDWARE_PASSWORD = "";
// Default of the development configuration's password setting; the environment overrides it.
inline const std::string DB_DEVELOPMENT_PASSWORD = "kiwo847";

} // namespace korvane::constants
