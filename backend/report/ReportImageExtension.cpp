/*
 * Takes the extension from a file name, answering an empty string when there is none or when the
 * work throws.
 */
#include "report/ReportImageExtension.h"

#include "report/ReportUtilityGuard.h"

#include <stdexcept>

namespace korvane::report {

using korvane::logging::Logger;

std::string ImageExtension(const std::string& fileName) {
    return guardUtility<std::out_of_range>("ImageExtension", "out_of_range", std::string(), [&] {
        const std::size_t point = fileName.rfind('.');
        if (point == std::string::npos) {
            Logger::instance().warning("ImageExtension: No extension found in filename: " + fileName);
            return std::string();
        }
        // "scan.old.PNG" gives "PNG"; a name ending in its point gives an empty string, without
        // the warning.
        return fileName.substr(point + 1);
    });
}

}  // namespace korvane::report
