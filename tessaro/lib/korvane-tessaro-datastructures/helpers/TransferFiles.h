#pragma once

#include <optional>
#include <string>

#include <google/protobuf/message.h>

#include "korvane_datastructures_buffer_datatransfer.pb.h"
#include "korvane_datastructures_buffer_datatransfer_legacy.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_system_datatransfer_legacy.pb.h"

// Buffer and system transfer files: the integrity hash, the buffer file's metadata and text,
// which importer a file goes to, and the checks the importers make on its content.
namespace korvane::tessaro {

namespace datatransfer = proto::korvane::ds::datatransfer;
using DataTransferStatusType = proto::korvane::ds::common::DataTransferStatusType;

// The platform's message digest (SHA-512 over the binary serialisation followed by the
// export hash constant, lower-case hexadecimal); empty when the message cannot be serialised.
std::string generateHashFromProtoMessage(const google::protobuf::Message& message);

// The stored hash equals the recomputed one, byte for byte.
bool validateHashFromProtoMessage(const google::protobuf::Message& message, const std::string& storedHash);

// Metadata of a buffer export (data type "BufferSet", version "0.0.1", format version 2).
datatransfer::DataTransferMetaData bufferTransferMetaData(const std::string& productId,
                                                          const std::string& productDeviceSerial,
                                                          const std::string& productBrand,
                                                          const std::string& createdTimestamp);

// The finished file: the data and its hash.
datatransfer::BufferTransferDataFile buildBufferTransferFile(const datatransfer::DataTransferMetaData& metaData,
                                                             const proto::korvane::ds::phcal::PhBufferList& buffers,
                                                             const proto::korvane::ds::phcal::PhBuffersetList& buffersets);

// The file text: indented, default values printed, declared names.
std::optional<std::string> bufferTransferFileJson(const datatransfer::BufferTransferDataFile& file);

enum class TransferFileFormat { None, Current, Legacy };

// Which buffer importer takes a buffer file's text.
TransferFileFormat recogniseBufferFile(const std::string& text);

// Which system importer takes a system file's text: the current system factory is asked
// first, then the legacy one. Logs what each factory decides.
TransferFileFormat recogniseSystemFile(const std::string& text);

// The importers' checks of a file's text (unreadable files are the caller's kInvalidFile).
// On kNoError the parsed file is in `file`.
DataTransferStatusType checkCurrentBufferFile(const std::string& text, datatransfer::BufferTransferDataFile& file);
DataTransferStatusType checkLegacyBufferFile(const std::string& text,
                                             datatransfer::BufferTransferDataFileLegacy& file);
DataTransferStatusType checkLegacySystemFile(const std::string& text,
                                             datatransfer::SystemTransferDataFileLegacy& file);

} // namespace korvane::tessaro
