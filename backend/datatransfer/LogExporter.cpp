#include "datatransfer/LogExporter.h"

#include "datastructures/DataTransferFiles.h"
#include "datatransfer/ExportFolder.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>


namespace korvane::datatransfer {

namespace {

constexpr int TAR_TIMEOUT_MS = 120000;
const char* const HOME_ON_TARGET = "/home/instrument/";
const QStringList LOG_FILE_PATTERNS{"korvane-*.log", "korvane-*.log.*"};
const std::string LOG_EXPORT_PATTERN = exportFileNamePattern(datastructures::LOG_EXPORT_FILE_WORD);

// Links are left out: a link in a log directory would bring a file from elsewhere.
QStringList regularFileNames(const QDir& directory, const QStringList& patterns = {}) {
    return directory.entryList(patterns, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
}

// tar's standard error up to its first zero byte.
std::string tarMessage(const QByteArray& standardError) {
    const int end = standardError.indexOf('\0');
    return (end < 0 ? standardError : standardError.left(end)).toStdString();
}

}  // namespace

LogExporter::LogExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                         std::vector<std::string> logDirectories)
    : BaseExporter(request, std::move(productInfo)), logDirectories(std::move(logDirectories)) {}

std::vector<std::string> LogExporter::collectLogFiles(const std::string& directory) {
    QDir dir(QString::fromStdString(directory));
    if (!dir.exists()) {
        logging::logWarning() << "LogExporter::collectLogFiles: Directory does not exist: " << directory;
        return {};
    }
    std::vector<std::string> files;
    for (const QString& name : regularFileNames(dir, LOG_FILE_PATTERNS))
        files.push_back(dir.filePath(name).toStdString());
    return files;
}

StatusType LogExporter::generateExportData() {
    logging::logDebug() << "LogExporter::generateExportData enter";
    std::vector<std::vector<std::string>> lists;
    bool anyFile = false;
    for (const auto& directory : logDirectories) {
        lists.push_back(collectLogFiles(directory));
        anyFile = anyFile || !lists.back().empty();
    }
    if (!anyFile) {
        logging::logWarning() << "LogExporter::generateExportData: No log files found";
        return common::kInvalidRequest;
    }
    const StatusType staged = stageLogFiles(lists);
    if (staged != common::kNoError) return staged;
    const StatusType archived = createArchive();
    staging.remove();
    return archived;
}

StatusType LogExporter::stageLogFiles(const std::vector<std::vector<std::string>>& lists) {
    if (!staging.isValid()) {
        logging::logError() << "LogExporter::stageLogFiles: Cannot create staging dir: "
                            << staging.errorString().toStdString();
        return common::kUnknownError;
    }
    const QDir target(staging.path());
    for (const auto& list : lists)
        for (const auto& file : list)
            QFile::copy(QString::fromStdString(file), target.filePath(QFileInfo(QString::fromStdString(file)).fileName()));
    return common::kNoError;
}

StatusType LogExporter::createArchive() {
    const QStringList names = regularFileNames(QDir(staging.path()));
    if (names.isEmpty()) {
        logging::logError() << "LogExporter::createArchive: No files in staging directory";
        return common::kUnknownError;
    }
    if (!archiveDirectory.isValid()) {
        logging::logError() << "LogExporter::createArchive: tar process timed out or failed";
        return common::kUnknownError;
    }
    const QString archive = QDir(archiveDirectory.path())
                                .filePath("korvane-log-export-" + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                          ".tar.bz2");
    archivePath = archive.toStdString();
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_TAR));
    request.arguments = QStringList{"-cjf", archive, "-C", staging.path()} + names;
    request.finishTimeoutMs = TAR_TIMEOUT_MS;
    const utils::ProcessOutcome outcome = utils::runProcess(request);
    if (outcome.state != utils::ProcessOutcome::State::Exited) {
        logging::logError() << "LogExporter::createArchive: tar process timed out or failed";
        QFile::remove(archive);
        return common::kUnknownError;
    }
    if (outcome.exitCode != 0) {
        logging::logError() << "LogExporter::createArchive: tar failed with exit code " << outcome.exitCode << ": "
                            << tarMessage(outcome.standardError);
        QFile::remove(archive);
        return common::kUnknownError;
    }
    if (!QFileInfo::exists(archive)) {
        logging::logError() << "LogExporter::createArchive: Archive file was not created";
        return common::kUnknownError;
    }
    logging::logInformation() << "LogExporter::createArchive: Archive created at " << archivePath;
    return common::kNoError;
}

StatusType LogExporter::createExportDataFile() {
    logging::logDebug() << "LogExporter::createExportDataFile enter";
    const StatusType status = writeBinaryExportFile(LOG_EXPORT_PATTERN, archivePath);
    QFile::remove(QString::fromStdString(archivePath));
    return status;
}

std::vector<std::string> LogDataExporterFactory::defaultLogDirectories() {
    return defaultLogDirectories(utils::Platform::current(), AppPaths::getDebugLogDirectory());
}

std::vector<std::string> LogDataExporterFactory::defaultLogDirectories(const utils::Platform& platform,
                                                                      const QString& debugLogDirectory) {
    const QString home = platform.targetHardware ? platform.rooted(HOME_ON_TARGET) : platform.homeDirectory;
    std::vector<std::string> directories;
    for (const QString& directory : {home, AppPaths::getLogDirectory(platform), debugLogDirectory}) {
        const bool seen = std::any_of(directories.begin(), directories.end(), [&](const std::string& d) {
            return QDir(QString::fromStdString(d)) == QDir(directory);
        });
        if (!seen) directories.push_back(directory.toStdString());
    }
    return directories;
}

LogDataExporterFactory::LogDataExporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                               std::vector<std::string> logDirectories)
    : productInfo(std::move(productInfo)), logDirectories(std::move(logDirectories)) {}

std::unique_ptr<IDataExporter> LogDataExporterFactory::createExporter(const dt::DataExportRequest& request) {
    if (!supportsDataType(request.datatype())) return nullptr;
    return std::make_unique<LogExporter>(request, productInfo, logDirectories);
}

}  // namespace korvane::datatransfer
