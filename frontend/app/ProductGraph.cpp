/*
 * Builds the product's controllers on top of the core graph, offers them to QML and runs the
 * interface. The constructor works in stages: it creates the objects, fills the controller module,
 * publishes the context properties and then installs the stored language. Later steps take
 * pointers that earlier steps created, so the order of the calls is part of the design. Reads the
 * first screen can do without are queued in the core graph, and run() loads the main view,
 * releases that queue after the first frame and enters the event loop.
 */
#include "frontend/app/ProductGraph.h"

#include "utils/AppPaths.h"

#include "frontend/core/features/communication/StoragepPathController.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/storage/UsbDriveController.h"

#include "frontend/app/CoreGraph.h"
#include "frontend/app/AuditTrailExportSource.h"
#include "frontend/app/ExportContextProviders.h"
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"
#include "utils/grpc/ClientChannel.h"
#include "frontend/core/features/api_access/ApiAccessController.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/settings/LanguageController.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/features/service/ServiceController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/measurement/MeasurementServiceDiscoveryControl.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "logging/Logger.h"
#include "systeminfo/SystemInfoFactory.h"
#include "utils/TargetHardware.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;
using korvane::logging::logInformation;

namespace sensors = korvane::frontend::sensors;
using korvane::sensor::MethodExecutionHost;

// Each step may use only what the steps above it made, since get() on a member not yet filled
// hands over null without any complaint. The results controller, for instance, needs the sensor
// list and the temperature controller, the calibration runs need the results controller and the
// calibration settings, and the report step needs the free measurement, the PDF report and the
// calibration data provider. Check these uses before moving a call.
ProductGraph::ProductGraph(CoreGraph& core) : core(core) {
    buildSettingsObjects();
    buildSensorObjects();
    buildResultsObjects();
    buildCalibrationSettingObjects();
    buildCalibrationExecutionObjects();
    buildMethodObjects();
    buildFreeMeasurementObjects();
    buildSensorSettingObjects();
    buildAutomaticExportObjects();
    buildReportObjects();
    buildDevelopmentObjects();
    buildCalibrationInfoObjects();
    buildBufferSetObjects();
    buildMeasurementLoggerObjects();
    buildMethodEditorObjects();
    // Stands after the last build step that creates one of the objects it refreshes, the
    // buffer-set page, and before QML is given any of them.
    refreshLanguageTexts();
    registerTessaroControllers();
    QQmlContext& context = *core.engine()->rootContext();
    registration::registerSensorQmlTypes();
    registration::registerAppConstants();
    registration::registerUserManagementTypes();
    registration::registerServiceMenuTypes();
    // The two structs filled below carry bare pointers. Every object named has to exist by now and
    // has to outlive the engine, which is why the engine is deleted before this graph is released.
    registration::SensorContextObjects sensorObjects;
    sensorObjects.freeMeas = freeMeasurement.get();
    sensorObjects.resultHistory = resultsController.get();
    sensorObjects.exportCtrl = exportController.get();
    sensorObjects.sensorManager = sensorListController.get();
    sensorObjects.sensorSettingCtrl = sensorSettingsController.get();
    sensorObjects.sensorSettingParameter = &sensorSettingParameter;
    sensorObjects.temperatureUtil = temperatureController.get();
    sensorObjects.userManagement = &core.userManagement();
    sensorObjects.sessionManager = &core.sessionManager();
    sensorObjects.wirelessSensorCtrl = wirelessSensorController.get();
    sensorObjects.vexAutoReadStateHandler = autoReadStateHandler.get();
    sensorObjects.o2CalibrationSettingController = o2CalibrationSettingController.get();
    sensorObjects.condCalibrationSettingController = condCalibrationSettingController.get();
    sensorObjects.turbCalibrationSettingController = turbCalibrationSettingController.get();
    sensorObjects.phCalibrationSettingsController = phCalibrationSettingController.get();
    sensorObjects.bufferImportExport = bufferImportExport.get();
    sensorObjects.phCalibrationExeController = phCalibrationExecutionController.get();
    sensorObjects.o2CalibrationExeController = o2CalibrationExecutionController.get();
    sensorObjects.condCalibrationExeController = condCalibrationExecutionController.get();
    sensorObjects.turbCalibrationExeController = turbCalibrationExecutionController.get();
    sensorObjects.setDateTime = &core.dateTime();
    sensorObjects.sensorCalibrationInfoController = sensorCalibrationInfoController.get();
    sensorObjects.airPressureUtil = airPressureController.get();
    sensorObjects.dataImportExport = &core.dataTransfer();
    sensorObjects.ridUridMeasurementController = ridUridMeasurement.get();
    sensorObjects.ridUridMethodSettingController = ridUridSettings.get();
    registration::publishSensorContextProperties(context, sensorObjects);
    // Has to come before the root objects are collected, because they take the host's pointer. The
    // measurement logger and the calibration runs it draws on were built by the steps above.
    buildMethodHost();
    registration::RootContextObjects rootObjects;
    rootObjects.methodHost = methodHost.get();
    rootObjects.turbCalibrationSettings = turbCalibrationSettingController.get();
    rootObjects.auditTrail = &core.auditTrail();
    rootObjects.apiAccess = &core.apiAccess();
    rootObjects.displaySettings = &core.displaySettings();
    rootObjects.methodSettingModel = methodList.get();
    rootObjects.miscSettings = miscSettings.get();
    rootObjects.usbDrive = &core.usbDrive();
    rootObjects.storagePath = &core.storagePath();
    rootObjects.measurementLogger = measurementLogger.get();
    rootObjects.pdfExport = pdfExport.get();
    rootObjects.devFeatures = devFeatures.get();
    rootObjects.results = resultsController.get();
    rootObjects.firstFrameReads = &core.firstFrameReads();
    rootObjects.calibrationCutNotice = calibrationCutNotice.get();
    rootObjects.o2UnrestoredSettingsNotice = o2UnrestoredSettingsNotice.get();
    registration::publishRootContextProperties(context, rootObjects);
    registration::loadExtensions(*core.engine(), extensionComponents);
    registration::registerTimerAndLanguage();
    lookupLog = TranslationLookupLog::createFromEnvironment();
    // The log exists only when the environment asks for it. It is attached before loadLang(), so
    // it is already in place during the first load.
    if (lookupLog) wiring::connectLookupLog(translation, *lookupLog);
    translation.loadLang();
    registration::publishTranslation(context, translation);
    // Connected ahead of applyStoredLanguage(), so a change signalled while the stored language is
    // applied reaches the engine, the translation and the controllers named here.
    wiring::connectLanguageSwitch(core.language(), *core.engine(), translation, core.displaySettings(), core.keyboard(),
                                  core.productManual());
    // The stored language is installed before the main view loads.
    core.applyStoredLanguage();
    // The palette's module names are taken once, at registration: in the stored language, not as
    // text keys; the editor's palette reloads when the registry fills.
    korvane::tessaro::frontend::methodeditor::registerMethodModules(deviceChannels.get());
}

// Creates the sensor list and what depends on it directly. The service and the auto-read handler
// come first because the list controller is given their pointers. The step also needs the
// miscellaneous settings and the temperature controller, which buildSettingsObjects() has made by
// then.
void ProductGraph::buildSensorObjects() {
    sensorListService = std::make_unique<sensors::SensorListService>();
    autoReadStateHandler = std::make_unique<sensors::VexAutoReadStateHandler>();
    // The channel configuration is read from the device information once, here, and handed over as
    // a plain number, so this argument does not follow a later change.
    sensorListController = std::make_unique<sensors::SensorListController>(
        sensorListService.get(), int(core.service().deviceInfoController()->channelConfig()),
        sensors::SensorListController::defaultHandler, autoReadStateHandler.get());
    wirelessSensorController = std::make_unique<sensors::WirelessSensorController>(
        nullptr, sensors::sensorListAccessOf(*sensorListService));
    QObject::connect(sensorListService.get(), &sensors::SensorListService::sensorsUpdated,
                     wirelessSensorController.get(), &sensors::WirelessSensorController::onSensorsUpdated);
    wiring::connectLanguageSwitch(core.language(), core.userManagement(), core.locationPicker());
    wiring::connectLanguageSwitch(core.language(), core.sessionManager());
    wiring::connectLoginState(core.sessionManager(), *sensorListService);
    // Dereferences the settings and the temperature controller, so running this step before
    // buildSettingsObjects() would go through null pointers.
    wiring::connectMiscSettings(translation, *miscSettings, *temperatureController, *sensorListController);
}

void ProductGraph::buildSensorSettingObjects() {
    // Held as a shared pointer because the calibration information controller, built later, takes
    // a share of it; the sensor list and the temperature controller are only referred to.
    sensorSettingsController = std::make_shared<sensors::SensorSettingsController>(
        sensorListController.get(), temperatureController.get(), &core.userManagement());
    // Connected before the catalogue loads, so the lists follow its first load too.
    wiring::connectLanguageSwitch(core.language(), *sensorSettingsController);
}

void ProductGraph::buildMethodObjects() {
    UserMangementController& users = core.userManagement();
    const auto audit = core.auditTrailClient();
    // Listed in the method drawer only, which is built after the first frame.
    methodList = std::make_unique<MethodListModel>(&users, nullptr, MethodListModel::FirstRead::Later);
    // The queued function keeps a bare pointer to the list. That holds because deleteEngine()
    // drops the reads not yet run before this graph releases the list.
    core.readAfterFirstFrame([list = methodList.get()] { list->reloadMethods(); });
    ridUridSettings = std::make_unique<korvane::frontend::RidUridMethodSettingController>(&users, audit);
    // The measurement works with the settings controller made just above, so the two lines cannot
    // change places.
    ridUridMeasurement = std::make_unique<korvane::frontend::RidUridMeasurementController>(
        &users, audit, sensorListController.get(), ridUridSettings.get());
}

void ProductGraph::buildSettingsObjects() {
    miscSettings = std::make_unique<MiscSettingsManager>(nullptr, &core.sessionManager(), &core.userManagement(),
                                                         core.auditTrailClient());
    // The unit of the miscellaneous settings, Celsius until they are read.
    temperatureController = std::make_unique<TemperatureController>(nullptr, [this] {
        // Evaluated on every call, so a unit changed in the settings is picked up without
        // rebuilding the controller. Both a missing settings object and settings not yet read give
        // Unknown, which the next line turns into Celsius; any other unit is translated by
        // unitCodeOf().
        const int unit = miscSettings ? int(miscSettings->temperatureUnit()) : MiscSettingsManager::Unknown;
        return unit == MiscSettingsManager::Unknown ? TemperatureController::kCelsius
                                                    : TemperatureController::unitCodeOf(unit);
    });

    airPressureController = std::make_unique<korvane::frontend::AirPressureController>(nullptr);
    wiring::connectPressureUnit(*miscSettings, *airPressureController);
}

// Gathers everything the free measurement needs in one struct, which is then moved into the
// controller. It must follow the sensor, settings and results steps, whose pointers it copies, and
// precede the report step and the method host, which both take the finished controller.
void ProductGraph::buildFreeMeasurementObjects() {
    korvane::sensor::FreeMeasurementDependencies deps;
    deps.sensorListController = sensorListController.get();
    deps.temperatureController = temperatureController.get();
    deps.backend = korvane::sensor::makeGrpcFreeMeasurementBackend();
    // The logged-in user names the results.
    deps.currentUserUuid = [&users = core.userManagement()] { return users.currentUserUuid(); };
    // The user functions capture the core's user management by reference and ask it at each call,
    // so they follow a change of login; that object must outlive the measurement controller.
    deps.currentUserName = [&users = core.userManagement()] { return users.currentUser(); };
    deps.deviceInfo = korvane::frontend::app::makeDeviceIdentityProvider(
        korvane::systeminfo::SystemInfoFactory().create(), korvane::utils::isTargetHardware());
    deps.methodName = korvane::frontend::methods::GENERAL_MEASUREMENT;
    deps.pollIntervalMs = 500;
    deps.resultSelection = resultsController.get();
    freeMeasurement = std::make_unique<korvane::sensor::FreeMeasurementController>(std::move(deps));
}

// Puts the measuring methods behind one host. Free measurement, lyrCheck, ridUrid and the
// measurement logger are registered as executors, while the four calibration runs are watched
// through a single activity source. The host then answers the free measurement's gate and is
// coupled to the session manager's active method.
void ProductGraph::buildMethodHost() {
    using korvane::tessaro::frontend::TessaroMethodExecutor;
    auto connectedModel = [list = sensorListController.get()]() -> QAbstractItemModel* {
        return list->connectedSensorModel();
    };
    freeMeasurementExecutor = std::make_unique<korvane::sensor::FreeMeasurementExecutor>(freeMeasurement.get());
    // The only one of the three TessaroMethodExecutor objects created without a controller; it
    // gets the connected-sensor model function like the other two.
    lyrCheckExecutor = std::make_unique<TessaroMethodExecutor>(MethodExecutionHost::LyrCheck, QStringLiteral("lyrCheck"),
                                                               nullptr, connectedModel);
    ridUridExecutor = std::make_unique<TessaroMethodExecutor>(MethodExecutionHost::RidUrid, QStringLiteral("ridUrid"),
                                                              ridUridMeasurement.get(), connectedModel);
    measurementLoggerExecutor = std::make_unique<TessaroMethodExecutor>(
        MethodExecutionHost::MeasurementLogger, QStringLiteral("measurementLogger"), measurementLogger.get(),
        connectedModel);

    calibrationActivity = std::make_unique<korvane::sensor::CalibrationActivitySource>();
    // The element type is spelled out because the four pointers have different classes, and a
    // plain braced list of them would have no common type to deduce. The same holds for the
    // executor list below.
    for (QObject* controller :
         std::initializer_list<QObject*>{phCalibrationExecutionController.get(), o2CalibrationExecutionController.get(),
                                         condCalibrationExecutionController.get(),
                                         turbCalibrationExecutionController.get()}) {
        calibrationActivity->watchController(controller);
    }
    auto discovery = std::make_shared<korvane::sensor::MeasurementServiceDiscoveryControl>(
        std::make_shared<MeasurementServiceClient>());
    methodHost = std::make_unique<MethodExecutionHost>(discovery, MethodExecutionHost::kDiscoveryRecheckMs);
    for (korvane::sensor::IMethodExecutor* executor :
         std::initializer_list<korvane::sensor::IMethodExecutor*>{freeMeasurementExecutor.get(), lyrCheckExecutor.get(),
                                                                  ridUridExecutor.get(), measurementLoggerExecutor.get()}) {
        methodHost->registerExecutor(executor);
    }
    methodHost->addActivitySource(calibrationActivity.get());
    // Set only now, because the gate needs the finished host. The free measurement was built much
    // earlier and gets its answer from tryBeginActivity(), under the name autoRead. The lambda
    // holds a bare pointer, so the gate must not be called once the host is gone.
    freeMeasurement->setActivityGate(
        [host = methodHost.get()] { return host->tryBeginActivity(QStringLiteral("autoRead")); });
    wiring::coupleActiveMethod(core.sessionManager(), *methodHost);
}

void ProductGraph::buildMeasurementLoggerObjects() {
    // Kept as a member and shared, since the method editor is built on the same client. Without
    // this step run first, buildMethodEditorObjects() would pass an empty pointer.
    genericMethodClient =
        std::make_shared<korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter>(
            korvane::utils::grpc::backendTarget());
    // Takes the export controller by bare pointer, which ties this step to a place after
    // buildAutomaticExportObjects().
    measurementLogger = std::make_unique<korvane::frontend::MeasurementLoggerController>(
        nullptr, &core.userManagement(), core.auditTrailClient(), sensorListController.get(), genericMethodClient,
        resultsExport.get());
}

void ProductGraph::buildMethodEditorObjects() {
    namespace editor = korvane::tessaro::frontend::methodeditor;
    // The logger's generic-method adapter serves the editor too.
    deviceChannels = std::make_unique<editor::DeviceChannelRegistry>(sensorListController.get());
    methodEditor = std::make_unique<editor::MethodEditorController>(genericMethodClient, nullptr, nullptr);
    // QML may then use the type's name, for its enumerations for example, while an attempt to
    // create one there fails with the message given.
    qmlRegisterUncreatableType<editor::MethodEditorController>(
        "Korvane.Tessaro", 1, 0, "MethodEditorController",
        QStringLiteral("MethodEditorController cannot be created in QML - use TessaroControllers.methodEditor"));
    QObject::connect(&core.language(), &LanguageController::languageChanged, methodEditor.get(),
                     &editor::MethodEditorController::onLanguageChanged);
    // The method list is also the connection's context object, so Qt cuts the connection when the
    // list is destroyed and the captured pointer is not used after that. A failed save leaves the
    // list as it was.
    QObject::connect(methodEditor.get(), &editor::MethodEditorController::saveMethodCompleted, methodList.get(),
                     [list = methodList.get()](bool success) {
                         if (success) list->reloadMethods();
                     });
}

void ProductGraph::buildAutomaticExportObjects() {
    pdfExport = std::make_shared<PdfExportController>(&core.dateTime(), temperatureController.get());
    pdfReport = std::make_shared<korvane::sensor::MeasurementPdfReport>(&core.dateTime(), temperatureController.get());
    // Captures the shared pointer by value, so the PDF export controller lives at least as long as
    // this function is kept. The generic parameters pass the entry and the three outputs on in
    // whatever types the report calls it with.
    pdfReport->setLogSessionReport([controller = pdfExport](const auto& entry, auto& pdf, auto& csv, auto& json,
                                                            const QString& separator, const QString& decimalPoint) {
        controller->AddMeasurementLogReport(entry, pdf, csv, json, separator, decimalPoint);
    });
    // The audit-trail source wraps the core's controller by reference. The share resolver is made
    // with its default target, and the measurement export controller gets one of its own in the
    // next step.
    resultsExport = std::make_unique<korvane::frontend::ExportController>(
        nullptr, &core.userManagement(), resultsController.get(),
        std::make_shared<korvane::frontend::app::AuditTrailExportSource>(core.auditTrail()), pdfExport, pdfReport,
        korvane::frontend::app::makeShareNameResolver());
}

// Builds the measurement export on top of the earlier steps: the report comes from
// buildAutomaticExportObjects(), the calibration data provider from
// buildCalibrationExecutionObjects(). Report types it does not handle are passed on to the export
// controller made there.
void ProductGraph::buildReportObjects() {
    korvane::sensor::MeasurementExportDependencies deps;
    deps.freeMeasurement = freeMeasurement.get();
    deps.resultSelection = resultsController.get();
    deps.report = pdfReport;
    deps.currentUserName = [&users = core.userManagement()] { return users.currentUser(); };
    // The CSV choices stored for the results history.
    deps.csvFormat = [results = resultsController.get()] {
        // Read at every call, so a choice changed in the results history counts for the next
        // export. With SEMICOLON and DOT stored, the pair is ";" and ".".
        return qMakePair(ResultsController::csvCharacterForId(results->csvSeperator()),
                         ResultsController::csvCharacterForId(results->csvDecimalPoint()));
    };
    deps.connectionName = korvane::frontend::app::makeShareNameResolver();
    deps.resultsClient = std::make_shared<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget());
    // Copies the provider as it is now, so it must already be set: calling an empty std::function
    // throws. The wrapper only bridges the two signatures, a reference against a pointer and
    // std::string against QString.
    deps.calibrationReport = [provider = calibrationReportData](
                                 int type, proto::korvane::ds::calibration::CalibrationResult* result, QString* comment) {
        std::string text;
        // On refusal the caller's comment keeps its old text, since the conversion below is
        // reached only when the provider has filled its outputs.
        if (!provider(type, *result, text)) return false;
        *comment = QString::fromStdString(text);
        return true;
    };
    // The report types it does not build itself: the product reports of the export controller.
    deps.exportOtherReport = [exporter = resultsExport.get()](int type) {
        return exporter->prepareProductReport(static_cast<korvane::frontend::ExportController::ReportType>(type));
    };
    exportController = std::make_unique<korvane::sensor::MeasurementExportController>(std::move(deps));
}

void ProductGraph::buildDevelopmentObjects() {
    // The permission is looked up in the session manager at each call and not stored, so the
    // answer follows the user who is logged in at that time.
    devFeatures = std::make_unique<DevelopmentFeaturesController>(
        nullptr, korvane::utils::Platform::current(),
        [&session = core.sessionManager()](const QString& permission) { return session.checkPermission(permission); });
    devFeatures->setDeviceSerialNumber(core.service().deviceInfoController()->deviceSerialNumber());
}

void ProductGraph::buildCalibrationSettingObjects() {
    using namespace korvane::frontend;
    // The pH setting: buffers, buffer sets and the two settings, read at each login.
    phCalibrationSettingController =
        std::make_shared<PhCalibrationSettingController>(nullptr, &core.userManagement(), core.auditTrailClient());
    wiring::connectLanguageSwitch(core.language(), *phCalibrationSettingController);

    // Each reads its stored setting once after the first frame, which shows none of them; its page
    // reads it again when opened.
    const auto later = CalibrationSettingUpdate::FirstRead::Later;
    // These three get the late first read, whereas the pH controller above is created without that
    // argument.
    o2CalibrationSettingController = std::make_shared<O2CalibrationSettingController>(
        nullptr, &core.userManagement(), core.auditTrailClient(), later);
    condCalibrationSettingController = std::make_shared<CondCalibrationSettingController>(
        nullptr, &core.userManagement(), core.auditTrailClient(), later);
    turbCalibrationSettingController = std::make_shared<TurbCalibrationSettingController>(
        nullptr, &core.userManagement(), core.auditTrailClient(), later);
    for (CalibrationSettingUpdate* setting :
         std::initializer_list<CalibrationSettingUpdate*>{o2CalibrationSettingController.get(),
                                                          condCalibrationSettingController.get(),
                                                          turbCalibrationSettingController.get()}) {
        // The pointer is captured by value, so each queued read keeps its own controller and not
        // the loop's last one. The reads run in the order oxygen, conductivity, turbidity, and
        // before the method list's read, which a later step adds to the same queue.
        core.readAfterFirstFrame([setting] { setting->fetchBackendData(true); });
    }
}

void ProductGraph::buildBufferSetObjects() {
    // The buffer-set page of the data-transfer menu; its action texts follow the language.
    bufferImportExport = std::make_unique<BuffersetImportExport>();
    wiring::connectLanguageSwitch(core.language(), *bufferImportExport);
}

void ProductGraph::buildCalibrationExecutionObjects() {
    using namespace korvane::frontend;
    UserMangementController& users = core.userManagement();
    const auto audit = core.auditTrailClient();
    // One provider serves the pH, oxygen and conductivity runs. Its copies share the same
    // system-information object, and the turbidity run is created without it.
    const auto identity = korvane::frontend::app::makeDeviceIdentityProvider(
        korvane::systeminfo::SystemInfoFactory().create(), korvane::utils::isTargetHardware());
    // The pH and turbidity runs share ownership of their setting controllers, while the oxygen and
    // conductivity runs get bare pointers and depend on this graph to keep the settings alive.
    phCalibrationExecutionController = std::make_shared<PhCalibrationExecutionController>(
        phCalibrationSettingController, &users, nullptr, audit, identity, sensorListController.get(),
        temperatureController.get());
    // The oxygen, conductivity and turbidity runs read the comments entered in the results history.
    o2CalibrationExecutionController = std::make_unique<O2CalibrationExecutionController>(
        o2CalibrationSettingController.get(), &users, nullptr, audit, identity, resultsController.get(),
        sensorListController.get());
    condCalibrationExecutionController = std::make_unique<CondCalibrationExecutionController>(
        condCalibrationSettingController.get(), &users, nullptr, audit, identity, resultsController.get(),
        sensorListController.get());
    turbCalibrationExecutionController = std::make_unique<TurbCalibrationExecutionController>(
        turbCalibrationSettingController, &users, nullptr, audit, resultsController.get(), sensorListController.get());
    // Runs a lost interface left open are ended before the user can start one.
    calibrationCutNotice = std::make_unique<CalibrationCutNotice>(std::vector<CalibrationCutNotice::Kind>{
        {QStringLiteral("pH"), phCalibrationExecutionController.get()},
        {QStringLiteral("oxygen"), o2CalibrationExecutionController.get()},
        {QStringLiteral("conductivity"), condCalibrationExecutionController.get()},
        {QStringLiteral("turbidity"), turbCalibrationExecutionController.get()}},
        std::make_shared<CalibrationRunNotes>(AppPaths::getProductLocalAppConfigDirectory() +
                                              QStringLiteral("/calibration-runs")));
    // Called inside the constructor, thus before run() loads the main view, and only after all
    // four execution controllers it was given exist.
    calibrationCutNotice->check();
    o2UnrestoredSettingsNotice =
        std::make_unique<O2UnrestoredSettingsNotice>(std::make_shared<korvane::clients::O2CalibrationServiceClient>());
    o2UnrestoredSettingsNotice->check();
    // The braces fill the source struct by position: pH, oxygen, conductivity, turbidity. As each
    // field has its own controller class, a swapped pair would not compile. The provider is stored
    // because buildReportObjects() copies it later.
    calibrationReportData = korvane::frontend::app::makeCalibrationReportDataProvider(
        {phCalibrationExecutionController.get(), o2CalibrationExecutionController.get(),
         condCalibrationExecutionController.get(), turbCalibrationExecutionController.get()});
}

void ProductGraph::buildCalibrationInfoObjects() {
    using namespace korvane::frontend;
    // The history's rows come from the record selected in the results history.
    auto historyInfo = [results = resultsController.get()]() -> std::shared_ptr<ISensorCalibrationInfo> {
        // Makes a new adapter on each call over the same results controller, so the rows are taken
        // from the selection of that time and no adapter is kept here.
        return std::make_shared<SensorHistoryCalibrationInfoAdapter>(results);
    };
    // The sensor settings and the pH run are passed as shared pointers, the other three runs as
    // bare ones, so those three must outlive this controller.
    sensorCalibrationInfoController = std::make_unique<SensorCalibrationInfoController>(
        nullptr, &core.dateTime(), sensorSettingsController, historyInfo,
        phCalibrationExecutionController, o2CalibrationExecutionController.get(),
        condCalibrationExecutionController.get(), turbCalibrationExecutionController.get());
}

void ProductGraph::buildResultsObjects() {
    // Built ahead of the calibration, measurement and export steps, because they take this
    // controller for comments, the selected results or the CSV choices.
    resultsController = std::make_unique<ResultsController>(
        nullptr, &core.dateTime(), sensorListController.get(), temperatureController.get(), &core.sessionManager(),
        korvane::utils::grpc::backendTarget(), &core.userManagement());
    wiring::connectLanguageSwitch(core.language(), *resultsController);
}

// Calls the language handlers directly, without a language change having been signalled. Each
// pointer is used unchecked, so a call before buildBufferSetObjects() would go through null.
void ProductGraph::refreshLanguageTexts() {
    miscSettings->onLanguageChanged();
    phCalibrationSettingController->onLanguageChanged();
    resultsController->onLanguageChanged();
    core.sessionManager().onLanguageChanged();
    bufferImportExport->onLanguageChanged();
}

void ProductGraph::registerTessaroControllers() {
    // The product module is built over the core graph's module, which has to stay alive as long as
    // this one.
    tessaroModule = std::make_unique<TessaroControllerModule>(&core.controllerModule());
    tessaroModule->registerModule(QStringLiteral("Korvane.Tessaro"), 1, 0);
    // The sensor list controller is entered twice, under two names, so QML reaches the same object
    // through both. The setters take bare pointers, which is why this runs after all the
    // controllers listed have been built; the method host comes later and is not among them.
    tessaroModule->setSensorsData(sensorListController.get())
        .setSensorManager(sensorListController.get())
        .setFreeMeas(freeMeasurement.get())
        .setPhCalibrationSettings(phCalibrationSettingController.get())
        .setPhCalibrationExe(phCalibrationExecutionController.get())
        .setO2CalibrationSettings(o2CalibrationSettingController.get())
        .setO2CalibrationExe(o2CalibrationExecutionController.get())
        .setCondCalibrationSettings(condCalibrationSettingController.get())
        .setCondCalibrationExe(condCalibrationExecutionController.get())
        .setTurbCalibrationSettings(turbCalibrationSettingController.get())
        .setTurbCalibrationExe(turbCalibrationExecutionController.get())
        .setRidUridMethodSetting(ridUridSettings.get())
        .setRidUridMeasurement(ridUridMeasurement.get())
        .setMethodList(methodList.get())
        .setResults(resultsController.get())
        .setSensorSetting(sensorSettingsController.get())
        .setMiscSettings(miscSettings.get())
        .setTemperature(temperatureController.get())
        .setDevFeatures(devFeatures.get())
        .setPdfExport(pdfExport.get())
        .setWirelessSensorCtrl(wirelessSensorController.get())
        .setAppConstants(&appConstants)
        .setMethodEditor(methodEditor.get());
    // Last in the step, so that the initialisation finds every controller set above.
    tessaroModule->initializeControllers();
}

int ProductGraph::run() {
    QQmlApplicationEngine& engine = *core.engine();
    // Connected before load(), because signals the engine emits while loading would otherwise be
    // missed. The lambda holds a share of the storage watcher, so the watcher exists whenever the
    // step that starts it runs.
    wiring::connectStartSteps(engine, core.application(), core.systemEvents(), core.mainViewUrl(),
                              [watcher = core.storageWatcher()] { watcher->start(); });
    engine.load(core.mainViewUrl());
    // The root object exists only once load() has returned, and the wait for the first frame needs
    // that window, hence the order of these three calls.
    core.setMainWindow();
    core.startReadsAfterFirstFrame();
    logInformation() << "Orvel Trellium Tessaro Frontend UI loaded, starting event loop.";
    // Blocks until the application quits; the exit code goes back to serviceMain(), which then
    // deletes the engine.
    return QGuiApplication::exec();
}
