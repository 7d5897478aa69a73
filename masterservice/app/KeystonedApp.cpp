#include "app/KeystonedApp.h"

#include "app/UnitList.h"
#include "controllers/CutRestore.h"
#include "controllers/DeviceResetController.h"
#include "controllers/MasterServiceController.h"
#include "controllers/MasterServiceControllerModule.h"
#include "controllers/ServiceNotificationController.h"
#include "controllers/SystemImportController.h"
#include "dbutils/DbUtils.h"
#include "dbutils/PostgresDbProvider.h"
#include "frontend/core/services/LocalSettings.h"
#include "frontend/core/themes/AppStyle.h"
#include "grpc/MasterServiceImpl.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "settings/SystemImportRestore.h"
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"
#include "utils/TargetHardware.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <memory>
#include <pthread.h>

using korvane::logging::logInformation;

namespace {
volatile std::sig_atomic_t terminationRequested = 0;

void requestTermination(int) { terminationRequested = 1; }

// The framework holds termination signals back during start-up; from here on they only set the
// flag (one held back since is delivered now), which the main thread polls.
void installTerminationHandler() {
    std::signal(SIGTERM, requestTermination);
    std::signal(SIGINT, requestTermination);
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGTERM);
    sigaddset(&requests, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &requests, nullptr);
}

const QUrl kMainView(QStringLiteral("qrc:/core/features/master_service/qml/MasterServiceMain.qml"));

// Off the instrument the units stay untouched unless KORVANE_KEYSTONED_UNITS=launch asks to
// treat them as on the instrument (through the program table's stand-ins).
bool unitsAreLive(bool targetHardware) {
    return targetHardware || qEnvironmentVariable("KORVANE_KEYSTONED_UNITS") == QLatin1String("launch");
}

korvane::grpcserver::GrpcHostSettings grpcSettings() {
    korvane::grpcserver::GrpcHostSettings settings;
    settings.title = "Orvel Trellium Tessaro Master Service";
    settings.port = 50060;
    settings.portVariable = "KORVANE_KEYSTONED_GRPC_PORT";
    return settings;
}

void logStorageBoxProtocols(const korvane::masterservice::StorageBoxSettings& settings) {
    logInformation() << "Storage box protocols: MTP " << (settings.mtpEnabled ? "enabled" : "disabled") << ", SMB "
                     << (settings.smbEnabled ? "enabled" : "disabled");
}
}  // namespace

std::int32_t KeystonedApp::serviceMain() {
    installTerminationHandler();
    logInformation() << "Orvel Trellium Tessaro Master Service started";
    const bool targetHardware = korvane::utils::isTargetHardware();
    const bool live = unitsAreLive(targetHardware);
    const int windowVisibility = targetHardware ? QWindow::FullScreen : QWindow::Windowed;

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    int qtArgc = getArgc();
    QGuiApplication application(qtArgc, getArgv());

    auto* terminationPoll = new QTimer(&application);
    QObject::connect(terminationPoll, &QTimer::timeout, &application, [terminationPoll] {
        if (!terminationRequested) return;
        terminationPoll->stop();
        logInformation() << "Termination requested, closing application.";
        QCoreApplication::quit();
    });
    terminationPoll->start(100);

    const korvane::masterservice::StorageBoxSettings storageBox =
        korvane::masterservice::readStorageBoxSettings(korvane::localSettingsFilePath());
    korvane::ServiceHandlers units = korvane::masterservice::buildUnitList(storageBox);
    logStorageBoxProtocols(storageBox);

    auto* masterService = new korvane::MasterServiceController(&application, units, live);
    auto configFactory = std::make_shared<korvane::tessaro::dbconfig::TessaroDbConfigFactory>();
    auto providerFactory = std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory);
    // A system import restores the whole database; an audit trail that is on stays on, keeps its
    // entries and records the import, or, where the restored database does not go live, its failure.
    auto restoreRule = std::make_shared<korvane::applicationsettings::SystemImportRestore>();
    auto dbUtils = std::make_shared<korvane::utils::DbUtils>(
        configFactory, providerFactory, korvane::applicationsettings::SystemImportRestore::ruleOf(restoreRule),
        korvane::applicationsettings::SystemImportRestore::failureOf(restoreRule));
    std::shared_ptr<korvane::projectconfig::DbConfig> dbConfig = configFactory->create();

    auto* deviceReset = new korvane::DeviceResetController(&application, masterService, configFactory, providerFactory);
    // A restore a kill cut short is cleaned and told before anything else uses the database.
    auto cutRestore = std::make_shared<korvane::CutRestore>(providerFactory, dbConfig, restoreRule);
    cutRestore->cleanAtStart();
    auto* systemImport =
        new korvane::SystemImportController(&application, masterService, dbUtils, dbConfig, restoreRule, cutRestore);
    auto* serviceNotification = new korvane::ServiceNotificationController(&application);

    auto host = std::make_shared<korvane::grpcserver::GrpcHost>(grpcSettings());
    host->addService(std::make_shared<MasterServiceImpl>(
        std::make_unique<MasterServiceRequestHandler>(systemImport, deviceReset, serviceNotification), true));
    korvane::serviceinit::ServiceParts parts;
    parts.add(host);
    if (!parts.start()) {
        return 1;
    }
    logInformation() << "Orvel Trellium Tessaro Master Service gRPC server listening on: " << host->address();

    QObject::connect(&application, &QCoreApplication::aboutToQuit, masterService, [&parts, masterService] {
        logInformation() << "Shutting down gRPC server...";
        parts.stop();
        masterService->applicationAboutToQuit();
    }, Qt::DirectConnection);

    signalReady();
    logInformation() << "Orvel Trellium Tessaro Master Service is ready to accept connections.";

    MasterServiceControllerModule module;
    module.registerModule(QStringLiteral("Korvane.MasterService"), 1, 0)
        ->setMasterServiceController(masterService)
        ->setDeviceResetController(deviceReset)
        ->setSystemImportController(systemImport)
        ->setServiceNotificationController(serviceNotification)
        ->setWindowVisibility(windowVisibility)
        ->initializeControllers();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/core/modules"));
    korvane::frontend::core::registerAppStyle();
    // The units launch once the main view has been created (or failed to), so that the view shows
    // the list from the first start on.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &application,
                     [masterService, systemImport, cutRestore, live](QObject* created, const QUrl& url) {
                         if (url != kMainView) return;
                         if (!created) {
                             korvane::logging::logError() << "Failed to load QML file";
                             QCoreApplication::exit(-1);
                         }
                         // An import a kill left undone is told first; the units follow once read.
                         if (cutRestore->importNotDone()) systemImport->tellImportNotDone();
                         else if (live) masterService->startLaunchingService();
                     }, Qt::QueuedConnection);
    engine.load(kMainView);
    return application.exec();
}
