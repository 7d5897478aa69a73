#pragma once

#include "clients/MasterServiceClient.h"
#include "datatransfer/BaseImporter.h"
#include "dbcore/DbCoreManager.h"
#include "dbcore/DbInfoManagementInterface.h"

#include <functional>

namespace korvane::datatransfer {

// A system export of the current format: checks format, product, data version and the
// two-level hash, leaves the dump at the fixed dump path and hands the restore to the master
// service (kNoError means the master service accepted it). A dump whose user management was off is
// refused before the master service hears of it while the live audit trail is on (trailOn), and
// whatever the live trail is when the dump's own trail was on.
class SystemImporter : public BaseImporter {
public:
    SystemImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                   std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement, std::string masterTarget,
                   std::function<bool()> trailOn = nullptr);

    StatusType validateImportFile() override;
    StatusType verifyDataIntegrity() override;
    StatusType performImport() override;
    std::string failureReason() const override { return refusal; }

private:
    StatusType checkDataVersion();
    StatusType checkUserManagement();

    std::function<bool()> trailOn;
    std::string refusal;

    dt::SystemTransferDataFile transferFile;
    std::string companionFilePath;
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement;
    std::string masterTarget;
};

// Yields an importer only for a readable metadata file of format version 1, so that other
// files go on to the next factory.
class SystemDataImporterFactory : public IDataImporterFactory {
public:
    SystemDataImporterFactory(std::shared_ptr<dbcore::DbCoreManager> coreManager,
                              std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement,
                              std::shared_ptr<IProductInfo> productInfo,
                              std::string masterTarget = utils::grpc::masterServiceTarget(),
                              std::function<bool()> trailOn = nullptr);
    std::unique_ptr<IDataImporter> createImporter(const dt::DataImportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kSystem; }

private:
    std::shared_ptr<dbcore::DbCoreManager> coreManager;
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement;
    std::shared_ptr<IProductInfo> productInfo;
    std::string masterTarget;
    std::function<bool()> trailOn;
};

}  // namespace korvane::datatransfer
