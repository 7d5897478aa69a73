#include "datatransfer/TessaroSystemLegacyImporter.h"

#include "datastructures/ProtoJson.h"
#include "dbutils/DbUtils.h"
#include "helpers/TransferFiles.h"
#include "logging/Logger.h"
#include "utils/FileReading.h"

#include <QByteArray>
#include <QFile>

namespace korvane::datatransfer {

namespace {
constexpr int LEGACY_FORMAT_VERSION_LIMIT = 1;
}

TessaroSystemLegacyImporter::TessaroSystemLegacyImporter(const dt::DataImportRequest& request,
                                                         std::shared_ptr<IProductInfo> productInfo,
                                                         std::string masterTarget)
    : BaseImporter(request, std::move(productInfo)), masterTarget(std::move(masterTarget)) {}

StatusType TessaroSystemLegacyImporter::validateImportFile() {
    const std::string& location = getRequest().datalocation();
    if (!utils::readFileToString(location, getDataBuffer())) {
        logging::logWarning() << "TessaroSystemLegacyImporter file is empty " << location;
        return common::kInvalidFile;
    }
    if (!datastructures::jsonToMessage(getDataBuffer(), &file, datastructures::UnknownFields::Refuse)) {
        logging::logWarning() << "TessaroSystemLegacyImporter cannot decode the file content " << location;
        return common::kInvalidFileContent;
    }
    // The decoded file holds the dump; its text is not needed again.
    std::string().swap(getDataBuffer());
    return common::kNoError;
}

StatusType TessaroSystemLegacyImporter::verifyDataIntegrity() {
    if (!tessaro::validateHashFromProtoMessage(file.systemdata(), file.hash())) {
        logging::logWarning() << "TessaroSystemLegacyImporter file is tampered " << getRequest().datalocation();
        return common::kFileTampered;
    }
    return common::kNoError;
}

StatusType TessaroSystemLegacyImporter::performImport() {
    if (!utils::DbUtils::preparePrivateDumpDirectory() ||
        !TessaroSystemLegacyFileUtil::createFileFromBase64(file.systemdata().rawdata(),
                                                           utils::DbUtils::getTempDumpFilePath().toStdString())) {
        logging::logWarning() << "TessaroSystemLegacyImporter could not read system data from file  "
                              << getRequest().datalocation();
        return common::kUnknownError;
    }
    if (!clients::MasterServiceClient(masterTarget).ImportDatabase(getRequest())) {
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
    std::string text;
    dt::SystemTransferDataFileLegacy legacy;
    if (!utils::readFileToString(request.datalocation(), text) ||
        !datastructures::jsonToMessage(text, &legacy, datastructures::UnknownFields::Ignore) ||
        legacy.systemdata().metadata().formatversion() > LEGACY_FORMAT_VERSION_LIMIT)
        return nullptr;
    logging::logInformation() << "TessaroSystemLegacyDataImporterFactory: Using legacy importer";
    return std::make_unique<TessaroSystemLegacyImporter>(request, productInfo, masterTarget);
}

bool TessaroSystemLegacyFileUtil::createFileFromBase64(const std::string& base64, const std::string& targetPath) {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    if (bytes.isEmpty()) {
        logging::logError() << (base64.empty()
                                    ? "TessaroSystemLegacyFileUtil::createFileFromBase64 base64 data is empty."
                                    : "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to decode base64 data.");
        return false;
    }
    QFile target(QString::fromStdString(targetPath));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logging::logError() << "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to open file for writing:"
                            << target.errorString().toStdString();
        return false;
    }
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        logging::logError() << "TessaroSystemLegacyFileUtil::createFileFromBase64 Failed to write data to file:"
                            << target.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace korvane::datatransfer
