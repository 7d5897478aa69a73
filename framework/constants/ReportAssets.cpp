/*
 * Picks the logo and header files for a report by probing the disk, under `root` on the instrument
 * and under `homeBase` elsewhere. Paths are joined without adding a separator, so the parts must
 * bring their own slashes.
 */
#include "constants/ReportAssets.h"

#include "constants/ExportNames.h"

#include <filesystem>

namespace korvane::constants {

namespace {

bool exists(const std::string& path)
{
    // With an error code, a failed lookup counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

std::optional<std::string> reportLogoPath(const ReportAssetLocation& where)
{
    if (where.onTarget) {
        const std::string logo = where.root + LOGO_DIR + LOGO_FILE_NAME;
        if (exists(logo)) {
            return logo;
        }
        // Returned without a check, so on the instrument the result is never empty.
        return where.root + DEFAULT_LOGO_PATH + DEFAULT_LOGO_FILE_NAME;
    }
    const std::string logo = where.homeBase + HOME_LOGO_DIR + LOGO_FILE_NAME;
    if (exists(logo)) {
        return logo;
    }
    const std::string fallback = where.homeBase + HOME_LOGO_DIR + DEFAULT_LOGO_FILE_NAME;
    if (exists(fallback)) {
        return fallback;
    }
    return std::nullopt;
}

std::optional<std::string> reportHeaderPath(const ReportAssetLocation& where)
{
    const std::string header = where.onTarget
        ? where.root + REPORT_HEADER_DIR + REPORT_HEADER_FILE_NAME
        : where.homeBase + HOME_REPORT_HEADER_DIR + REPORT_HEADER_FILE_NAME;
    if (exists(header)) {
        return header;
    }
    return std::nullopt;
}

} // namespace korvane::constants
