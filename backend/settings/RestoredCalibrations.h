#pragma once

#include <QSqlDatabase>

#include <string>

namespace korvane::applicationsettings {

// Whether every calibration result a restored database holds reads by the rules a client's new
// result is held to (a payload that reads, finite numbers, no NUL character, times that name an
// instant). Any thread, on a connection the caller owns.
struct RestoredCalibrationsVerdict {
    bool readable = false;  // false: the results could not be read
    std::string refusal;    // empty: every result reads
};
RestoredCalibrationsVerdict restoredCalibrationsVerdict(QSqlDatabase& restored);

}  // namespace korvane::applicationsettings
