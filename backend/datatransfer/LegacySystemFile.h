#pragma once

#include "korvane_datastructures_system_datatransfer_legacy.pb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane::datatransfer {

// How a reading of an older single-file system export takes members the format does not know.
enum class LegacyMembers { Ignore, Refuse };

enum class LegacyFileFault {
    None,
    Unreadable,  // the file cannot be opened
    Syntax,      // not JSON, not UTF-8, nested too deeply, truncated
    Shape,       // JSON, but not what an older export holds
    TooLong,     // a text of an older export's member longer than any it holds
};

// An older export as read, without its dump: the dump's Base64 text goes to the sink, if any,
// in pieces, and only its length is kept.
struct LegacySystemFile {
    proto::korvane::ds::datatransfer::SystemTransferDataFileLegacy file;
    bool hasRawData = false;
    std::uint64_t rawDataBytes = 0;
    LegacyFileFault fault = LegacyFileFault::None;
    std::string reason;  // of the fault
};

using RawDataSink = std::function<void(const char* data, std::size_t size)>;

// Reads the file as a stream, as the protobuf JSON parser reads the message (members of the wrong
// type refused; null as absent), holding no more than some kilobytes of it whatever its size.
LegacySystemFile readLegacySystemFile(const std::string& path, LegacyMembers members, const RawDataSink& sink = {});

// The message hash of the older export, over its dump streamed in pieces: the same as
// tessaro::generateHashFromProtoMessage of the whole systemData.
class LegacySystemDataHash {
public:
    LegacySystemDataHash(const proto::korvane::ds::datatransfer::SystemTransferDataLegacy& head,
                         std::uint64_t rawDataBytes);
    ~LegacySystemDataHash();
    void update(const char* data, std::size_t size);
    bool matches(const std::string& storedHash);

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
};

}  // namespace korvane::datatransfer
