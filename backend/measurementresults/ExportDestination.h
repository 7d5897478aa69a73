#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <optional>
#include <string>

namespace korvane::vex::measurementresults {

// Where an export may write: the canonical directory of resultSavePath inside a storage root
// (empty for the home directory's report tree when the request names none) and the report
// file name reduced to a safe base name (empty when the request names none).
struct ExportDestination {
    std::string directory;
    std::string fileName;
};

// Nothing when the directory lies outside every storage root or a given file name has no
// safe base name.
std::optional<ExportDestination> exportDestination(const proto::korvane::ds::measurement::ResultsList& request);

}  // namespace korvane::vex::measurementresults
