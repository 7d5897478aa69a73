#pragma once

#include "clients/MasterServiceClient.h"
#include "datatransfer/BaseImporter.h"
#include "korvane_datastructures_system_datatransfer_legacy.pb.h"

namespace korvane::datatransfer {

// A system export of the older single-file format: the dump in Base64 inside the JSON,
// sealed by the message hash. The decoded dump goes to the fixed dump path and the restore to
// the master service.
class TessaroSystemLegacyImporter : public BaseImporter {
public:
    TessaroSystemLegacyImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo,
                                std::string masterTarget);

    StatusType validateImportFile() override;
    StatusType verifyDataIntegrity() override;
    StatusType performImport() override;

private:
    dt::SystemTransferDataFileLegacy file;
    std::string masterTarget;
};

// Takes a system file that parses as the older format and states format version 0 or none.
class TessaroSystemLegacyDataImporterFactory : public IDataImporterFactory {
public:
    explicit TessaroSystemLegacyDataImporterFactory(std::shared_ptr<IProductInfo> productInfo,
                                                    std::string masterTarget = utils::grpc::masterServiceTarget());
    std::unique_ptr<IDataImporter> createImporter(const dt::DataImportRequest& request) override;
    bool supportsDataType(common::DataType type) const override { return type == common::kSystem; }

private:
    std::shared_ptr<IProductInfo> productInfo;
    std::string masterTarget;
};

namespace TessaroSystemLegacyFileUtil {
// Writes the decoded bytes of the Base64 text (characters outside the alphabet skipped) to
// the target; false, logged, when nothing decodes or the file cannot be written.
bool createFileFromBase64(const std::string& base64, const std::string& targetPath);
}  // namespace TessaroSystemLegacyFileUtil

}  // namespace korvane::datatransfer
