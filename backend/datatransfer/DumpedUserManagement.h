#pragma once

#include "constants/ImportRefusalTexts.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace korvane::datatransfer {

// The longest line of pg_restore's text that is read; a settings row is a few kilobytes at most.
inline constexpr std::size_t DUMPED_SETTINGS_ROW_CAP = 1024 * 1024;

inline constexpr const char* DUMPED_SETTINGS_TOO_LARGE_REFUSAL_TEXT = constants::IMPORT_SETTINGS_ROW_TOO_LARGE;

// What a dump's settings say of user management and of the audit trail: each switch, or nothing
// when the dump does not tell; a refusal when its settings rows are beyond what is read.
struct DumpedUserManagement {
    std::optional<bool> enabled;
    std::optional<bool> auditTrail;
    std::string refusal;
};

// Reads both switches from the settings tables of the application's schema ("public") of a dump in
// pg_dump's custom format, through pg_restore (nothing is restored). pg_restore's text is read as a
// stream, one table at a time, holding one line of at most DUMPED_SETTINGS_ROW_CAP bytes. Blocks the
// calling thread while pg_restore runs.
DumpedUserManagement dumpedUserManagementEnabled(const QString& dumpPath);

// The same from pg_restore's data-only text of the two settings tables.
DumpedUserManagement userManagementEnabledInDumpText(const std::string& text);

}  // namespace korvane::datatransfer
