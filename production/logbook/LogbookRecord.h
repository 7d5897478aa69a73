#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::tools::prod {

// Outcome of a logged production step; only its word is ever written.
enum class LogbookResult : int { Passed = 0, Failed = 1, Error = 2, Warning = 3, Info = 4, Refused = 5 };

using LogbookFields = std::vector<std::pair<std::string, std::string>>;

struct LogbookRecord {
    std::string source;
    std::string action;
    LogbookResult result = LogbookResult::Info;
    LogbookFields fields;
};

// Facts about the writing process, gathered once per line.
struct LogbookContext {
    std::int64_t time = 0;  // nanoseconds since the epoch, wall clock
    std::string boot;
    double uptime = 0.0;
    std::int64_t pid = 0;
    std::string user;
};

// "INFO" for values outside the table.
std::string LogbookResultWord(LogbookResult result);
// Case-insensitive; empty when the text is none of the six words.
std::optional<LogbookResult> ParseLogbookResultWord(const std::string& text);

}  // namespace korvane::tools::prod
