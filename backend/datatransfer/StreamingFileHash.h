#pragma once

#include <cstddef>
#include <string>

namespace korvane::datatransfer {

// Hexadecimal SHA-512 of the file's bytes, read in pieces of chunkSize, followed by the
// integrity key; empty, with its log line, when the file cannot be opened or read.
std::string generateStreamingFileHash(const std::string& path, std::size_t chunkSize);

// The piece size every caller uses.
constexpr std::size_t STREAMING_HASH_CHUNK_SIZE = 65536;

}  // namespace korvane::datatransfer
