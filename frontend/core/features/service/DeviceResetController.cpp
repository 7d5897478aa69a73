/*
 * Offers the factory reset as a translated option and sends the chosen reset to the backend on
 * behalf of the acting user. The option list is built on a language change, not in the
 * constructor, so the model is null until the first one. The id placed in that list is the same
 * constant that the request checks, which ties the view's choice to the call.
 */
#include "frontend/core/features/service/DeviceResetController.h"

#include "constants/UserManagementDefaults.h"
#include "frontend/clients/DeviceResetServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

using korvane::logging::logDebug;
using korvane::logging::logWarning;

namespace {
const QString FACTORY_RESET_ID = QStringLiteral("FACTORY_RESET");
}

// The user management pointer is borrowed: it is not deleted here and has to stay valid while it
// is set. Null is allowed.
DeviceResetController::DeviceResetController(QObject* parent,
                                             std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                             std::shared_ptr<IDeviceResetServiceClient> deviceResetClient,
                                             UserMangementController* userManagement)
    : BaseController(QStringLiteral("DeviceResetController"), parent, std::move(auditTrailClient)),
      optionList(new IdValueList()),
      deviceResetClient(std::move(deviceResetClient)),
      userManagement(userManagement) {}

DeviceResetController::~DeviceResetController() {
    // Deleting the model here also takes it off this object's child list, so the QObject base does
    // not delete it a second time. The option list was created without a parent and is freed only
    // here.
    delete optionsModel;
    delete optionList;
}

bool DeviceResetController::fetchBackendData(bool) { return true; }

void DeviceResetController::onLanguageChanged() {
    // Without the clear, each language change would add the same option once more.
    optionList->clear();
    optionList->append(FACTORY_RESET_ID, tr("T_Device_reset", "Device reset") + QStringLiteral("$$") +
                                             tr("T_device_reset_to_factory_settings",
                                                "The device will reset to factory defaults"));
    GenericListModel* previous = optionsModel;
    // The new model is in place before the old one is deleted, so the member never points at a
    // freed model.
    optionsModel = new GenericListModel(optionList->list(), -1, this);
    delete previous;
}

bool DeviceResetController::performReset(QString id) {
    logDebug() << "DeviceResetController performReset for " << id.toStdString();
    if (id != FACTORY_RESET_ID) {
        logWarning() << "DeviceResetController Invalid request id " << id.toStdString();
        return false;
    }
    proto::korvane::ds::devicereset::DeviceResetRequest request;
    request.set_resettype(proto::korvane::ds::devicereset::kFactoryReset);
    // The backend checks the acting user while user management is on.
    const bool loggedIn = userManagement && !userManagement->currentUserUuid().isEmpty();
    // Id and name hang on the same test, so a real user's id is never sent with the default name
    // or the other way round.
    request.set_useruuid(loggedIn ? userManagement->currentUserUuid().toStdString() : korvane::constants::DEFAULT_USER_ID);
    request.set_username(loggedIn ? userManagement->currentUser().toStdString() : korvane::constants::DEFAULT_USER_NAME);
    proto::korvane::ds::devicereset::DeviceResetResponse response;
    if (!deviceResetClient) return false;
    deviceResetClient->FactoryReset(request, &response);
    return response.status().successfull();
}
