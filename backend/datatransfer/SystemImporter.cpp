#include "datatransfer/SystemImporter.h"

#include "datastructures/DataTransferFiles.h"
#include "datastructures/ProtoJson.h"
#include "datatransfer/DumpedUserManagement.h"
#include "datatransfer/ImportFileCheck.h"
#include "datatransfer/StreamingFileHash.h"
#include "dbutils/DbUtils.h"
#include "logging/Logger.h"
#include "settings/SystemImportRestore.h"
#include "utils/FileCompressionUtil.h"
#include "utils/FileReading.h"
#include "utils/VersionParsingException.h"

#include <QFile>

#include <filesystem>

namespace korvane::datatransfer {

namespace {

void removeDump() { QFile::remove(utils::DbUtils::getTempDumpFilePath()); }

// Why the dump may not replace the live database, as far as its settings tell; empty when they
// do not forbid it. What they do not tell is left to the restore's own check.
std::string dumpedSettingsRefusal(const DumpedUserManagement& dumped, bool liveTrailOn) {
    if (!dumped.refusal.empty()) return dumped.refusal;
    if (dumped.enabled.value_or(true)) return {};
    if (liveTrailOn) return applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT;
    if (dumped.auditTrail.value_or(false)) return applicationsettings::TRAIL_ON_USER_MANAGEMENT_OFF_REFUSAL_TEXT;
    return {};
}

}  // namespace

SystemImporter::SystemImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                               std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                               std::string masterTarget, std::function<bool()> trailOn)
    : BaseImporter(request, std::move(productInfo)),
      trailOn(std::move(trailOn)),
      dbInfoManagement(std::move(dbInfoManagement)),
      masterTarget(std::move(masterTarget)) {}

StatusType SystemImporter::validateImportFile() {
    const std::string& location = getRequest().datalocation();
    if (!utils::readFileToString(location, getDataBuffer(), MAX_SYSTEM_METADATA_FILE_BYTES) ||
        getDataBuffer().empty()) {
        logging::logWarning() << "SystemImporter: Metadata file is empty or unreadable:" << location;
        return common::kInvalidFile;
    }
    if (!datastructures::jsonToMessage(getDataBuffer(), &transferFile, datastructures::UnknownFields::Refuse)) {
        logging::logWarning() << "SystemImporter: Cannot decode metadata file content:" << location;
        return common::kInvalidFileContent;
    }
    const auto& meta = transferFile.systemdata().metadata();
    if (meta.formatversion() != datastructures::SYSTEM_EXPORT_FORMAT_VERSION) {
        logging::logWarning() << "SystemImporter: Expected formatVersion" << datastructures::SYSTEM_EXPORT_FORMAT_VERSION
                              << "got:" << meta.formatversion();
        return common::kInvalidFileContent;
    }
    const auto& product = *getProductInfo();
    if (!product.getProductId().empty() && !product.isCompatible(meta.productid(), meta.productbrand()))
        return common::kInvalidFileContent;
    if (meta.dataversion().empty()) {
        logging::logWarning() << "SystemImporter: Missing dataVersion in metadata";
        return common::kInvalidFileContent;
    }
    if (const StatusType version = checkDataVersion(); version != common::kNoError) return version;

    companionFilePath = datastructures::companionDataFilePath(location).value_or("");
    std::error_code error;
    if (companionFilePath.empty() || !std::filesystem::is_regular_file(companionFilePath, error)) {
        logging::logWarning() << "SystemImporter: Companion data file not found:" << companionFilePath;
        return common::kInvalidFile;
    }
    logging::logDebug() << "SystemImporter: Metadata validated, companion data file:" << companionFilePath;
    return common::kNoError;
}

StatusType SystemImporter::checkDataVersion() {
    if (!dbInfoManagement) {
        logging::logError() << "SystemImporter: DbInfoManager dependency is not available";
        return common::kUnknownError;
    }
    const std::string& text = transferFile.systemdata().metadata().dataversion();
    try {
        const TlVersion fileVersion = TlVersion::fromString(QString::fromStdString(text));
        const TlVersion current = dbInfoManagement->getSchemaVersion();
        if (fileVersion > current) {
            logging::logWarning() << "SystemImporter: Unsupported dataVersion:" << fileVersion.toString().toStdString()
                                  << ", current system dataVersion:" << current.toString().toStdString();
            return common::kUnsupported;
        }
        return common::kNoError;
    } catch (const utils::VersionParsingException& e) {
        logging::logWarning() << "SystemImporter: Invalid dataVersion in metadata:" << text << e.what();
        return common::kInvalidFileContent;
    } catch (const std::exception& e) {
        logging::logError() << "SystemImporter: Failed to validate dataVersion:" << e.what();
        return common::kUnknownError;
    }
}

StatusType SystemImporter::verifyDataIntegrity() {
    removeDump();
    const QString dump = utils::DbUtils::getTempDumpFilePath();
    if (!utils::DbUtils::preparePrivateDumpDirectory() ||
        !utils::FileCompressionUtil::decompressFile(QString::fromStdString(companionFilePath), dump)) {
        logging::logWarning() << "SystemImporter: Failed to decompress data file:" << companionFilePath;
        removeDump();
        return common::kInvalidFileContent;
    }
    const std::string digest = generateStreamingFileHash(dump.toStdString(), STREAMING_HASH_CHUNK_SIZE);
    if (digest.empty()) {
        logging::logWarning() << "SystemImporter: Failed to generate streaming hash for decompressed file";
        removeDump();
        return common::kUnknownError;
    }
    if (!datastructures::metadataHashMatches(transferFile, digest)) {
        logging::logWarning() << "SystemImporter: Combined hash validation failed - file may be tampered";
        removeDump();
        return common::kFileTampered;
    }
    logging::logDebug() << "SystemImporter: Two-level hash validation passed";
    return common::kNoError;
}

// The restore's own check refuses such a dump as well, but only once the master service has
// stopped every service and its user has agreed.
StatusType SystemImporter::checkUserManagement() {
    const bool liveTrailOn = trailOn && trailOn();
    refusal = dumpedSettingsRefusal(dumpedUserManagementEnabled(utils::DbUtils::getTempDumpFilePath()), liveTrailOn);
    if (refusal.empty()) return common::kNoError;
    logging::logWarning() << "SystemImporter: " << refusal;
    removeDump();
    return common::kInvalidFileContent;
}

StatusType SystemImporter::performImport() {
    if (const StatusType refused = checkUserManagement(); refused != common::kNoError) return refused;
    clients::MasterServiceClient master(masterTarget);
    if (!master.ImportDatabase(getRequest())) {
        if (master.lastCallUnanswered()) markOutcomeUnknown();
        logging::logError() << "SystemImporter: Failed to send database import request to Master Service";
        return common::kUnknownError;
    }
    logging::logInformation() << "SystemImporter: Database import request sent to Master Service";
    return common::kNoError;
}

SystemDataImporterFactory::SystemDataImporterFactory(std::shared_ptr<dbcore::DbCoreManager> coreManager,
                                                     std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                                                     std::shared_ptr<IProductInfo> productInfo, std::string masterTarget,
                                                     std::function<bool()> trailOn)
    : coreManager(std::move(coreManager)),
      dbInfoManagement(std::move(dbInfoManagement)),
      productInfo(std::move(productInfo)),
      masterTarget(std::move(masterTarget)),
      trailOn(std::move(trailOn)) {}

std::unique_ptr<IDataImporter> SystemDataImporterFactory::createImporter(const dt::DataImportRequest& request) {
    if (!supportsDataType(request.datatype())) return nullptr;
    std::string text;
    dt::SystemTransferDataFile file;
    if (utils::readFileToString(request.datalocation(), text, MAX_SYSTEM_METADATA_FILE_BYTES) &&
        datastructures::jsonToMessage(text, &file, datastructures::UnknownFields::Ignore) &&
        file.systemdata().metadata().formatversion() == datastructures::SYSTEM_EXPORT_FORMAT_VERSION) {
        logging::logInformation() << "SystemDataImporterFactory: Detected system import format (formatVersion="
                                  << file.systemdata().metadata().formatversion() << ")";
        return std::make_unique<SystemImporter>(request, productInfo, dbInfoManagement, masterTarget, trailOn);
    }
    logging::logInformation() << "SystemDataImporterFactory: Unsupported system import format";
    return nullptr;
}

}  // namespace korvane::datatransfer
