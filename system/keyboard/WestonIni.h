#pragma once

#include <optional>
#include <string>

namespace korvane::system {

// weston.ini edited as text, so that comments, blank lines and repeated sections (several
// [output]) stay as they are. Lines are "key=value" below "[section]"; "#" starts a comment.

// The value of the key in the first section of that name, trimmed.
std::optional<std::string> westonIniValue(const std::string& text, const std::string& section, const std::string& key);

// The text with the key of the first section of that name set to the value: the key's line is
// replaced in place, added at the end of the section when missing, and the section is added at
// the end of the text when there is none.
std::string withWestonIniValue(const std::string& text, const std::string& section, const std::string& key,
                               const std::string& value);

}  // namespace korvane::system
