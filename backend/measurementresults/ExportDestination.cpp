/*
 * Turns the path and report name of an export request into a checked destination, or into nothing
 * when either one is refused.
 */
#include "measurementresults/ExportDestination.h"

#include "utils/StorageRoots.h"

namespace korvane::vex::measurementresults {

std::optional<ExportDestination> exportDestination(const proto::korvane::ds::measurement::ResultsList& request) {
    const std::string& path = request.resultsavepath().path();
    ExportDestination destination;
    if (!path.empty()) {
        auto directory = utils::canonicalStorageLocation(path);
        if (!directory) return std::nullopt;
        destination.directory = *directory;
    }
    if (request.has_reportfilename() && !request.reportfilename().empty()) {
        destination.fileName = utils::safeBaseName(request.reportfilename());
        // A given name that reduces to nothing is refused, because an empty fileName means that
        // none was requested.
        if (destination.fileName.empty()) return std::nullopt;
    }
    return destination;
}

}  // namespace korvane::vex::measurementresults
