#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LogbookRecord.h"

namespace korvane::tools::prod {

// One kvn_factorylog call: the logbook file and the line to append.
struct FactoryLogRequest {
    std::string file;
    LogbookRecord record;
};

// [--file path] source action result [key=value ...]; nothing when the line is not valid.
std::optional<FactoryLogRequest> ParseFactoryLogArguments(const std::vector<std::string>& arguments,
                                                          const std::string& defaultFile);

// The usage text, naming the default logbook file.
std::string FactoryLogUsage();

}  // namespace korvane::tools::prod
