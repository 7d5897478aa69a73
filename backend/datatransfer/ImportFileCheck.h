#pragma once

#include "datatransfer/TransferTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::datatransfer {

// Every import file (buffer files, system metadata files of either layout) is JSON text in
// UTF-8. The largest are older single-file system exports, which carry the database dump
// inline; none comes near this size.
inline constexpr std::uintmax_t MAX_IMPORT_FILE_BYTES = 256 * 1024 * 1024;
// A buffer file lists the buffers and buffer sets of one instrument: some kilobytes.
inline constexpr std::uintmax_t MAX_BUFFER_FILE_BYTES = 16 * 1024 * 1024;

// A system export's metadata file names the product, the device, the versions and the hashes:
// well under a kilobyte. Only an older single-file export, which carries the dump, is larger.
inline constexpr std::size_t MAX_SYSTEM_METADATA_FILE_BYTES = 1024 * 1024;

// The largest import file of the data type.
std::uintmax_t maxImportFileBytes(common::DataType type);

// Why an import file is damaged, and the status that says so.
struct ImportFileDamage {
    StatusType status;
    std::string reason;
};

// Nothing when the file is readable, not empty, within maxBytes, UTF-8 and JSON nested no
// deeper than utils::kMaxJsonDepth; otherwise kInvalidFile (cannot be read, empty, too large)
// or kInvalidFileContent (not UTF-8, not JSON, nested too deeply, truncated) with the reason.
// Reads the file in pieces and keeps none of its values.
std::optional<ImportFileDamage> findImportFileDamage(const std::string& path,
                                                     std::uintmax_t maxBytes = MAX_IMPORT_FILE_BYTES);

// For a file the check above passed: nothing when a system import file is within
// MAX_SYSTEM_METADATA_FILE_BYTES or holds what an older single-file export holds (its members,
// of their types, with the dump); otherwise kInvalidFile with the reason, at the first member
// that shows it. Reads the file in pieces and keeps no more than some kilobytes of it.
std::optional<ImportFileDamage> findSystemImportFileDamage(const std::string& path);

}  // namespace korvane::datatransfer
