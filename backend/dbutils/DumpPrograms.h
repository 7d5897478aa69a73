#pragma once

#include <QString>
#include <string>

namespace korvane::dbutils {

// Names of the server's dump and restore programs in the program table.
inline const std::string PROGRAM_PG_DUMP = "pg_dump";
inline const std::string PROGRAM_PG_RESTORE = "pg_restore";

// The executable for a program: its stand-in when a test set one, else the PostgreSQL 15
// program when installed, else the name on the search path.
QString dumpProgramPath(const std::string& program);

}  // namespace korvane::dbutils
