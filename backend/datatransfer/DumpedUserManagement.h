#pragma once

#include <QString>

#include <optional>
#include <string>

namespace korvane::datatransfer {

// Whether the database of a dump in pg_dump's custom format had user management on, read from its
// settings rows through pg_restore (nothing is restored); nothing when the dump does not tell.
std::optional<bool> dumpedUserManagementEnabled(const QString& dumpPath);

// The same from pg_restore's data-only text of the two settings tables.
std::optional<bool> userManagementEnabledInDumpText(const std::string& text);

}  // namespace korvane::datatransfer
