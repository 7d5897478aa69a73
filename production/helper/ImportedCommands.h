#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::tools::prod {

struct ImportManifest {
    std::string cmd;
    std::string sha256;
    std::string pack;
    std::string version;
    std::string fingerprint;
};

struct ImportedCommand {
    std::string program;
    std::optional<ImportManifest> manifest;
};

struct ImportedCommandEntry {
    std::string name;
    std::string program;
    std::optional<ImportManifest> manifest;
};

inline const std::string IMPORTED_COMMAND_DIRECTORY = "/var/lib/korvane/prod/imported";

}  // namespace korvane::tools::prod
