#include "controllers/MasterServiceControllerRegistry.h"

#include "controllers/DeviceResetController.h"
#include "controllers/MasterServiceController.h"
#include "controllers/ServiceNotificationController.h"
#include "controllers/SystemImportController.h"
#include "logging/Logger.h"

#include <string>

namespace {
template <typename T>
bool assign(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

void validateOne(const std::string& name, const void* controller) {
    if (controller) {
        korvane::logging::logInformation() << "  [OK] " << name << ":" << controller;
    } else {
        korvane::logging::logWarning() << "  [MISSING] " << name;
    }
}
}  // namespace

MasterServiceControllerRegistry::MasterServiceControllerRegistry() {
    qRegisterMetaType<korvane::MasterServiceController*>("korvane::MasterServiceController*");
    qRegisterMetaType<korvane::DeviceResetController*>("korvane::DeviceResetController*");
    qRegisterMetaType<korvane::SystemImportController*>("korvane::SystemImportController*");
    qRegisterMetaType<korvane::ServiceNotificationController*>("korvane::ServiceNotificationController*");
}

MasterServiceControllerRegistry* MasterServiceControllerRegistry::instance() {
    static MasterServiceControllerRegistry* registry = new MasterServiceControllerRegistry();
    return registry;
}

void MasterServiceControllerRegistry::setMasterService(korvane::MasterServiceController* controller) {
    if (assign(master, controller)) emit masterServiceChanged();
}

void MasterServiceControllerRegistry::setDeviceReset(korvane::DeviceResetController* controller) {
    if (assign(reset, controller)) emit deviceResetChanged();
}

void MasterServiceControllerRegistry::setSystemImport(korvane::SystemImportController* controller) {
    if (assign(import, controller)) emit systemImportChanged();
}

void MasterServiceControllerRegistry::setServiceNotification(korvane::ServiceNotificationController* controller) {
    if (assign(notification, controller)) emit serviceNotificationChanged();
}

void MasterServiceControllerRegistry::setWindowVisibility(int value) {
    if (assign(visibility, value)) emit windowVisibilityChanged();
}

void MasterServiceControllerRegistry::validateControllers() {
    korvane::logging::logInformation() << "=== Master Service Controller Registry Validation ===";
    validateOne("masterService", master);
    validateOne("deviceReset", reset);
    validateOne("systemImport", import);
    validateOne("serviceNotification", notification);
    korvane::logging::logInformation() << std::string(53, '=');
}
