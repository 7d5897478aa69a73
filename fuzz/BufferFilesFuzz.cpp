// Buffer and buffer-set files from a stick, in the current and the legacy format: the format
// recognised as the import does, then that importer's checks of the content and its hash.
#include "helpers/TransferFiles.h"

using namespace korvane::tessaro;
namespace common = proto::korvane::ds::common;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (recogniseBufferFile(text)) {
    case TransferFileFormat::Current: {
        datatransfer::BufferTransferDataFile file;
        const auto status = checkCurrentBufferFile(text, file);
        if (status == common::kUnsupported) __builtin_trap();  // recognised as a version it takes
        if (status == common::kNoError && !hashMatches(file.bufferdata(), file.hash())) __builtin_trap();
        break;
    }
    case TransferFileFormat::Legacy: {
        datatransfer::BufferTransferDataFileLegacy file;
        if (checkLegacyBufferFile(text, file) == common::kNoError && !hashMatches(file.bufferdata(), file.hash()))
            __builtin_trap();
        break;
    }
    case TransferFileFormat::None:
        break;
    }
    return 0;
}
