/*
 * Declares the module that start-up code uses to put the core controllers within reach of QML. The
 * usual path is to register the module, create the clients, build the controllers from the client
 * accessors, pass them to the chained setters and finish with initializeControllers(). Clients are
 * held and returned as interfaces, so users of this header do not depend on the concrete client
 * classes.
 */
#pragma once

#include "frontend/core/registry/ControllerModuleInterface.h"
#include "frontend/core/registry/StagedControllers.h"

#include <memory>

// Forward declarations are enough, as the clients appear only inside shared pointers. The concrete
// client headers are needed where the objects are made, in the .cpp file.
class CoreControllerRegistry;
class IAuditTrailManagementServiceClient;
class IDataTransferServiceClient;
class IDateTimeServiceClient;
class IDeviceResetServiceClient;
class INetworkServiceClient;
class ISystemServiceNotificationClient;
namespace korvane::clients {
class IApplicationSettingsServiceClient;
class IMasterServiceClient;
class ISystemServiceClient;
class IUsermanagementServiceClient;
}  // namespace korvane::clients

// Registers the core registry as "CoreControllers" with the kit's QML types, collects the core
// controllers through fluent setters and copies them into the registry.
class CoreControllerModule : public ControllerModuleInterface<CoreControllerModule> {
    Q_OBJECT

public:
    explicit CoreControllerModule(QObject* parent = nullptr);

    // The base class is instantiated with this class as T, so the result is the concrete type and
    // its setters can be called on it directly.
    CoreControllerModule* registerModule(const QString& uri, int versionMajor, int versionMinor) override;
    // A controller staged after this call stays out of the registry until the method is called
    // again.
    void initializeControllers() override;
    void beforeInitializeControllers() override {}
    void afterInitializeControllers() override {}
    // Creates the ten core service clients once; a second call keeps them.
    virtual void createDefaultClients();

    // Null here means the clients have not been created yet.
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> applicationSettings() const;
    std::shared_ptr<IDateTimeServiceClient> dateTime() const;
    std::shared_ptr<INetworkServiceClient> network() const;
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrail() const;
    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> userManagement() const;
    std::shared_ptr<korvane::clients::ISystemServiceClient> systemService() const;
    std::shared_ptr<ISystemServiceNotificationClient> systemNotification() const;
    std::shared_ptr<IDataTransferServiceClient> dataTransfer() const;
    std::shared_ptr<IDeviceResetServiceClient> deviceReset() const;
    std::shared_ptr<korvane::clients::IMasterServiceClient> masterService() const;

    // Each setter replaces nothing in the registry by itself; it returns this module for the next
    // call in the chain.
    CoreControllerModule& setUserManagement(QObject* controller);
    CoreControllerModule& setSystemEvent(QObject* controller);
    CoreControllerModule& setAuditTrail(QObject* controller);
    CoreControllerModule& setLanguage(QObject* controller);
    CoreControllerModule& setDateTime(QObject* controller);
    CoreControllerModule& setService(QObject* controller);
    CoreControllerModule& setDeviceReset(QObject* controller);
    CoreControllerModule& setKeyboard(QObject* controller);
    CoreControllerModule& setDisplaySettings(QObject* controller);
    CoreControllerModule& setSessionManager(QObject* controller);
    CoreControllerModule& setNetworkAdapter(QObject* controller);
    CoreControllerModule& setDataTransfer(QObject* controller);
    CoreControllerModule& setUsbDrive(QObject* controller);
    CoreControllerModule& setStoragePath(QObject* controller);
    CoreControllerModule& setTextEdit(QObject* controller);
    CoreControllerModule& setSelection(QObject* controller);
    CoreControllerModule& setKeyEmitter(QObject* controller);
    CoreControllerModule& setLocationPicker(QObject* controller);
    CoreControllerModule& setProductManual(QObject* controller);
    CoreControllerModule& setServiceSupportInfo(QObject* controller);
    CoreControllerModule& setPrintHeaderImport(QObject* controller);
    CoreControllerModule& setOtpController(QObject* controller);
    CoreControllerModule& setApproveCriticalOperation(QObject* controller);
    CoreControllerModule& setShortcuts(QObject* controller);

private:
    // Borrowed from CoreControllerRegistry::instance() and set once in the constructor.
    CoreControllerRegistry* registry;
    // Holds the controllers between the setter calls and initializeControllers().
    StagedControllers<CoreControllerRegistry> staged;
    // Also serves as the mark that all clients exist, so it must not be filled without the others.
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> applicationSettingsClient;
    std::shared_ptr<IDateTimeServiceClient> dateTimeClient;
    std::shared_ptr<INetworkServiceClient> networkClient;
    // Holds the outbox, which in turn holds the real audit trail client.
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient;
    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> userManagementClient;
    std::shared_ptr<korvane::clients::ISystemServiceClient> systemServiceClient;
    std::shared_ptr<ISystemServiceNotificationClient> systemNotificationClient;
    std::shared_ptr<IDataTransferServiceClient> dataTransferClient;
    std::shared_ptr<IDeviceResetServiceClient> deviceResetClient;
    std::shared_ptr<korvane::clients::IMasterServiceClient> masterServiceClient;
};
