#pragma once

#include <string>

namespace korvane::tools::prod::rest {

// 1 to 128 bytes of letters, digits, "-", "." and "_"; no leading dot, no two dots in a row.
bool isValidFileName(const std::string& name);
// The content type of a served file by its ending; empty for a file that is not served.
std::string mimeTypeFor(const std::string& name);

}  // namespace korvane::tools::prod::rest
