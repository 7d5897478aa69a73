#pragma once

#include <cstddef>
#include <string>

#include "LogbookRecord.h"

namespace korvane::tools::prod {

// A line without its line feed stays within this many bytes (the fixed part excepted).
constexpr std::size_t kLogbookLineLimit = 1023;

// Bare when safe, "" when empty, else quoted with \r \t \n \" \\ escapes.
std::string QuoteLogbookValue(const std::string& value);
// " " + sanitised key + "=" + quoted value.
std::string FormatLogbookToken(const std::string& key, const std::string& value);
// The whole line, line feed included.
std::string FormatLogbookLine(const LogbookRecord& record, const LogbookContext& context);

}  // namespace korvane::tools::prod
