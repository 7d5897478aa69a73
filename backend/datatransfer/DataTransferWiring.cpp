/*
 * Builds the backend's DataTransferManager and hands it all it needs before returning it: the
 * checks, the import approvals, the refusal log and then the factories. The manager uses the first
 * importer or exporter that a factory yields, so the order in which the factories are added is
 * part of the behaviour.
 */
#include "datatransfer/DataTransferWiring.h"

#include "datastructures/DataTransferFiles.h"
#include "datatransfer/BufferExporter.h"
#include "datatransfer/BufferImporter.h"
#include "datatransfer/LogExporter.h"
#include "datatransfer/SystemExporter.h"
#include "datatransfer/SystemImporter.h"
#include "datatransfer/TessaroSystemLegacyImporter.h"
#include "systeminfo/SystemInfoFactory.h"
#include "utils/StorageRoots.h"

namespace korvane::datatransfer {

std::shared_ptr<DataTransferManager> makeDataTransferManager(
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler,
    std::shared_ptr<dbcore::DbCoreManager> coreManager,
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement, DataTransferManager::PermissionCheck permits,
    ImportApprovalRule approvals, DataTransferManager::ImportRefusalLog refusals) {
    auto manager = std::make_shared<DataTransferManager>(
        std::move(scheduler), std::move(permits),
        [](const std::string& location) { return utils::canonicalStorageLocation(location); });
    // Copied before approvals is moved away on the next line, after which its members can no
    // longer be relied on. The system importer factory gets this same predicate.
    const std::function<bool()> trailOn = approvals.needed;
    manager->requireApprovals(std::move(approvals));
    manager->logImportRefusals(std::move(refusals));
    std::shared_ptr<IProductInfo> product = std::make_shared<ProductInfo>(
        datastructures::EXPORT_PRODUCT_ID, datastructures::EXPORT_PRODUCT_NAME,
        std::shared_ptr<systeminfo::ISystemInfo>(systeminfo::SystemInfoFactory().create()));
    manager->addExporterFactory(std::make_shared<SystemDataExporterFactory>(coreManager, dbInfoManagement, product));
    manager->addImporterFactory(std::make_shared<SystemDataImporterFactory>(
        coreManager, dbInfoManagement, product, utils::grpc::masterServiceTarget(), trailOn));
    // Added after the system importer's factory, which thus gets the first chance at a request.
    manager->addImporterFactory(std::make_shared<TessaroSystemLegacyDataImporterFactory>(product));
    manager->addBufferFactories(std::make_shared<BufferDataExporterFactory>(product),
                                std::make_shared<BufferDataImporterFactory>(product));
    manager->addExporterFactory(std::make_shared<LogDataExporterFactory>(product));
    return manager;
}

}  // namespace korvane::datatransfer
