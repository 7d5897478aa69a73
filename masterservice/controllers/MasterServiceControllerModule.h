#pragma once

#include "frontend/core/registry/ControllerModuleInterface.h"

class MasterServiceControllerRegistry;

namespace korvane {
class MasterServiceController;
class DeviceResetController;
class SystemImportController;
class ServiceNotificationController;
}  // namespace korvane

// Registers the "MasterServiceControllers" singleton and fills it before the QML engine starts.
class MasterServiceControllerModule : public ControllerModuleInterface<MasterServiceControllerModule> {
public:
    explicit MasterServiceControllerModule(QObject* parent = nullptr);

    MasterServiceControllerModule* registerModule(const QString& uri, int versionMajor, int versionMinor) override;
    void initializeControllers() override;

    MasterServiceControllerModule* setMasterServiceController(korvane::MasterServiceController* controller);
    MasterServiceControllerModule* setDeviceResetController(korvane::DeviceResetController* controller);
    MasterServiceControllerModule* setSystemImportController(korvane::SystemImportController* controller);
    MasterServiceControllerModule* setServiceNotificationController(korvane::ServiceNotificationController* controller);
    MasterServiceControllerModule* setWindowVisibility(int visibility);

private:
    MasterServiceControllerRegistry* registry;
    korvane::MasterServiceController* masterService = nullptr;
    korvane::DeviceResetController* deviceReset = nullptr;
    korvane::SystemImportController* systemImport = nullptr;
    korvane::ServiceNotificationController* serviceNotification = nullptr;
    int windowVisibility = -1;  // -1 keeps the registry's value
};
