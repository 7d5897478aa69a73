#include "report/ReportImageExtension.h"

#include "logging/Logger.h"

#include <stdexcept>

namespace korvane::report {

using korvane::logging::Logger;

std::string ImageExtension(const std::string& fileName) {
    try {
        const std::size_t point = fileName.rfind('.');
        if (point == std::string::npos) {
            Logger::instance().warning("ImageExtension: No extension found in filename: " + fileName);
            return "";
        }
        return fileName.substr(point + 1);
    } catch (const std::out_of_range& e) {
        Logger::instance().error(std::string("ImageExtension::out_of_range: ") + e.what());
    } catch (const std::exception& e) {
        Logger::instance().error(std::string("ImageExtension::error: ") + e.what());
    } catch (...) {
        Logger::instance().error("ImageExtension::unknown error");
    }
    return "";
}

}  // namespace korvane::report
