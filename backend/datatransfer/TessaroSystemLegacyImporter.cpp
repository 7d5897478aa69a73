#include "datatransfer/TessaroSystemLegacyImporter.h"

#include "dbutils/DbUtils.h"
#include "logging/Logger.h"

#include <google/protobuf/util/message_differencer.h>

namespace korvane::datatransfer {

namespace {
constexpr int LEGACY_FORMAT_VERSION_LIMIT = 1;
// Base64 characters decoded at a time: a multiple of four, so that each piece decodes alone.
constexpr int DECODE_PIECE_CHARACTERS = 4 * 16384;

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The second reading holds what the first did, so the hash covers the file that was checked.
bool sameMembers(const LegacySystemFile& first, const LegacySystemFile& second) {
    return second.fault == LegacyFileFault::None && second.rawDataBytes == first.rawDataBytes &&
           google::protobuf::util::MessageDifferencer::Equals(first.file, second.file);
}
}  // namespace

TessaroSystemLegacyImporter::TessaroSystemLegacyImporter(const dt::DataImportRequest& request,
                                                         std::shared_ptr<IProductInfo> productInfo,
                                                         std::string masterTarget)
    : BaseImporter(request, std::move(productInfo)), masterTarget(std::move(masterTarget)) {}

TessaroSystemLegacyImporter::~TessaroSystemLegacyImporter() = default;

StatusType TessaroSystemLegacyImporter::validateImportFile() {
    const std::string& location = getRequest().datalocation();
    read = readLegacySystemFile(location, LegacyMembers::Refuse);
    if (read.fault == LegacyFileFault::Unreadable) {
        logging::logWarning() << "TessaroSystemLegacyImporter file is empty " << location;
        return common::kInvalidFile;
    }
    if (read.fault != LegacyFileFault::None) {
        logging::logWarning() << "TessaroSystemLegacyImporter cannot decode the file content " << location;
        logging::logDebug() << "TessaroSystemLegacyImporter: " << read.reason;
        return common::kInvalidFileContent;
    }
    return common::kNoError;
}

StatusType TessaroSystemLegacyImporter::verifyDataIntegrity() {
    const std::string& location = getRequest().datalocation();
    if (utils::DbUtils::preparePrivateDumpDirectory())
        dump = std::make_unique<TessaroSystemLegacyFileUtil::Base64FileWriter>(
            utils::DbUtils::getTempDumpFilePath().toStdString());
    LegacySystemDataHash hash(read.file.systemdata(), read.rawDataBytes);
    const LegacySystemFile again = readLegacySystemFile(location, LegacyMembers::Refuse, [&](const char* data, std::size_t size) {
        hash.update(data, size);
        if (dump) dump->append(data, size);
    });
    if (!sameMembers(read, again) || !hash.matches(read.file.hash())) {
        logging::logWarning() << "TessaroSystemLegacyImporter file is tampered " << location;
        if (dump) dump->cancel();
        dump.reset();
        return common::kFileTampered;
    }
    return common::kNoError;
}

StatusType TessaroSystemLegacyImporter::performImport() {
    if (!dump || !dump->commit()) {
        logging::logWarning() << "TessaroSystemLegacyImporter could not read system data from file  "
                              << getRequest().datalocation();
        return common::kUnknownError;
    }
    clients::MasterServiceClient master(masterTarget);
    if (!master.ImportDatabase(getRequest())) {
        if (master.lastCallUnanswered()) markOutcomeUnknown();
        logging::logError()
            << "TessaroSystemLegacyImporter::importData Failed to send database import request to Master Service";
        return common::kUnknownError;
    }
    logging::logInformation() << "TessaroSystemLegacyImporter::importData Database import request sent to Master Service";
    return common::kNoError;
}

TessaroSystemLegacyDataImporterFactory::TessaroSystemLegacyDataImporterFactory(
    std::shared_ptr<IProductInfo> productInfo, std::string masterTarget)
    : productInfo(std::move(productInfo)), masterTarget(std::move(masterTarget)) {}

std::unique_ptr<IDataImporter> TessaroSystemLegacyDataImporterFactory::createImporter(
    const dt::DataImportRequest& request) {
    if (!supportsDataType(request.datatype())) return nullptr;
    const LegacySystemFile legacy = readLegacySystemFile(request.datalocation(), LegacyMembers::Ignore);
    if (legacy.fault != LegacyFileFault::None ||
        legacy.file.systemdata().metadata().formatversion() > LEGACY_FORMAT_VERSION_LIMIT)
        return nullptr;
    logging::logInformation() << "TessaroSystemLegacyDataImporterFactory: Using legacy importer";
    return std::make_unique<TessaroSystemLegacyImporter>(request, productInfo, masterTarget);
}

namespace TessaroSystemLegacyFileUtil {

Base64FileWriter::Base64FileWriter(const std::string& targetPath) : target(QString::fromStdString(targetPath)) {
    opened = target.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void Base64FileWriter::append(const char* text, std::size_t size) {
    sawText = sawText || size > 0;
    for (std::size_t i = 0; i < size; ++i)
        if (isBase64Character(text[i])) pending.append(text[i]);
    if (pending.size() >= DECODE_PIECE_CHARACTERS) decode(pending.size() - pending.size() % 4);
}

void Base64FileWriter::decode(int characters) {
    const QByteArray bytes = QByteArray::fromBase64(pending.left(characters));
    pending.remove(0, characters);
    written += bytes.size();
    if (opened && !writeFailed && target.write(bytes) != bytes.size()) writeFailed = true;
}

bool Base64FileWriter::commit() {
    decode(pending.size());
    if (written == 0) {
        logging::logError() << (!sawText ? "TessaroSystemLegacyFileUtil::createFileFromBase64 base64 data is empty."
                                         : "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to decode base64 data.");
        cancel();
        return false;
    }
    if (!opened) {
        logging::logError() << "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to open file for writing:"
                            << target.errorString().toStdString();
        return false;
    }
    if (writeFailed || !target.commit()) {
        logging::logError() << "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to write data to file:"
                            << target.errorString().toStdString();
        cancel();
        return false;
    }
    return true;
}

bool createFileFromBase64(const std::string& base64, const std::string& targetPath) {
    Base64FileWriter writer(targetPath);
    writer.append(base64.data(), base64.size());
    return writer.commit();
}

}  // namespace TessaroSystemLegacyFileUtil

}  // namespace korvane::datatransfer
