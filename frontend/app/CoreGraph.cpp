#include "frontend/app/CoreGraph.h"

#include "constants/UserManagementDefaults.h"

#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/core/features/api_access/ApiAccessController.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/core/features/communication/NetworkAdapterController.h"
#include "frontend/core/features/communication/StoragepPathController.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/core/features/data_transfer/PrintHeaderImportController.h"
#include "frontend/core/features/product_manual/ProductManualController.h"
#include "frontend/core/features/service/DeviceResetController.h"
#include "frontend/core/features/service/ServiceController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/service/ServiceSoftwareUpdateController.h"
#include "frontend/core/features/service/ServiceSupportInfoController.h"
#include "frontend/core/features/session/OtpController.h"
#include "frontend/measurement/TessaroProductManualController.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/settings/KeyboardController.h"
#include "frontend/core/features/settings/LanguageController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/services/ApproveCriticalOperationController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/services/SystemEventController.h"
#include "frontend/core/services/SystemEventListener.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/storage/UsbDriveController.h"
#include "frontend/update/UpdateManager.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "frontend/constants/ItemDefaults.h"
#include "systeminfo/SystemInfoFactory.h"
#include "utils/UsbMountBase.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;

CoreGraph::CoreGraph(QGuiApplication& application, std::function<void()> signalReady) : app(application) {
    // Started by the load check once the main view exists.
    storageDevWatcher = std::make_shared<korvane::StorageDevWatcherImp>(korvane::utils::usbMountBase());

    coreModule.createDefaultClients();

    // The first screen needs only whether a login is asked for; rules and roles come after it.
    userManagementController = std::make_unique<UserMangementController>(
        nullptr, coreModule.auditTrail(), coreModule.userManagement(), coreModule.applicationSettings(),
        UserMangementController::FirstRead::AccessOnly);
    laterReads.add([this] { userManagementController->readRulesAndRoles(); });
    sessionManagerController =
        std::make_unique<TessaroSessionManager>(nullptr, userManagementController.get(), coreModule.auditTrail());
    // The reads of the login at start wait for the first frame; later logins read at once.
    sessionManagerController->setLoginReadQueue([this](FirstFrameReads::Read read) { laterReads.add(std::move(read)); });

    apiAccessController =
        std::make_unique<ApiAccessController>(nullptr, sessionManagerController.get(), userManagementController.get());
    apiAccessController->setRequiredPermissionName(QString::fromStdString(korvane::constants::PERMISSION_SENSOR_MANAGER_API_NAME));
    apiAccessController->setAssignablePermissionNames(
        {QString::fromStdString(korvane::constants::PERMISSION_SENSOR_MANAGER_API_NAME),
         QString::fromStdString(korvane::constants::PERMISSION_API_LOG_EXPORT_NAME)});

    // Update packages on a stick, for the software update.
    updatePackageNotifier = std::make_shared<UpdatePackageFsNotifier>(storageDevWatcher);
    updateManager = std::make_shared<UpdateManager>(updatePackageNotifier);

    // The service menu: device information, software update and the controller over both.
    // The image version, shown on the device-information page only, is read after the first frame.
    deviceInfoController = std::make_shared<ServiceDeviceInfoController>(
        korvane::systeminfo::SystemInfoFactory().create(), nullptr,
        ServiceDeviceInfoController::ImageVersionRead::Later);
    laterReads.add([this] { deviceInfoController->readImageVersion(); });
    deviceInfoController->setAppVersion(QStringLiteral("2.4.1-9-5bad82b48"));
    softwareUpdateController = std::make_shared<ServiceSoftwareUpdateController>(
        updateManager, nullptr, QStringList{QStringLiteral("korvane-tessaro-image")}, userManagementController.get(),
        coreModule.auditTrail(), deviceInfoController);
    serviceController = std::make_shared<ServiceController>(softwareUpdateController, deviceInfoController, nullptr);

    // Every event of the interface restarts the inactivity countdowns.
    app.installEventFilter(sessionManagerController.get());

    QStringList productionLanguages;
    for (const std::string& code : korvane::frontend::constants::SUPPORTED_LANGUAGES) productionLanguages.append(QString::fromStdString(code));
    languageController = std::make_unique<LanguageController>(nullptr, userManagementController.get(), coreModule.auditTrail(),
                                                              coreModule.applicationSettings(), serviceController.get(),
                                                              productionLanguages);
    // The settings and the clock are read after the first frame; the clock shows empty until then.
    dateTimeController = std::make_unique<DateTimeController>(
        nullptr, userManagementController.get(), coreModule.auditTrail(), coreModule.applicationSettings(),
        coreModule.dateTime(), DateTimeController::FirstRead::Later);
    laterReads.add([this] { dateTimeController->fetchBackendData(true); });
    laterReads.add([this] {
        dateTimeController->buildTimeZoneList();
        dateTimeController->readDateTime();
    });
    textEdit = std::make_unique<TextEditController>(nullptr, TextEditController::KeyboardLayout::Qwerty);
    selection = std::make_unique<SelectionController>();

    // The trail shows its times in the configured zone.
    auditTrailController = std::make_shared<AuditTrailController>(nullptr, dateTimeController.get(), coreModule.auditTrail(),
                                                                  userManagementController.get(),
                                                                  coreModule.applicationSettings());

    networkAdapterController = std::make_unique<NetworkAdapterController>(
        nullptr, sessionManagerController.get(), coreModule.auditTrail(), coreModule.network());
    laterReads.add([this] { networkAdapterController->fetchBackendData(false); });
    // The network shares, one of the picker's two sources.
    storagePathController = std::make_unique<StoragepPathController>();
    // The layout is shown on its settings page only.
    keyboardController = std::make_unique<KeyboardController>(
        nullptr, userManagementController.get(), coreModule.auditTrail(), coreModule.applicationSettings(),
        coreModule.systemService(), KeyboardController::FirstRead::Later);
    laterReads.add([this] { keyboardController->fetchBackendData(false); });
    // The mounted USB drives, the picker's other source.
    usbDriveController = std::make_unique<UsbDriveController>();
    keyEmitter = std::make_unique<KeyEmitterController>();
    locationSelector = std::make_unique<StorageLocationSelectorController>(nullptr, usbDriveController.get(),
                                                                           storagePathController.get());

    // Data transfer, after the picker and user management.
    dataTransferController = std::make_unique<DataTransferController>(
        nullptr, sessionManagerController.get(), coreModule.auditTrail(), locationSelector.get(),
        userManagementController.get(), coreModule.dataTransfer(), coreModule.applicationSettings());
    wiring::connectDataTransfer(*languageController, *dateTimeController, *dataTransferController);

    // The instrument's manual folder, named by the service menu's device brand.
    productManualController = std::make_unique<TessaroProductManualController>(
        nullptr, [info = deviceInfoController] { return info->deviceBrand(); });

    // The report's print header, loaded at each login.
    printHeaderImportController = std::make_unique<PrintHeaderImportController>(nullptr, sessionManagerController.get());

    // The login support's one-time code, for this device's serial number.
    otpController = std::make_shared<OtpController>(QStringLiteral("korvane-tessaro"),
                                                    deviceInfoController->deviceSerialNumber(), nullptr);
    otpController->setUserManagementAccess(coreModule.applicationSettings(), userManagementController.get());

    approval = std::make_unique<korvane::frontend::ApproveCriticalOperationController>(nullptr,
                                                                                      coreModule.userManagement());

    displaySettingsController = std::make_unique<DisplaySettingsController>(
        nullptr, sessionManagerController.get(), coreModule.systemService(), coreModule.applicationSettings(),
        userManagementController.get());

    // The reset request names the logged-in user; its options follow the language.
    deviceResetController = std::make_unique<DeviceResetController>(nullptr, coreModule.auditTrail(),
                                                                    coreModule.deviceReset(), userManagementController.get());
    wiring::connectLanguageSwitch(*languageController, *deviceResetController);

    systemEventController = std::make_unique<SystemEventController>();
    systemEventThread = std::make_unique<SystemEventThread>(app, nullptr, std::move(signalReady));
    systemEventListener = std::make_unique<SystemEventListener>(nullptr, coreModule.systemNotification());
    systemEventThread->attach(systemEventListener.get());
    // Events to the controller, the thread's start to the stream, the quit to the stop step.
    SystemEventThread::connectEvents(systemEventListener.get(), systemEventController.get());
    systemEventThread->connectStart();
    wiring::connectStopStep(app, *systemEventThread);

    qmlEngine = std::make_unique<QQmlApplicationEngine>();
    registration::registerStyleAndKitTypes();
    registration::registerDataTransferTypes();
    mainUrl = registration::mainViewUrl();

    supportInfoController = std::make_unique<ServiceSupportInfoController>(serviceController.get(), nullptr);
    laterReads.add([this] { supportInfoController->fetchBrandData(); });

    coreModule.registerModule("Korvane.Core", 1, 0);
    coreModule.setUserManagement(userManagementController.get())
        .setSystemEvent(systemEventController.get())
        .setAuditTrail(auditTrailController.get())
        .setLanguage(languageController.get())
        .setDateTime(dateTimeController.get())
        .setService(serviceController.get())
        .setDeviceReset(deviceResetController.get())
        .setKeyboard(keyboardController.get())
        .setDisplaySettings(displaySettingsController.get())
        .setSessionManager(sessionManagerController.get())
        .setNetworkAdapter(networkAdapterController.get())
        .setDataTransfer(dataTransferController.get())
        .setUsbDrive(usbDriveController.get())
        .setStoragePath(storagePathController.get())
        .setTextEdit(textEdit.get())
        .setSelection(selection.get())
        .setKeyEmitter(keyEmitter.get())
        .setLocationPicker(locationSelector.get())
        .setProductManual(productManualController.get())
        .setServiceSupportInfo(supportInfoController.get())
        .setPrintHeaderImport(printHeaderImportController.get())
        .setOtpController(otpController.get())
        .setApproveCriticalOperation(approval.get());
    coreModule.initializeControllers();
}

CoreGraph::~CoreGraph() { deleteEngine(); }

ServiceController& CoreGraph::service() const { return *serviceController; }

void CoreGraph::deleteEngine() {
    laterReads.clear();
    qmlEngine.reset();
}

void CoreGraph::applyStoredLanguage() {
    languageController->fetchBackendData(false);
    laterReads.add([this] { displaySettingsController->fetchBackendData(true); });
}

void CoreGraph::startReadsAfterFirstFrame() {
    const QList<QObject*> roots = qmlEngine->rootObjects();
    laterReads.startAfterFirstFrame(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first()));
}

void CoreGraph::setMainWindow() {
    const QList<QObject*> roots = qmlEngine->rootObjects();
    if (!roots.isEmpty()) {
        systemEventController->setMainWindow(qobject_cast<QQuickWindow*>(roots.first()));
    }
}
