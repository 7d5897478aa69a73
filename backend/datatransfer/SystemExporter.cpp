#include "datatransfer/SystemExporter.h"

#include "constants/TimeFormats.h"
#include "datastructures/DataTransferFiles.h"
#include "datastructures/ProtoJson.h"
#include "datatransfer/ExportFolder.h"
#include "datatransfer/StreamingFileHash.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"
#include "utils/FileCompressionUtil.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>


namespace korvane::datatransfer {

namespace {

const std::string SYSTEM_METADATA_PATTERN = metadataFileNamePattern(datastructures::SYSTEM_EXPORT_FILE_WORD);
const std::string SYSTEM_DATA_PATTERN = dataFileNamePattern(datastructures::SYSTEM_EXPORT_FILE_WORD);

// gzip of the dump into a temporary file created exclusively beside target, renamed to
// target once complete; nothing left behind on failure.
bool writeCompressedBeside(const QString& dump, const QString& target) {
    QTemporaryFile partial(target + ".partXXXXXX");
    if (!partial.open()) return false;
    partial.close();
    if (!utils::FileCompressionUtil::compressFile(dump, partial.fileName())) return false;
    if (!QFile::rename(partial.fileName(), target)) return false;
    partial.setAutoRemove(false);
    return true;
}

}  // namespace

SystemExporter::SystemExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                               std::shared_ptr<dbcore::DbCoreManager> coreManager,
                               std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                               std::shared_ptr<utils::DbUtils> dbUtils)
    : BaseExporter(request, std::move(productInfo)),
      coreManager(std::move(coreManager)),
      dbInfoManagement(std::move(dbInfoManagement)),
      dbUtils(std::move(dbUtils)) {}

// A dump left by a failed step is removed; a successful export has removed it already.
SystemExporter::~SystemExporter() {
    if (!tempDataFilePath.empty()) QFile::remove(QString::fromStdString(tempDataFilePath));
}

std::string SystemExporter::dataVersion() {
    try {
        return dbInfoManagement->getSchemaVersion().toString().toStdString();
    } catch (const std::exception& e) {
        logging::logError() << "SystemExporter::generateExportData: Error fetching metadata: " << e.what();
        return TlVersion(0, 0, 0).toString().toStdString();
    }
}

StatusType SystemExporter::generateExportData() {
    logging::logDebug() << "SystemExporter::generateExportData enter";
    if (!coreManager || !dbInfoManagement || !dbUtils) {
        logging::logError() << "SystemExporter::generateExportData: Required dependencies not injected";
        return common::kUnknownError;
    }
    const auto config = coreManager->getConfig();
    if (!config) {
        logging::logError() << "SystemExporter::generateExportData: Failed to get DB config";
        return common::kUnknownError;
    }
    tempDataFilePath = utils::DbUtils::getTempDumpFilePath().toStdString();
    if (!utils::DbUtils::preparePrivateDumpDirectory() ||
        !dbUtils->exportDatabaseToFile(QString::fromStdString(tempDataFilePath),
                                       QString::fromStdString(config->getDatabaseName()))) {
        logging::logWarning() << "SystemExporter::generateExportData: streaming DB export failed";
        return common::kUnknownError;
    }
    logging::logDebug() << "SystemExporter::generateExportData: DB exported to temp file:" << tempDataFilePath;

    dt::SystemTransferDataFile file;
    auto* meta = file.mutable_systemdata()->mutable_metadata();
    meta->set_datatype(datastructures::SYSTEM_EXPORT_DATA_TYPE);
    meta->set_dataversion(dataVersion());
    meta->set_createdtimestamp(utils::getCurrentTimeString(constants::TIMESTAMP_FORMAT));
    meta->set_formatversion(datastructures::SYSTEM_EXPORT_FORMAT_VERSION);
    meta->set_productid(getProductInfo()->getProductId());
    meta->set_productdeviceserial(getProductInfo()->getDeviceSerial());
    meta->set_productbrand(getProductInfo()->getBrand());

    const std::string digest = generateStreamingFileHash(tempDataFilePath, STREAMING_HASH_CHUNK_SIZE);
    const auto hash = digest.empty() ? std::nullopt : datastructures::metadataHash(file, digest);
    if (!hash) {
        logging::logError() << "SystemExporter::generateExportData: Failed to generate streaming file hash";
        return common::kUnknownError;
    }
    file.set_hash(*hash);
    getDataBuffer() = datastructures::messageToJson(file, datastructures::JsonForm::Readable).value_or("");
    logging::logDebug() << "SystemExporter::generateExportData: metadata generated, temp data file at:"
                        << tempDataFilePath;
    return common::kNoError;
}

StatusType SystemExporter::createExportDataFile() {
    const auto folder = createExportFolder(getRequest().datalocation());
    if (!folder) {
        logging::logError() << "SystemExporter::createExportDataFile: Error creating directory: "
                            << getRequest().datalocation() << "/" << datastructures::exportSubdirectory;
        return common::kNoFileLocaionAccess;
    }
    exportTimestamp = freeExportStamp(*folder, {SYSTEM_METADATA_PATTERN, SYSTEM_DATA_PATTERN});
    const QString metadataPath = QString::fromStdString(*folder + fileNameFromPattern(SYSTEM_METADATA_PATTERN, exportTimestamp));
    const QString dataPath = QString::fromStdString(*folder + fileNameFromPattern(SYSTEM_DATA_PATTERN, exportTimestamp));

    if (!writeCompressedBeside(QString::fromStdString(tempDataFilePath), dataPath)) {
        logging::logError() << "SystemExporter::createExportDataFile: Failed to write compressed data file, cleaned up metadata";
        return common::kUnknownError;
    }
    QSaveFile metadata(metadataPath);
    if (!metadata.open(QIODevice::WriteOnly)) {
        logging::logError() << "SystemExporter::createExportDataFile: Error creating metadata file: "
                            << metadataPath.toStdString();
        QFile::remove(dataPath);
        return common::kNoFileLocaionAccess;
    }
    metadata.write(getDataBuffer().data(), static_cast<qint64>(getDataBuffer().size()));
    if (!metadata.commit()) {
        logging::logError() << "SystemExporter::createExportDataFile: Failed to commit metadata file: "
                            << metadataPath.toStdString();
        QFile::remove(dataPath);
        return common::kNoFileLocaionAccess;
    }
    logging::logInformation() << "SystemExporter::createExportDataFile: Metadata file created: "
                              << metadataPath.toStdString();
    QFile::remove(QString::fromStdString(tempDataFilePath));
    tempDataFilePath.clear();
    logging::logInformation() << "SystemExporter::createExportDataFile: export complete - metadata + data files created";
    return common::kNoError;
}

SystemDataExporterFactory::SystemDataExporterFactory(std::shared_ptr<dbcore::DbCoreManager> coreManager,
                                                     std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                                                     std::shared_ptr<IProductInfo> productInfo)
    : coreManager(std::move(coreManager)),
      dbInfoManagement(std::move(dbInfoManagement)),
      productInfo(std::move(productInfo)) {}

std::unique_ptr<IDataExporter> SystemDataExporterFactory::createExporter(const dt::DataExportRequest& request) {
    if (!supportsDataType(request.datatype()) || !coreManager) return nullptr;
    auto configFactory = coreManager->getConfigFactory();
    auto providerFactory = coreManager->getProviderFactory();
    if (!configFactory || !providerFactory) return nullptr;
    return std::make_unique<SystemExporter>(request, productInfo, coreManager, dbInfoManagement,
                                            std::make_shared<utils::DbUtils>(configFactory, providerFactory));
}

}  // namespace korvane::datatransfer
