#pragma once

#include "datatransfer/BaseExporter.h"
#include "dbcore/DbCoreManager.h"
#include "dbcore/DbInfoManagementInterface.h"
#include "dbutils/DbUtils.h"

namespace korvane::datatransfer {

// The whole database as two files of one stamp: the gzip-compressed dump (".data") and the
// metadata sealed by the two-level hash (".json"). Either both are written or neither is.
class SystemExporter : public BaseExporter {
public:
    SystemExporter(const dt::DataExportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                   std::shared_ptr<dbcore::DbCoreManager> coreManager,
                   std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                   std::shared_ptr<utils::DbUtils> dbUtils);
    ~SystemExporter() override;

    StatusType generateExportData() override;
    StatusType createExportDataFile() override;

private:
    std::string dataVersion();

    std::shared_ptr<dbcore::DbCoreManager> coreManager;
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement;
    std::shared_ptr<utils::DbUtils> dbUtils;
    std::string tempDataFilePath;
    std::string exportTimestamp;
};

class SystemDataExporterFactory : public IDataExporterFactory {
public:
    SystemDataExporterFactory(std::shared_ptr<dbcore::DbCoreManager> coreManager,
                              std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                              std::shared_ptr<IProductInfo> productInfo);
    std::unique_ptr<IDataExporter> createExporter(const dt::DataExportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kSystem; }

private:
    std::shared_ptr<dbcore::DbCoreManager> coreManager;
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement;
    std::shared_ptr<IProductInfo> productInfo;
};

}  // namespace korvane::datatransfer
