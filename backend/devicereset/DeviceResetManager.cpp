#include "devicereset/DeviceResetManager.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

namespace korvane::devicereset {

namespace dr = proto::korvane::ds::devicereset;

DeviceResetManager::DeviceResetManager(PermissionCheck permits, std::string masterTarget)
    : permits(std::move(permits)), masterTarget(std::move(masterTarget)) {}

void DeviceResetManager::FactoryReset(const dr::DeviceResetRequest& request, dr::DeviceResetResponse* response) {
    std::lock_guard<std::mutex> lock(mutex);
    if (request.resettype() != dr::kFactoryReset) {
        logging::logWarning() << "DeviceResetManager::FactoryReset called with unsupported reset type";
        response->set_statustype(dr::kNotSupported);
    } else if (!permits(request.useruuid(), constants::PERMISSION_SERVICE_RESET_NAME)) {
        logging::logWarning() << "DeviceResetManager::FactoryReset refused: no permission";
        response->set_statustype(dr::kNoUserPermission);
    } else {
        sendResetToMasterService(response, request);
    }
    response->mutable_status()->set_successfull(response->statustype() == dr::kNoError);
}

void DeviceResetManager::sendResetToMasterService(dr::DeviceResetResponse* response,
                                                  const dr::DeviceResetRequest& request) {
    if (clients::MasterServiceClient(masterTarget).ResetDevice(request)) {
        logging::logInformation() << "DeviceResetManager::FactoryReset request sent to Master Service";
        response->set_statustype(dr::kNoError);
    } else {
        logging::logWarning() << "Failed to send FactoryReset request sent to Master Service";
        response->set_statustype(dr::kUnknownError);
    }
}

}  // namespace korvane::devicereset
