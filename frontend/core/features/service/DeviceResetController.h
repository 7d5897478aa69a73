#pragma once

#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/services/BaseController.h"

#include <QString>

#include <memory>

class IDeviceResetServiceClient;
class UserMangementController;

// The service menu's device reset: the reset options for the view and the request to the
// backend, which hands it to the master service.
class DeviceResetController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(GenericListModel* resetOptions READ resetOptions CONSTANT)

public:
    // userManagement names the acting user of the request; without it the default user acts.
    DeviceResetController(QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                          std::shared_ptr<IDeviceResetServiceClient> deviceResetClient,
                          UserMangementController* userManagement = nullptr);
    ~DeviceResetController() override;

    GenericListModel* resetOptions() const { return optionsModel; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    // Sends the reset; true only when the backend reports success.
    Q_INVOKABLE bool performReset(QString id);

    void setUserManagement(UserMangementController* controller) { userManagement = controller; }

public slots:
    void onLanguageChanged() override;

private:
    GenericListModel* optionsModel = nullptr;
    IdValueList* optionList;
    std::shared_ptr<IDeviceResetServiceClient> deviceResetClient;
    UserMangementController* userManagement;
};
