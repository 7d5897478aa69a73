#pragma once

#include "frontend/app/FirstFrameReads.h"
#include "frontend/app/SystemEventThread.h"
#include "frontend/core/registry/CoreControllerModule.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace korvane {
class StorageDevWatcherImp;
}
class UpdatePackageFsNotifier;
class UpdateManager;
class DateTimeController;
class DisplaySettingsController;
class KeyEmitterController;
class KeyboardController;
class LanguageController;
class NetworkAdapterController;
class ProductManualController;
class SessionManagerController;
class TessaroSessionManager;
class StorageLocationSelectorController;
class UsbDriveController;
class StoragepPathController;
class DataTransferController;
class PrintHeaderImportController;
class UserMangementController;
class ApiAccessController;
class AuditTrailController;
namespace korvane::frontend {
class ApproveCriticalOperationController;
}
class QGuiApplication;
class SystemEventController;
class SystemEventListener;
class QQmlApplicationEngine;
class SelectionController;
class TextEditController;
class ServiceDeviceInfoController;
class ServiceSoftwareUpdateController;
class ServiceController;
class ServiceSupportInfoController;
class DeviceResetController;
class OtpController;

// The first half of the interface's object graph: service clients and core controllers up to
// their hand-over to the core module. Members are declared in the order of creation, so they are
// released in reverse; the QML engine goes first.
class CoreGraph {
public:
    CoreGraph(QGuiApplication& application, std::function<void()> signalReady);
    ~CoreGraph();
    CoreGraph(const CoreGraph&) = delete;
    CoreGraph& operator=(const CoreGraph&) = delete;

    QGuiApplication& application() const { return app; }
    QQmlApplicationEngine* engine() const { return qmlEngine.get(); }
    SystemEventThread& systemEvents() const { return *systemEventThread; }
    const QUrl& mainViewUrl() const { return mainUrl; }
    const std::shared_ptr<korvane::StorageDevWatcherImp>& storageWatcher() const { return storageDevWatcher; }
    UserMangementController& userManagement() const { return *userManagementController; }
    // The instrument's session manager: login state, timers, permissions and the active method.
    TessaroSessionManager& sessionManager() const { return *sessionManagerController; }
    StorageLocationSelectorController& locationPicker() const { return *locationSelector; }
    UsbDriveController& usbDrive() const { return *usbDriveController; }
    StoragepPathController& storagePath() const { return *storagePathController; }
    DataTransferController& dataTransfer() const { return *dataTransferController; }
    PrintHeaderImportController& printHeaderImport() const { return *printHeaderImportController; }
    // The core module, which the product module keeps.
    CoreControllerModule& controllerModule() { return coreModule; }
    // The core module's audit-trail client, shared by every controller that logs.
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient() const { return coreModule.auditTrail(); }
    ApiAccessController& apiAccess() const { return *apiAccessController; }
    AuditTrailController& auditTrail() const { return *auditTrailController; }
    LanguageController& language() const { return *languageController; }
    DisplaySettingsController& displaySettings() const { return *displaySettingsController; }
    DateTimeController& dateTime() const { return *dateTimeController; }
    NetworkAdapterController& networkAdapter() const { return *networkAdapterController; }
    KeyboardController& keyboard() const { return *keyboardController; }
    ProductManualController& productManual() const { return *productManualController; }
    // The stored language, before the main view loads; the display settings, whose lists it
    // fills, follow after the first frame.
    void applyStoredLanguage();
    // Runs the reads the first screen does not need once the main window has shown its first frame.
    void startReadsAfterFirstFrame();
    // A start-up read that the first screen does not need: it runs after the first frame.
    void readAfterFirstFrame(FirstFrameReads::Read read) { laterReads.add(std::move(read)); }
    // The same queue for the views' reads.
    FirstFrameReads& firstFrameReads() { return laterReads; }
    // The software-update client, for the service menu's update controller.
    const std::shared_ptr<UpdateManager>& softwareUpdateManager() const { return updateManager; }
    // Hands the engine's first root object, when it is a window, to the system-event controller.
    void setMainWindow();
    // The service menu's controller: device information, software update, licences.
    ServiceController& service() const;
    // Deletes the engine, and the reads not yet run, before any controller is released.
    void deleteEngine();

private:
    QGuiApplication& app;
    FirstFrameReads laterReads;
    std::shared_ptr<korvane::StorageDevWatcherImp> storageDevWatcher;  // step 2
    CoreControllerModule coreModule;                                    // step 3
    std::unique_ptr<UserMangementController> userManagementController;  // step 4
    std::unique_ptr<TessaroSessionManager> sessionManagerController;    // step 5
    std::unique_ptr<ApiAccessController> apiAccessController;           // step 6
    std::shared_ptr<UpdatePackageFsNotifier> updatePackageNotifier;     // step 7
    std::shared_ptr<UpdateManager> updateManager;                       // step 8
    // The service menu, steps 9 to 12.
    std::shared_ptr<ServiceDeviceInfoController> deviceInfoController;          // steps 9 and 10
    std::shared_ptr<ServiceSoftwareUpdateController> softwareUpdateController;  // step 11
    std::shared_ptr<ServiceController> serviceController;                       // step 12
    // Right after the service controller, so each controller built later joins its switch.
    std::unique_ptr<LanguageController> languageController;
    std::unique_ptr<DateTimeController> dateTimeController;              // step 14
    std::unique_ptr<TextEditController> textEdit;                        // step 15
    std::unique_ptr<SelectionController> selection;                      // step 15
    std::shared_ptr<AuditTrailController> auditTrailController;          // step 16
    std::unique_ptr<NetworkAdapterController> networkAdapterController;  // step 17
    std::unique_ptr<StoragepPathController> storagePathController;       // step 18
    std::unique_ptr<KeyboardController> keyboardController;              // step 19
    std::unique_ptr<UsbDriveController> usbDriveController;              // step 20
    std::unique_ptr<KeyEmitterController> keyEmitter;                    // step 20
    std::unique_ptr<StorageLocationSelectorController> locationSelector;  // step 20
    std::unique_ptr<DataTransferController> dataTransferController;      // step 21
    std::unique_ptr<ProductManualController> productManualController;    // step 22
    std::unique_ptr<PrintHeaderImportController> printHeaderImportController;  // step 23
    std::shared_ptr<OtpController> otpController;                        // step 24
    std::unique_ptr<korvane::frontend::ApproveCriticalOperationController> approval;  // step 25
    std::unique_ptr<DisplaySettingsController> displaySettingsController;  // step 26
    std::unique_ptr<DeviceResetController> deviceResetController;        // step 27
    std::unique_ptr<SystemEventController> systemEventController;  // step 28
    // The listener goes after the thread, whose end stops the listener's stream.
    std::unique_ptr<SystemEventListener> systemEventListener;  // step 28
    std::unique_ptr<SystemEventThread> systemEventThread;      // step 28
    std::unique_ptr<QQmlApplicationEngine> qmlEngine;          // step 33
    QUrl mainUrl;                                              // step 33
    std::unique_ptr<ServiceSupportInfoController> supportInfoController;  // step 34
};
