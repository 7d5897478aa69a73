#pragma once

#include <QSqlDatabase>

#include <string>

namespace korvane::applicationsettings {

inline constexpr const char* TRAIL_TIMES_UNREADABLE_REFUSAL_TEXT =
    "The audit trail of the export holds entries whose time cannot be read or lies outside the years 1 to "
    "9999, so it cannot be imported.";
inline constexpr const char* RESULT_TIMES_UNREADABLE_REFUSAL_TEXT =
    "The results of the export hold entries whose time cannot be read or lies outside the years 1 to 9999, "
    "so it cannot be imported.";

// Whether every stored time of a restored database's trail and results names an instant of the
// years 1 to 9999 in UTC, the instants a list shows. A table the database does not hold has no
// such time. Any thread, on a connection the caller owns.
struct RestoredTimesVerdict {
    bool readable = false;  // false: the times could not be read
    std::string refusal;    // empty: every time is shown
};
RestoredTimesVerdict restoredTimesVerdict(QSqlDatabase& restored);

}  // namespace korvane::applicationsettings
