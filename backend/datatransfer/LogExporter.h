#pragma once

#include "utils/Platform.h"

#include "datatransfer/BaseExporter.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace korvane::datatransfer {

// The services' log files ("korvane-*.log", rotated ones too) of the log directories, flat
// in one bzip2-compressed tar archive, copied as "Log_Data_<stamp>" into the export folder.
class LogExporter : public BaseExporter {
public:
    LogExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                std::vector<std::string> logDirectories);

    StatusType generateExportData() override;
    StatusType createExportDataFile() override;

    // The log files directly in the directory, in its own order.
    static std::vector<std::string> collectLogFiles(const std::string& directory);

private:
    StatusType stageLogFiles(const std::vector<std::vector<std::string>>& lists);
    StatusType createArchive();

    std::vector<std::string> logDirectories;
    QTemporaryDir staging;
    QTemporaryDir archiveDirectory;
    std::string archivePath;
};

class LogDataExporterFactory : public IDataExporterFactory {
public:
    // The home directory, the log directory and the debug-log directory of this machine, each
    // once.
    static std::vector<std::string> defaultLogDirectories();
    static std::vector<std::string> defaultLogDirectories(const utils::Platform& platform,
                                                          const QString& debugLogDirectory);

    explicit LogDataExporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                    std::vector<std::string> logDirectories = defaultLogDirectories());
    std::unique_ptr<IDataExporter> createExporter(const dt::DataExportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kLog; }

private:
    std::shared_ptr<IProductInfo> productInfo;
    std::vector<std::string> logDirectories;
};

}  // namespace korvane::datatransfer
