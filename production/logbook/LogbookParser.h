#pragma once

#include <cstdint>
#include <string>

#include "LogbookRecord.h"

namespace korvane::tools::prod {

struct ParsedLogbookLine {
    bool ok = false;
    std::string error;
    std::string timestamp;
    std::string boot;
    double up = 0.0;
    std::int64_t pid = 0;
    std::string src;
    std::string user;
    std::string action;
    std::string result;
    LogbookFields extra;
};

// Never throws for malformed input; the first error found is in error.
ParsedLogbookLine ParseLogbookLine(const std::string& text);

}  // namespace korvane::tools::prod
