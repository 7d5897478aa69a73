#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvane::tools::prod {

// First line without its line feed; empty when the file cannot be read.
std::string ReadFirstLine(const std::string& path);
// Every non-empty line in order; empty when the file cannot be read.
std::vector<std::string> ReadNonEmptyLines(const std::string& path);
// The rotated generation (path + ".1") followed by the current one.
std::vector<std::string> ReadLogbookLines(const std::string& path);
// The last n non-empty lines across both generations.
std::vector<std::string> ReadLogbookTail(const std::string& path, std::size_t n);

}  // namespace korvane::tools::prod
