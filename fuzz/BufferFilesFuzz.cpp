// Buffer and buffer-set files from a stick, in the current and the legacy format, as the import
// takes them: the check every import file passes first (size, encoding, JSON and its nesting),
// then the format recognised, then that importer's checks of the content and its hash.
#include "PrivateFile.h"

#include "datatransfer/ImportFileCheck.h"
#include "helpers/TransferFiles.h"

using namespace korvane::tessaro;
namespace common = proto::korvane::ds::common;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (korvane::datatransfer::findImportFileDamage(fuzzing::writePrivateFile("buffers.json", text))) return 0;
    switch (recogniseBufferFile(text)) {
    case TransferFileFormat::Current: {
        datatransfer::BufferTransferDataFile file;
        const auto status = checkCurrentBufferFile(text, file);
        if (status == common::kUnsupported) __builtin_trap();  // recognised as a version it takes
        if (status == common::kNoError && !validateHashFromProtoMessage(file.bufferdata(), file.hash())) __builtin_trap();
        break;
    }
    case TransferFileFormat::Legacy: {
        datatransfer::BufferTransferDataFileLegacy file;
        if (checkLegacyBufferFile(text, file) == common::kNoError && !validateHashFromProtoMessage(file.bufferdata(), file.hash()))
            __builtin_trap();
        break;
    }
    case TransferFileFormat::None:
        break;
    }
    return 0;
}
