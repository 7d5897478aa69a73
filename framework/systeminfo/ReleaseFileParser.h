#pragma once

#include "ISystemInfo.h"

#include <optional>
#include <string>
#include <utility>

namespace korvane::systeminfo {

using InfoEntry = std::pair<std::string, std::string>;

// A line of an image release file: key = "value", found anywhere in the line.
std::optional<InfoEntry> parseReleaseLine(const std::string& line);
// A line of os-release: KEY=value; one pair of enclosing double quotes is removed.
std::optional<InfoEntry> parseOsReleaseLine(const std::string& line);

// Reads every release file of the directory (regular files, links followed, whose path holds
// "korvane_release_") in listing order; a later key replaces an earlier one. Files that cannot
// be opened are skipped. Throws std::filesystem::filesystem_error when the directory cannot be
// listed.
void readReleaseDirectory(const std::string& directory, InfoTable& table);
// Reads an os-release file into the table; false when it cannot be opened.
bool readOsReleaseFile(const std::string& path, InfoTable& table);

}  // namespace korvane::systeminfo
