#include "controllers/MasterServiceControllerModule.h"

#include "controllers/MasterServiceControllerRegistry.h"
#include "logging/Logger.h"

#include <QQmlEngine>

using korvane::logging::logInformation;

MasterServiceControllerModule::MasterServiceControllerModule(QObject* parent)
    : ControllerModuleInterface(parent), registry(MasterServiceControllerRegistry::instance()) {}

MasterServiceControllerModule* MasterServiceControllerModule::registerModule(const QString& uri, int versionMajor,
                                                                             int versionMinor) {
    logInformation() << "Registering " << uri.toStdString() << " QML module version " << versionMajor << "."
                     << versionMinor;
    const QByteArray name = uri.toUtf8();
    qmlRegisterSingletonType<MasterServiceControllerRegistry>(
        name.constData(), versionMajor, versionMinor, "MasterServiceControllers", [](QQmlEngine*, QJSEngine*) {
            QObject* registry = MasterServiceControllerRegistry::instance();
            QQmlEngine::setObjectOwnership(registry, QQmlEngine::CppOwnership);
            return registry;
        });
    logInformation() << uri.toStdString() << " module registered successfully";
    return this;
}

void MasterServiceControllerModule::initializeControllers() {
    logInformation() << "Initializing master service controllers in registry...";
    onBeforeInitialize();
    registry->setMasterService(masterService);
    registry->setDeviceReset(deviceReset);
    registry->setSystemImport(systemImport);
    registry->setServiceNotification(serviceNotification);
    if (windowVisibility >= 0) {
        registry->setWindowVisibility(windowVisibility);
    }
    registry->validateControllers();
    onAfterInitialize();
    logInformation() << "Master service controllers initialized successfully";
}

MasterServiceControllerModule* MasterServiceControllerModule::setMasterServiceController(
    korvane::MasterServiceController* controller) {
    masterService = controller;
    return this;
}

MasterServiceControllerModule* MasterServiceControllerModule::setDeviceResetController(
    korvane::DeviceResetController* controller) {
    deviceReset = controller;
    return this;
}

MasterServiceControllerModule* MasterServiceControllerModule::setSystemImportController(
    korvane::SystemImportController* controller) {
    systemImport = controller;
    return this;
}

MasterServiceControllerModule* MasterServiceControllerModule::setServiceNotificationController(
    korvane::ServiceNotificationController* controller) {
    serviceNotification = controller;
    return this;
}

MasterServiceControllerModule* MasterServiceControllerModule::setWindowVisibility(int visibility) {
    windowVisibility = visibility;
    return this;
}
