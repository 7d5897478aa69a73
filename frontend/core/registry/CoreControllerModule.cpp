#include "frontend/core/registry/CoreControllerModule.h"

#include "frontend/core/registry/CoreControllerRegistry.h"
#include "frontend/core/registry/CoreQmlTypes.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/MasterServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/clients/DeviceResetServiceClient.h"
#include "frontend/clients/NetworkServiceClient.h"
#include "frontend/clients/SystemServiceNotificationClient.h"
#include "logging/Logger.h"

#include <QtQml>

using korvane::logging::logInformation;

CoreControllerModule::CoreControllerModule(QObject* parent)
    : ControllerModuleInterface(parent), registry(CoreControllerRegistry::instance()) {}

CoreControllerModule* CoreControllerModule::registerModule(const QString& uri, int versionMajor, int versionMinor) {
    const QByteArray name = uri.toUtf8();
    logInformation() << "Registering " << name.constData() << " QML module version " << versionMajor << "." << versionMinor;
    qmlRegisterSingletonType<CoreControllerRegistry>(name.constData(), versionMajor, versionMinor, "CoreControllers",
                                                     [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                         QObject* registry = CoreControllerRegistry::instance();
                                                         QQmlEngine::setObjectOwnership(registry, QQmlEngine::CppOwnership);
                                                         return registry;
                                                     });
    korvane::frontend::core::registerCoreQmlTypes();
    logInformation() << name.constData() << " module registered successfully";
    return this;
}

void CoreControllerModule::createDefaultClients() {
    if (applicationSettingsClient) {
        logInformation() << "gRPC clients already created, skipping re-creation";
        return;
    }
    logInformation() << "Creating default gRPC client instances...";
    applicationSettingsClient = std::make_shared<korvane::clients::ApplicationSettingsServiceClient>();
    dateTimeClient = std::make_shared<DateTimeServiceClient>();
    networkClient = std::make_shared<NetworkServiceClient>();
    auditTrailClient = std::make_shared<AuditTrailManagementServiceClient>();
    userManagementClient = std::make_shared<korvane::gRPC::UsermanagementServiceClient>();
    systemServiceClient = std::make_shared<korvane::clients::SystemServiceClient>();
    systemNotificationClient = std::make_shared<SystemServiceNotificationClient>();
    dataTransferClient = std::make_shared<DataTransferServiceClient>();
    deviceResetClient = std::make_shared<DeviceResetServiceClient>();
    masterServiceClient = std::make_shared<korvane::clients::MasterServiceClient>();
    logInformation() << "gRPC clients created successfully";
}

std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> CoreControllerModule::applicationSettings() const {
    return applicationSettingsClient;
}
std::shared_ptr<IDateTimeServiceClient> CoreControllerModule::dateTime() const { return dateTimeClient; }
std::shared_ptr<INetworkServiceClient> CoreControllerModule::network() const { return networkClient; }
std::shared_ptr<IAuditTrailManagementServiceClient> CoreControllerModule::auditTrail() const { return auditTrailClient; }
std::shared_ptr<korvane::clients::IUsermanagementServiceClient> CoreControllerModule::userManagement() const {
    return userManagementClient;
}
std::shared_ptr<korvane::clients::ISystemServiceClient> CoreControllerModule::systemService() const {
    return systemServiceClient;
}
std::shared_ptr<ISystemServiceNotificationClient> CoreControllerModule::systemNotification() const {
    return systemNotificationClient;
}
std::shared_ptr<IDataTransferServiceClient> CoreControllerModule::dataTransfer() const { return dataTransferClient; }
std::shared_ptr<IDeviceResetServiceClient> CoreControllerModule::deviceReset() const { return deviceResetClient; }
std::shared_ptr<korvane::clients::IMasterServiceClient> CoreControllerModule::masterService() const {
    return masterServiceClient;
}

void CoreControllerModule::initializeControllers() {
    logInformation() << "Initializing core controllers in registry...";
    createDefaultClients();
    beforeInitializeControllers();
    registry->setUserManagement(m_userManagement);
    registry->setSystemEvent(m_systemEvent);
    registry->setAuditTrail(m_auditTrail);
    registry->setLanguage(m_language);
    registry->setDateTime(m_dateTime);
    registry->setService(m_service);
    registry->setDeviceReset(m_deviceReset);
    registry->setKeyboard(m_keyboard);
    registry->setDisplaySettings(m_displaySettings);
    registry->setSessionManager(m_sessionManager);
    registry->setNetworkAdapter(m_networkAdapter);
    registry->setDataTransfer(m_dataTransfer);
    registry->setUsbDrive(m_usbDrive);
    registry->setStoragePath(m_storagePath);
    registry->setTextEdit(m_textEdit);
    registry->setSelection(m_selection);
    registry->setKeyEmitter(m_keyEmitter);
    registry->setLocationPicker(m_locationPicker);
    registry->setProductManual(m_productManual);
    registry->setServiceSupportInfo(m_serviceSupportInfo);
    registry->setPrintHeaderImport(m_printHeaderImport);
    registry->setOtpController(m_otpController);
    registry->setApproveCriticalOperation(m_approveCriticalOperation);
    registry->setShortcuts(m_shortcuts);
    registry->validateControllers();
    afterInitializeControllers();
    logInformation() << "Core controllers initialized successfully";
}

CoreControllerModule& CoreControllerModule::setUserManagement(QObject* controller) {
    m_userManagement = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setSystemEvent(QObject* controller) {
    m_systemEvent = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setAuditTrail(QObject* controller) {
    m_auditTrail = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setLanguage(QObject* controller) {
    m_language = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setDateTime(QObject* controller) {
    m_dateTime = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setService(QObject* controller) {
    m_service = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setDeviceReset(QObject* controller) {
    m_deviceReset = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setKeyboard(QObject* controller) {
    m_keyboard = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setDisplaySettings(QObject* controller) {
    m_displaySettings = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setSessionManager(QObject* controller) {
    m_sessionManager = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setNetworkAdapter(QObject* controller) {
    m_networkAdapter = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setDataTransfer(QObject* controller) {
    m_dataTransfer = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setUsbDrive(QObject* controller) {
    m_usbDrive = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setStoragePath(QObject* controller) {
    m_storagePath = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setTextEdit(QObject* controller) {
    m_textEdit = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setSelection(QObject* controller) {
    m_selection = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setKeyEmitter(QObject* controller) {
    m_keyEmitter = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setLocationPicker(QObject* controller) {
    m_locationPicker = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setProductManual(QObject* controller) {
    m_productManual = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setServiceSupportInfo(QObject* controller) {
    m_serviceSupportInfo = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setPrintHeaderImport(QObject* controller) {
    m_printHeaderImport = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setOtpController(QObject* controller) {
    m_otpController = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setApproveCriticalOperation(QObject* controller) {
    m_approveCriticalOperation = controller;
    return *this;
}

CoreControllerModule& CoreControllerModule::setShortcuts(QObject* controller) {
    m_shortcuts = controller;
    return *this;
}
