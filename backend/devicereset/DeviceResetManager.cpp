/*
 * Turns a reset request into one filled-in response, forwarding it to the master service only when
 * type and user both pass. FactoryReset sets a status type on whichever branch it takes and
 * afterwards derives the success flag and error text from it, so a new branch has to set a status
 * type too.
 */
#include "devicereset/DeviceResetManager.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

namespace korvane::devicereset {

namespace dr = proto::korvane::ds::devicereset;

namespace {

// What a reply that did not hand the reset on says, for the user and the log.
const char* refusalText(dr::DeviceResetStatusType status) {
    switch (status) {
    case dr::kNotSupported: return "Only the factory reset can be carried out; this reset type is not supported.";
    case dr::kNoUserPermission: return "The user may not reset the device.";
    // Covers kUnknownError, which sendResetToMasterService sets when the client call fails, and
    // any status without a text of its own.
    default: return "The master service could not be reached or did not accept the reset request.";
    }
}

}  // namespace

DeviceResetManager::DeviceResetManager(PermissionCheck permits, std::string masterTarget)
    : permits(std::move(permits)), masterTarget(std::move(masterTarget)) {}

void DeviceResetManager::FactoryReset(const dr::DeviceResetRequest& request, dr::DeviceResetResponse* response) {
    // Held until the master service call returns, so a second reset waits for the whole round trip
    // of the first.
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
    auto* status = response->mutable_status();
    status->set_successfull(response->statustype() == dr::kNoError);
    // On kNoError the error field is left untouched, so has_error() stays false on a fresh
    // response.
    if (!status->successfull()) status->mutable_error()->set_text(refusalText(response->statustype()));
}

// Sets only the status type; the success flag and text are added by FactoryReset once this
// returns.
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
