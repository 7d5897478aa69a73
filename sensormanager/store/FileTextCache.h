#pragma once

// The text of small files read again and again (settings and calibration side files): kept in
// memory and read anew only when the file changed (another inode, size or modification time).

#include <string>

namespace sensorstore {

// False when the file cannot be opened or read.
bool readFileTextCached(const std::string& path, std::string& text);

}  // namespace sensorstore
