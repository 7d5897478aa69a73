#pragma once

#include <string>
#include <vector>

namespace korvane::utils {

// True when the whole text matches the ECMAScript pattern; false (with an error line) for a
// pattern that does not compile.
bool isRegexMatch(const std::string& text, const std::string& pattern);

// Paths of the regular files (symbolic links followed) directly inside directory whose names
// match the pattern, in the order the file system lists them.
std::vector<std::string> findFilesInDirMatchingRegex(const std::string& directory, const std::string& pattern);

}  // namespace korvane::utils
