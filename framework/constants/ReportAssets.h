#pragma once

#include <optional>
#include <string>

namespace korvane::constants {

// Where the report writer finds its logo and header file. `root` prefixes every instrument
// path (empty on the instrument itself, a temporary directory in tests); `homeBase` is
// "/home/" followed by the logged-in user's name, used off the instrument.
struct ReportAssetLocation {
    bool onTarget = false;
    std::string root;
    std::string homeBase;
};

// The logo to print, or none when there is none to be found.
std::optional<std::string> reportLogoPath(const ReportAssetLocation& where);

// The report-header file, when it exists.
std::optional<std::string> reportHeaderPath(const ReportAssetLocation& where);

} // namespace korvane::constants
