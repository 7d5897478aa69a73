#pragma once

#include <string>

// The database dump carried Base64-encoded in a legacy system transfer file.
namespace korvane::tessaro {

// Name of the dump file that the legacy system import writes into the temporary directory.
inline const std::string LEGACY_SYSTEM_DUMP_FILE_NAME = "dbtemp_backup.dump";

// Decodes `base64` (standard alphabet) and writes the bytes to `path`, replacing its content.
// False, with a log line, for empty or undecodable data and for a file that cannot be written;
// nothing half-written is left behind on a decoding failure.
bool createFileFromBase64(const std::string& base64, const std::string& path);

} // namespace korvane::tessaro
