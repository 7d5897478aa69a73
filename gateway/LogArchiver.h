#pragma once

#include <string>
#include <vector>

namespace korvane::gateway {

// Packs the matching log files of some directories into one bzip2-compressed tar file.
class LogArchiver {
public:
    static constexpr int TAR_TIMEOUT_MS = 120000;

    // Regular files directly in each directory whose names match a filter (shell wildcards, any
    // letter case); links are never followed. The first directory wins a name. True when the
    // archive was written.
    static bool createArchive(const std::vector<std::string>& directories, const std::vector<std::string>& filters,
                              const std::string& archivePath);
};

}  // namespace korvane::gateway
