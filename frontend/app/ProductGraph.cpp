#include "frontend/app/ProductGraph.h"

#include "frontend/app/CoreGraph.h"
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/constants/DeviceChannels.h"
#include "frontend/measurement/MeasurementServiceDiscoveryControl.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "logging/Logger.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;
using korvane::logging::logInformation;

namespace sensors = korvane::frontend::sensors;
using korvane::sensor::MethodExecutionHost;

ProductGraph::ProductGraph(CoreGraph& core) : core(core) {
    buildSensorObjects();
    QQmlContext& context = *core.engine()->rootContext();
    registration::registerSensorTypes();
    registration::registerUserManagementTypes();
    registration::publishSensorContextProperties(
        context, {sensorListController.get(), autoReadStateHandler.get(), wirelessSensorController.get(),
                  sensorSettingsController.get(), &sensorSettingParameter, &core.userManagement(),
                  &core.sessionManager()});
    registration::RootContextObjects rootObjects;
    rootObjects.methodHost = methodHost.get();
    registration::publishRootContextProperties(context, rootObjects);
    registration::loadExtensions(*core.engine(), extensionComponents);
    registration::registerTimerAndLanguage();
    translation.loadLang();
    registration::publishTranslation(context, translation);
}

void ProductGraph::buildSensorObjects() {
    sensorListService = std::make_unique<sensors::SensorListService>();
    autoReadStateHandler = std::make_unique<sensors::VexAutoReadStateHandler>();
    sensorListController = std::make_unique<sensors::SensorListController>(
        sensorListService.get(), korvane::frontend::constants::DEVICE_SENSOR_CHANNELS,
        sensors::SensorListController::defaultHandler, autoReadStateHandler.get());
    wirelessSensorController = std::make_unique<sensors::WirelessSensorController>(
        nullptr, sensors::sensorListAccessOf(*sensorListService));
    QObject::connect(sensorListService.get(), &sensors::SensorListService::sensorsUpdated,
                     wirelessSensorController.get(), &sensors::WirelessSensorController::onSensorsUpdated);
    // No temperature controller exists yet.
    sensorSettingsController = std::make_shared<sensors::SensorSettingsController>(
        sensorListController.get(), nullptr, &core.userManagement());
    // Connected before the catalogue loads, so the lists follow its first load too.
    wiring::connectLanguageSwitch(translation, *sensorSettingsController);
    wiring::connectLanguageSwitch(translation, core.userManagement(), core.locationPicker());
    wiring::connectLoginState(core.sessionManager(), *sensorListService);
    calibrationActivity = std::make_unique<korvane::sensor::CalibrationActivitySource>();
    auto discovery = std::make_shared<korvane::sensor::MeasurementServiceDiscoveryControl>(
        std::make_shared<MeasurementServiceClient>());
    methodHost = std::make_unique<MethodExecutionHost>(discovery, MethodExecutionHost::kDiscoveryRecheckMs);
    methodHost->addActivitySource(calibrationActivity.get());
}

int ProductGraph::run() {
    QQmlApplicationEngine& engine = *core.engine();
    wiring::connectStartSteps(engine, core.application(), core.systemEvents(), core.mainViewUrl(),
                              [watcher = core.storageWatcher()] { watcher->start(); });
    engine.load(core.mainViewUrl());
    core.setMainWindow();
    logInformation() << "Orvel Trellium Tessaro Frontend UI loaded, starting event loop.";
    return QGuiApplication::exec();
}
