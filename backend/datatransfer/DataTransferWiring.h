#pragma once

#include "constants/ScheduledExport.h"
#include "datatransfer/DataTransferManager.h"
#include "dbcore/DbCoreManager.h"
#include "dbcore/DbInfoManagementInterface.h"

#include <memory>

namespace korvane::datatransfer {

// The backend's manager with its scheduler (launch hour 2) and every factory in registration
// order, all sharing one product information of this device; its imports held to the approvals,
// its refused system imports told to refusals.
std::shared_ptr<DataTransferManager> makeDataTransferManager(
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler,
    std::shared_ptr<dbcore::DbCoreManager> coreManager,
    std::shared_ptr<dbcore::DbInfoManagementInterface> dbInfoManagement, DataTransferManager::PermissionCheck permits,
    ImportApprovalRule approvals, DataTransferManager::ImportRefusalLog refusals = nullptr);

constexpr int SCHEDULER_LAUNCH_HOUR = constants::SCHEDULED_EXPORT_LAUNCH_HOUR;

}  // namespace korvane::datatransfer
