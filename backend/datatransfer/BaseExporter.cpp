#include "datatransfer/BaseExporter.h"

#include "datastructures/DataTransferFiles.h"
#include "datatransfer/ExportFolder.h"
#include "logging/Logger.h"
#include "utils/FileCompressionUtil.h"
#include "utils/StorageRoots.h"

#include <QFile>
#include <QSaveFile>


namespace korvane::datatransfer {

namespace {

constexpr qint64 COPY_CHUNK_SIZE = 65536;

// The export folder and the target named by the pattern with a stamp no file holds yet;
// folderError starts the line logged when the folder cannot be created.
std::optional<std::string> exportTarget(const std::string& location, const std::string& pattern,
                                        const char* folderError) {
    const auto folder = createExportFolder(location);
    if (!folder) {
        logging::logError() << folderError << location << "/"
                            << datastructures::exportSubdirectory;
        return std::nullopt;
    }
    const std::string stamp = freeExportStamp(*folder, {pattern});
    return *folder + fileNameFromPattern(pattern, stamp);
}

}  // namespace

BaseExporter::BaseExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo)
    : request(request), productInfo(std::move(productInfo)) {}

StatusType BaseExporter::exportData() {
    try {
        if (request.useruuid().empty()) return common::kNoUserPermission;
        if (request.datalocation().empty()) {
            logging::logError() << "BaseExporter: Data Location path is empty";
            return common::kNoFileLocaionAccess;
        }
        if (!utils::storageLocationAvailable(request.datalocation())) {
            logging::logError() << "BaseExporter: Data Location path does not exist or permission error.";
            return common::kNoFileLocaionAccess;
        }
        StatusType status = validateRequest();
        if (status == common::kNoError) status = generateExportData();
        if (status == common::kNoError) status = createExportDataFile();
        return status;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in Buffer export. " << e.what();
        return common::kUnknownError;
    }
}

StatusType BaseExporter::createExportDataFile(const std::string& pattern) {
    const auto target = exportTarget(request.datalocation(), pattern,
                                     "createExportDataFile: Error creating directory: ");
    if (!target) return common::kNoFileLocaionAccess;
    QSaveFile file(QString::fromStdString(*target));
    if (!file.open(QIODevice::WriteOnly)) {
        logging::logError() << "createExportDataFile: Error creating file: " << *target;
        return common::kNoFileLocaionAccess;
    }
    file.write(dataBuffer.data(), static_cast<qint64>(dataBuffer.size()));
    if (!file.commit()) {
        logging::logError() << "createExportDataFile: Failed to commit QSaveFile: " << *target;
        return common::kNoFileLocaionAccess;
    }
    logging::logInformation() << "createExportDataFile: File created: " << *target;
    return common::kNoError;
}

StatusType BaseExporter::writeBinaryExportFile(const std::string& pattern, const std::string& sourcePath) {
    const auto target = exportTarget(request.datalocation(), pattern,
                                     "writeBinaryExportFile: Error creating directory: ");
    if (!target) return common::kNoFileLocaionAccess;
    QFile source(QString::fromStdString(sourcePath));
    if (!source.open(QIODevice::ReadOnly)) {
        logging::logError() << "writeBinaryExportFile: Cannot read source file: " << sourcePath;
        return common::kUnknownError;
    }
    QSaveFile file(QString::fromStdString(*target));
    if (!file.open(QIODevice::WriteOnly)) {
        logging::logError() << "writeBinaryExportFile: Error creating file: " << *target;
        return common::kNoFileLocaionAccess;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(COPY_CHUNK_SIZE);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size()) {
            logging::logError() << "writeBinaryExportFile: Write error";
            file.cancelWriting();
            return common::kNoFileLocaionAccess;
        }
    }
    if (!file.commit()) {
        logging::logError() << "writeBinaryExportFile: Failed to commit QSaveFile: " << *target;
        return common::kNoFileLocaionAccess;
    }
    logging::logInformation() << "writeBinaryExportFile: File created: " << *target;
    return common::kNoError;
}

StatusType BaseExporter::writeCompressedExportFile(const std::string& pattern, const std::string& sourcePath) {
    const auto target = exportTarget(request.datalocation(), pattern,
                                     "writeCompressedExportFile: Error creating directory: ");
    if (!target) return common::kNoFileLocaionAccess;
    if (!utils::FileCompressionUtil::compressFile(QString::fromStdString(sourcePath), QString::fromStdString(*target))) {
        logging::logError() << "writeCompressedExportFile: Failed to compress file:" << sourcePath << "to:" << *target;
        QFile::remove(QString::fromStdString(*target));
        return common::kUnknownError;
    }
    logging::logInformation() << "writeCompressedExportFile: Compressed file created: " << *target;
    return common::kNoError;
}

}  // namespace korvane::datatransfer
