#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane::datatransfer {

// The export folder below a storage location ("Orvel/Exports/"), created with its parents;
// nothing when it cannot be created.
std::optional<std::string> createExportFolder(const std::string& dataLocation);

// Every "{DATETIME}" of the pattern replaced by stamp.
std::string fileNameFromPattern(const std::string& pattern, const std::string& stamp);

// The stamp of the current second for which none of the patterns names a file of the
// folder yet; waits for the next second while one is taken, so no export replaces another.
std::string freeExportStamp(const std::string& folder, const std::vector<std::string>& patterns);

inline const std::string DATETIME_PLACEHOLDER = "{DATETIME}";

// "<prefix>_Data_{DATETIME}.json", the metadata file of a system export.
std::string metadataFileNamePattern(const std::string& prefix);
// "<prefix>_Data_{DATETIME}.data", the data file beside it.
std::string dataFileNamePattern(const std::string& prefix);
// The one file of an export: "Log_Data_{DATETIME}" without extension for "Log", else the
// metadata form.
std::string exportFileNamePattern(const std::string& prefix);

}  // namespace korvane::datatransfer
