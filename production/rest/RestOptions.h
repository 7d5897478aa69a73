#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::tools::prod::rest {

struct RestOptions {
    std::string listen = "0.0.0.0:8090";
    std::int32_t timeoutSec = 300;
    std::string www = "/usr/share/korvane/endtest-rest/www";
    bool trustProxyHeaders = false;
    std::string policy;
    bool help = false;
};

// The options of the command line (program name left out); nothing when they are not valid.
std::optional<RestOptions> parseRestOptions(const std::vector<std::string>& arguments);

void printUsage(std::ostream& stream);

}  // namespace korvane::tools::prod::rest
