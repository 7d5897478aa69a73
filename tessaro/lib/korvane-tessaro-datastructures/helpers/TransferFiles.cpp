/*
 * Writes buffer transfer files and decides, for buffer and system files read back, which importer
 * takes them and whether their content is accepted. Export goes from the metadata through
 * buildBufferTransferFile, which hashes the data part, to the JSON text. Import has two stages
 * that parse the text independently: the recognise functions choose a format, and the check
 * functions fill the caller's message and return a status. The hash covers the parsed data in
 * binary form, so indentation or key order in the text does not affect it.
 */
#include "helpers/TransferFiles.h"

#include "constants/ExportHash.h"
#include "logging/Logger.h"
#include "utils/ProtoJsonReader.h"

#include "datastructures/DataTransferFiles.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::tessaro {

namespace {

namespace pb = proto::korvane::ds::common;

// Leaves the treatment of unknown keys at the reader's default; buffer recognition and all the
// content checks go through here.
bool parseStrict(const std::string& text, google::protobuf::Message& message)
{
    return static_cast<bool>(utils::readProtoJson(text, message));
}

// Ignores keys the message does not declare, so a system file's version can be read even when the
// rest of it does not fit the message exactly.
bool parseLenient(const std::string& text, google::protobuf::Message& message)
{
    return static_cast<bool>(utils::readProtoJson(text, message, utils::UnknownFields::Ignore));
}

bool isCurrentSystemFile(const std::string& text)
{
    datatransfer::SystemTransferDataFile file;
    if (parseLenient(text, file) && file.systemdata().metadata().formatversion() == 1) {
        logging::logInformation() << "SystemDataImporterFactory: Detected system import format (formatVersion="
                                  << file.systemdata().metadata().formatversion() << ")";
        return true;
    }
    logging::logInformation() << "SystemDataImporterFactory: Unsupported system import format";
    return false;
}

bool isLegacySystemFile(const std::string& text)
{
    datatransfer::SystemTransferDataFileLegacy file;
    // A missing version reads as 0 and is accepted here. Version 1 normally never gets this far,
    // because recogniseSystemFile asks isCurrentSystemFile first; version 2 is refused by both.
    if (parseLenient(text, file) && file.systemdata().metadata().formatversion() <= 1) {
        logging::logInformation() << "TessaroSystemLegacyDataImporterFactory: Using legacy importer";
        return true;
    }
    return false;
}

} // namespace

std::string generateHashFromProtoMessage(const google::protobuf::Message& message)
{
    std::string bytes;
    // Callers see a failure only as an empty hash, which buildBufferTransferFile would store in
    // the file as it is.
    if (!message.SerializeToString(&bytes)) {
        logging::logError() << "generateHashFromProtoMessage: Failed to serialize protobuf message.";
        return {};
    }
    return datastructures::generateHashFromString(bytes);
}

bool validateHashFromProtoMessage(const google::protobuf::Message& message, const std::string& storedHash)
{
    std::string bytes;
    // A failed serialisation counts as a mismatch. Comparing with the result of
    // generateHashFromProtoMessage instead would let its empty failure value match an empty stored
    // hash.
    return message.SerializeToString(&bytes) && datastructures::validateHashFromString(bytes, storedHash);
}

datatransfer::DataTransferMetaData bufferTransferMetaData(const std::string& productId,
                                                          const std::string& productDeviceSerial,
                                                          const std::string& productBrand,
                                                          const std::string& createdTimestamp)
{
    datatransfer::DataTransferMetaData metaData;
    metaData.set_datatype(datastructures::BUFFER_EXPORT_DATA_TYPE);
    metaData.set_dataversion(datastructures::BUFFER_EXPORT_DATA_VERSION);
    metaData.set_createdtimestamp(createdTimestamp);
    metaData.set_formatversion(datastructures::BUFFER_EXPORT_FORMAT_VERSION);
    metaData.set_productid(productId);
    metaData.set_productdeviceserial(productDeviceSerial);
    metaData.set_productbrand(productBrand);
    return metaData;
}

datatransfer::BufferTransferDataFile buildBufferTransferFile(const datatransfer::DataTransferMetaData& metaData,
                                                             const proto::korvane::ds::phcal::PhBufferList& buffers,
                                                             const proto::korvane::ds::phcal::PhBuffersetList& buffersets)
{
    datatransfer::BufferTransferDataFile file;
    *file.mutable_bufferdata()->mutable_metadata() = metaData;
    *file.mutable_bufferdata()->mutable_bufferlist() = buffers;
    *file.mutable_bufferdata()->mutable_buffersetlist() = buffersets;
    // Computed last, once metadata and both lists are in place, and over the data part alone,
    // since the hash field cannot cover itself. Changing the data afterwards makes the stored hash
    // stale.
    file.set_hash(generateHashFromProtoMessage(file.bufferdata()));
    return file;
}

std::optional<std::string> bufferTransferFileJson(const datatransfer::BufferTransferDataFile& file)
{
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(file, &text, options).ok()) {
        return std::nullopt;
    }
    return text;
}

TransferFileFormat recogniseBufferFile(const std::string& text)
{
    datatransfer::BufferTransferDataFile current;
    // A text that does not parse as the current message is not refused yet; it falls through to
    // the legacy attempt below.
    if (parseStrict(text, current)) {
        const auto& metaData = current.bufferdata().metadata();
        if (metaData.datatype() != datastructures::BUFFER_EXPORT_DATA_TYPE) {
            return TransferFileFormat::None;
        }
        if (metaData.formatversion() == 1 || metaData.formatversion() == 2) {
            return TransferFileFormat::Current;
        }
        // Version 0 means the field is absent or zero, which leaves the legacy layout possible.
        // Version 3, for example, ends here with None and is never tried as legacy.
        if (metaData.formatversion() != 0) {
            return TransferFileFormat::None;
        }
    }
    datatransfer::BufferTransferDataFileLegacy legacy;
    if (parseStrict(text, legacy) && legacy.bufferdata().metadata().datatype() == datastructures::BUFFER_EXPORT_DATA_TYPE) {
        return TransferFileFormat::Legacy;
    }
    return TransferFileFormat::None;
}

TransferFileFormat recogniseSystemFile(const std::string& text)
{
    // The order decides for files both tests would accept: with version 1 the current importer
    // wins.
    if (isCurrentSystemFile(text)) {
        return TransferFileFormat::Current;
    }
    if (isLegacySystemFile(text)) {
        return TransferFileFormat::Legacy;
    }
    return TransferFileFormat::None;
}

DataTransferStatusType checkCurrentBufferFile(const std::string& text, datatransfer::BufferTransferDataFile& file)
{
    // This check parses afresh and does not rely on recogniseBufferFile having run. Failures after
    // this point leave the parsed content in the caller's message, so only the status tells
    // whether it may be used.
    if (!parseStrict(text, file)) {
        return pb::kInvalidFileContent;
    }
    const auto& metaData = file.bufferdata().metadata();
    // The version comes before the data type, so a file with version 3 and a foreign data type
    // reports kUnsupported, not kInvalidFileContent.
    if (metaData.formatversion() != 1 && metaData.formatversion() != 2) {
        return pb::kUnsupported;
    }
    if (metaData.datatype() != datastructures::BUFFER_EXPORT_DATA_TYPE) {
        return pb::kInvalidFileContent;
    }
    if (!validateHashFromProtoMessage(file.bufferdata(), file.hash())) {
        return pb::kFileTampered;
    }
    return pb::kNoError;
}

DataTransferStatusType checkLegacyBufferFile(const std::string& text,
                                             datatransfer::BufferTransferDataFileLegacy& file)
{
    if (!parseStrict(text, file)) {
        return pb::kInvalidFileContent;
    }
    // The format version is not examined for legacy buffer files; the data type alone identifies
    // the content.
    if (file.bufferdata().metadata().datatype() != datastructures::BUFFER_EXPORT_DATA_TYPE) {
        return pb::kInvalidFileContent;
    }
    if (!validateHashFromProtoMessage(file.bufferdata(), file.hash())) {
        return pb::kFileTampered;
    }
    return pb::kNoError;
}

DataTransferStatusType checkLegacySystemFile(const std::string& text,
                                             datatransfer::SystemTransferDataFileLegacy& file)
{
    // Stricter than the recognition step, which ignored unknown keys, so a file recognised as
    // legacy can still end in kInvalidFileContent here. Neither version nor data type is checked
    // again.
    if (!parseStrict(text, file)) {
        return pb::kInvalidFileContent;
    }
    if (!validateHashFromProtoMessage(file.systemdata(), file.hash())) {
        return pb::kFileTampered;
    }
    return pb::kNoError;
}

} // namespace korvane::tessaro
