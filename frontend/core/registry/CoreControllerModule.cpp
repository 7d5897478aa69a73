/*
 * Brings up the core controllers for QML: it publishes the registry as a singleton, creates the
 * service clients and moves the controllers into the registry. Controllers arrive through chained
 * setters that only stage them; initializeControllers() then applies the staged set. The client
 * accessors return null until createDefaultClients() has run, so code that builds controllers from
 * these clients has to call it first. initializeControllers() calls it too, which does no harm
 * because existing clients are kept.
 */
#include "frontend/core/registry/CoreControllerModule.h"

#include "frontend/core/registry/CoreControllerRegistry.h"
#include "frontend/core/registry/CoreQmlTypes.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/MasterServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/AuditTrailOutbox.h"
#include "utils/AppPaths.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/clients/DeviceResetServiceClient.h"
#include "frontend/clients/NetworkServiceClient.h"
#include "frontend/clients/SystemServiceNotificationClient.h"
#include "logging/Logger.h"

#include <QtQml>

using korvane::logging::logInformation;

// The registry is the process-wide singleton and is not owned here. The list holds the registry
// setters this module serves, and each chained setter below passes one of the same member pointers
// to stage(). A controller added to the module therefore needs its entry here as well as its own
// setter.
CoreControllerModule::CoreControllerModule(QObject* parent)
    : ControllerModuleInterface(parent), registry(CoreControllerRegistry::instance()),
      staged{
              &CoreControllerRegistry::setUserManagement,
              &CoreControllerRegistry::setSystemEvent,
              &CoreControllerRegistry::setAuditTrail,
              &CoreControllerRegistry::setLanguage,
              &CoreControllerRegistry::setDateTime,
              &CoreControllerRegistry::setService,
              &CoreControllerRegistry::setDeviceReset,
              &CoreControllerRegistry::setKeyboard,
              &CoreControllerRegistry::setDisplaySettings,
              &CoreControllerRegistry::setSessionManager,
              &CoreControllerRegistry::setNetworkAdapter,
              &CoreControllerRegistry::setDataTransfer,
              &CoreControllerRegistry::setUsbDrive,
              &CoreControllerRegistry::setStoragePath,
              &CoreControllerRegistry::setTextEdit,
              &CoreControllerRegistry::setSelection,
              &CoreControllerRegistry::setKeyEmitter,
              &CoreControllerRegistry::setLocationPicker,
              &CoreControllerRegistry::setProductManual,
              &CoreControllerRegistry::setServiceSupportInfo,
              &CoreControllerRegistry::setPrintHeaderImport,
              &CoreControllerRegistry::setOtpController,
              &CoreControllerRegistry::setApproveCriticalOperation,
              &CoreControllerRegistry::setShortcuts} {}

CoreControllerModule* CoreControllerModule::registerModule(const QString& uri, int versionMajor, int versionMinor) {
    // Keeps the UTF-8 text alive for all the constData() calls below; a pointer into a temporary
    // would dangle after its statement.
    const QByteArray name = uri.toUtf8();
    logInformation() << "Registering " << name.constData() << " QML module version " << versionMajor << "." << versionMinor;
    qmlRegisterSingletonType<CoreControllerRegistry>(name.constData(), versionMajor, versionMinor, "CoreControllers",
                                                     [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                         // Called by the engine when QML first uses the
                                                         // singleton. It returns the very object this module
                                                         // fills, so it does not matter whether the
                                                         // controllers are applied before or after that
                                                         // moment: the change signals bring late ones to the
                                                         // bindings.
                                                         QObject* registry = CoreControllerRegistry::instance();
                                                         // An engine takes ownership of the object a
                                                         // singleton callback returns. The registry must
                                                         // outlive the engine, as C++ code keeps pointers to
                                                         // it, so ownership is set back to C++.
                                                         QQmlEngine::setObjectOwnership(registry, QQmlEngine::CppOwnership);
                                                         return registry;
                                                     });
    // The kit's types are registered by a call that receives neither the uri nor the version given
    // to this method.
    korvane::frontend::core::registerCoreQmlTypes();
    logInformation() << name.constData() << " module registered successfully";
    // Returned so that the caller can go on with the chained setters.
    return this;
}

void CoreControllerModule::createDefaultClients() {
    // The settings client is created first and stands for the whole set: once it is there, none of
    // the others is checked. Replacing clients on a second call would leave earlier controllers on
    // the old ones, while the accessors returned the new ones.
    if (applicationSettingsClient) {
        logInformation() << "gRPC clients already created, skipping re-creation";
        return;
    }
    logInformation() << "Creating default gRPC client instances...";
    applicationSettingsClient = std::make_shared<korvane::clients::ApplicationSettingsServiceClient>();
    dateTimeClient = std::make_shared<DateTimeServiceClient>();
    networkClient = std::make_shared<NetworkServiceClient>();
    // Every entry the interface owes reaches the trail once the backend answers, also after a restart.
    auditTrailClient = std::make_shared<AuditTrailOutbox>(
        std::make_shared<AuditTrailManagementServiceClient>(), std::chrono::seconds(2),
        AppPaths::getProductLocalAppConfigDirectory() + QStringLiteral("/audit-outbox"));
    // This class lives in korvane::gRPC, while the interface it is held through belongs to
    // korvane::clients.
    userManagementClient = std::make_shared<korvane::gRPC::UsermanagementServiceClient>();
    systemServiceClient = std::make_shared<korvane::clients::SystemServiceClient>();
    systemNotificationClient = std::make_shared<SystemServiceNotificationClient>();
    dataTransferClient = std::make_shared<DataTransferServiceClient>();
    deviceResetClient = std::make_shared<DeviceResetServiceClient>();
    masterServiceClient = std::make_shared<korvane::clients::MasterServiceClient>();
    logInformation() << "gRPC clients created successfully";
}

// The accessors share ownership: a controller that keeps the returned pointer keeps the client
// alive, even past this module. They create nothing themselves.
std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> CoreControllerModule::applicationSettings() const {
    return applicationSettingsClient;
}
std::shared_ptr<IDateTimeServiceClient> CoreControllerModule::dateTime() const { return dateTimeClient; }
std::shared_ptr<INetworkServiceClient> CoreControllerModule::network() const { return networkClient; }
// Gives out the outbox that wraps the gRPC client, not the bare client, so entries written through
// this pointer take the outbox route.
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

// The order of the steps matters: clients, first hook, staged controllers, validation, last hook.
// The chained setters have to be called before this method or, at the latest, from the first hook.
void CoreControllerModule::initializeControllers() {
    logInformation() << "Initializing core controllers in registry...";
    createDefaultClients();
    // At this point the clients exist and nothing has been applied yet, so a subclass can still
    // build controllers and stage them here.
    onBeforeInitialize();
    // Has to come before the validation, which would otherwise report slots as missing although
    // their controllers are staged.
    staged.applyTo(*registry);
    // Writes to the log and returns nothing, so a missing controller does not stop the start-up.
    registry->validateControllers();
    onAfterInitialize();
    logInformation() << "Core controllers initialized successfully";
}

// Pairs the controller with the registry setter it is meant for; the registry is not touched until
// initializeControllers(). Returning the module allows calls to be chained. The setters below
// differ only in the member pointer they pass.
CoreControllerModule& CoreControllerModule::setUserManagement(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setUserManagement, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setSystemEvent(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setSystemEvent, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setAuditTrail(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setAuditTrail, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setLanguage(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setLanguage, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setDateTime(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setDateTime, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setService(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setService, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setDeviceReset(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setDeviceReset, controller);
    return *this;
}

// Like the others, this takes a raw pointer and no ownership. The controller has to live on at
// least until it has been applied, and after that for as long as QML may reach it through the
// registry.
CoreControllerModule& CoreControllerModule::setKeyboard(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setKeyboard, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setDisplaySettings(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setDisplaySettings, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setSessionManager(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setSessionManager, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setNetworkAdapter(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setNetworkAdapter, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setDataTransfer(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setDataTransfer, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setUsbDrive(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setUsbDrive, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setStoragePath(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setStoragePath, controller);
    return *this;
}

// From this setter on, the slots are not among those validateControllers() logs. A controller that
// is forgotten here shows up as a null property in QML, not as a [MISSING] line.
CoreControllerModule& CoreControllerModule::setTextEdit(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setTextEdit, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setSelection(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setSelection, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setKeyEmitter(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setKeyEmitter, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setLocationPicker(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setLocationPicker, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setProductManual(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setProductManual, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setServiceSupportInfo(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setServiceSupportInfo, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setPrintHeaderImport(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setPrintHeaderImport, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setOtpController(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setOtpController, controller);
    return *this;
}

CoreControllerModule& CoreControllerModule::setApproveCriticalOperation(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setApproveCriticalOperation, controller);
    return *this;
}

// The parameter is a plain QObject*, so the compiler accepts any controller here. The member
// pointer alone decides which slot it lands in, which makes it the part to check when one of these
// setters is copied.
CoreControllerModule& CoreControllerModule::setShortcuts(QObject* controller) {
    staged.stage(&CoreControllerRegistry::setShortcuts, controller);
    return *this;
}
