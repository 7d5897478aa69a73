/*
 * Assembles the sensor backend and owns its parts: database layers, the client to the sensor
 * manager, the measurement, calibration and settings managers, the type handlers and the gRPC
 * services. Construction runs from the bottom up, because each stage takes shared pointers from
 * the one before it; the handler registry is published last. Stored calibration results flow back
 * through callbacks that invalidate the sensor's cached summary and wake event detection. Several
 * callbacks hold a pointer to the module, so polling is stopped before the members are destroyed.
 */
#include "sensors/SensorBackendModule.h"
#include "utils/ProbelinkdPort.h"

#include <QSqlDatabase>

#include "condcalibration/CondCalibrationServiceImpl.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbCondCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "grpcserver/GrpcHost.h"
#include "o2calibration/O2CalibrationServiceImpl.h"
#include "turbcalibration/TurbCalibrationServiceImpl.h"
#include "constants/ReportTemperatureUnit.h"
#include "logging/Logger.h"
#include "measurement/MeasurementServiceImpl.h"
#include "calibration/SensorHolding.h"
#include "calibrationdata/SensorCalibrationDataManager.h"
#include "condcalibration/CondCalibrationManager.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "phcalibration/PhExecutorCalculator.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "dbschema/SensorSchema.h"
#include "sensors/handlers/BodSensorTypeHandler.h"
#include "sensors/handlers/ConductivitySensorTypeHandler.h"
#include "sensors/handlers/LyrSensorTypeHandler.h"
#include "sensors/handlers/OrpSensorTypeHandler.h"
#include "sensors/handlers/PhSensorTypeHandler.h"
#include "sensors/handlers/TurbiditySensorTypeHandler.h"
#include "sensorsettings/SensorSettingsManager.h"
#include "sensorsettings/SensorSettingsServiceImpl.h"
#include "measurementresults/DbMeasurementResultsManagement.h"
#include "measurementresults/MeasurementResultsManager.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"
#include "systeminfo/SystemInfoFactory.h"

namespace korvane::sensor {
namespace {
// Every exchange with the sensor manager, a record write's deadline among them.
constexpr int32_t kRequestTimeoutMs =
    static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(calib::kRecordLandingTime).count());
// At the stop, what the calls to the sensor manager under way are given to end.
constexpr std::chrono::milliseconds kStopGrace{2000};
// Handed to each service at registration, so this one constant switches payload logging for the
// whole module.
constexpr bool kLogPayloads = true;
// Used when the configuration names no types. The codes are those createSensorTypeHandler() knows,
// so a new type needs an entry in both places.
const std::set<int> kAllSensorTypes = {1, 2, 3, 4, 5, 6};

// A missing factory, a null connection and an invalid one all end in the same startup error, so
// callers receive a usable object or an exception. The name identifies the connection in that
// error.
std::unique_ptr<QSqlDatabase> openSensorConnection(const SensorBackendConfig& config, const std::string& name) {
    std::unique_ptr<QSqlDatabase> connection;
    if (config.connectionFactory) connection = config.connectionFactory(name);
    if (!connection || !connection->isValid())
        throw SensorBackendStartupError("Sensor database unavailable (connection '" + name + "')");
    return connection;
}

void checkSensorSchema(const SensorBackendConfig& config) {
    // Without an expected version the check is skipped and no connection is opened for it.
    if (!config.expectedSensorSchemaVersion) return;
    std::optional<int> stored;
    {
        // The enclosing block ends the check's connection before the versions are compared, so it
        // is gone both when the mismatch is thrown and when the layers open theirs.
        const auto connection = openSensorConnection(config, "SensorSchemaCheck");
        stored = readSensorSchemaVersion(*connection);
    }
    const int expected = *config.expectedSensorSchemaVersion;
    // An empty optional compares unequal to every number, so a database without a stored version
    // fails too and is reported as "none".
    if (stored != expected) {
        throw SensorBackendStartupError("Sensor schema version mismatch: expected " + std::to_string(expected) +
                                        ", found " + (stored ? std::to_string(*stored) : std::string("none")));
    }
}

// Opens a connection under the given name and hands its ownership to the new layer, so no two
// layers share one. Further constructor arguments are passed through by value. A connection
// failure leaves as the startup error.
template <class Layer, class... Extra>
std::shared_ptr<Layer> layerOn(const SensorBackendConfig& config, const std::string& name, Extra... extra) {
    return std::make_shared<Layer>(openSensorConnection(config, name), extra...);
}

// The handler of a sensor type code, each with its own copy of the dependencies; null for any
// other code.
std::shared_ptr<SensorTypeHandler> createSensorTypeHandler(int typeCode, const SensorTypeHandlerDependencies& deps) {
    switch (typeCode) {
        case 1:
            return std::make_shared<PhSensorTypeHandler>(deps);
        case 2:
            return std::make_shared<LyrSensorTypeHandler>(deps);
        case 3:
            return std::make_shared<ConductivitySensorTypeHandler>(deps);
        case 4:
            return std::make_shared<OrpSensorTypeHandler>(deps);
        case 5:
            return std::make_shared<TurbiditySensorTypeHandler>(deps);
        case 6:
            return std::make_shared<BodSensorTypeHandler>(deps);
        default:
            return nullptr;
    }
}
}  // namespace

// Members in declaration order; they are destroyed in reverse.
struct SensorBackendModule::Impl {
    // First member, hence destroyed last.
    SensorBackendConfig config;
    // Guards the settings member only; the cache has its own mutex and the registry is exchanged
    // atomically.
    mutable std::mutex settingsMutex;
    SensorMiscSettings settings;
    // Declared ahead of the measurement manager because the summary provider given to that manager
    // keeps a reference to it.
    CalibrationSummaryCache cache;
    std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensorManager;
    std::shared_ptr<dblayer::DbPhCalibrationManagement> phCalibrationDb;
    std::shared_ptr<dblayer::DbCondCalibrationManagement> condCalibrationDb;
    std::shared_ptr<dblayer::DbO2CalibrationManagement> o2CalibrationDb;
    std::shared_ptr<dblayer::DbTurbCalibrationManagement> turbCalibrationDb;
    std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettingDb;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<measurement::MeasurementManager> measurementManager;
    std::shared_ptr<phcal::PhCalibrationManager> phCalibrationManager;
    std::shared_ptr<condcal::CondCalibrationManager> condCalibrationManager;
    std::shared_ptr<o2cal::O2CalibrationManager> o2CalibrationManager;
    std::shared_ptr<turbcal::TurbCalibrationManager> turbCalibrationManager;
    std::shared_ptr<sensorsettings::SensorSettingsManager> sensorSettingsManager;
    std::shared_ptr<SensorCalibrationDataManager> calibrationDataManager;
    // Read and written through the atomic shared_ptr functions, since handlerOf() can be called
    // from a polling thread while the constructor is still running. It is null until the
    // constructor's last step.
    std::shared_ptr<const SensorTypeRegistry> registry;
    std::shared_ptr<measurementServiceImpl> measurementService;
    std::shared_ptr<phCalibrationServiceImpl> phCalibrationService;
    std::shared_ptr<CondCalibrationServiceImpl> condCalibrationService;
    std::shared_ptr<o2CalibrationServiceImpl> o2CalibrationService;
    std::shared_ptr<TurbCalibrationServiceImpl> turbCalibrationService;
    std::shared_ptr<SensorSettingsServiceImpl> sensorSettingsService;
    // Stays null when measurement results are disabled, which is what registerServices() tests
    // before it adds that service.
    std::shared_ptr<vex::measurementresults::MeasurementResultsManager> measurementResultsManager;
    std::shared_ptr<VexMeasurementResultsServiceImpl> measurementResultsService;

    void createDatabaseLayers();
    void createCalibrationManagers();
    void createSettingsAndCalibrationDataManagers();
    void createMeasurementResults();
    SensorTypeHandlerDependencies makeHandlerDependencies() const;
};

// The values are matched to the dependency members by position, so their order here has to follow
// the declaration. The pointers are copied as they are at the time of the call; called before the
// managers exist, it would hand out null pointers.
SensorTypeHandlerDependencies SensorBackendModule::Impl::makeHandlerDependencies() const {
    return {sensorSettingsManager, calibrationDataManager, phCalibrationManager,
            condCalibrationManager, o2CalibrationManager, config.instrumentIdentityProvider};
}

// Each layer gets its own connection name. Qt registers connections by name, and adding a second
// one under a name in use replaces the first, so a new layer needs a name of its own.
void SensorBackendModule::Impl::createDatabaseLayers() {
    const SensorBackendConfig& c = config;
    phCalibrationDb = layerOn<dblayer::DbPhCalibrationManagement>(c, "PhCalibration");
    // One shared object serves all calibration managers as well as the settings and calibration
    // data managers. The result hook set on it in the constructor therefore covers what any of
    // them store through it.
    calibrationDb = layerOn<dblayer::DbCalibrationManagement>(c, "Calibration");
    condCalibrationDb = layerOn<dblayer::DbCondCalibrationManagement>(c, "CondCalibration", QUuid());
    o2CalibrationDb = layerOn<dblayer::DbO2CalibrationManagement>(c, "O2Calibration", QUuid());
    turbCalibrationDb = layerOn<dblayer::DbTurbCalibrationManagement>(c, "TurbCalibration", QUuid());
    sensorSettingDb = layerOn<dblayer::DbSenorSettingManagement>(c, "SensorSetting");
}

// Needs the database layers and the sensor manager to exist already, because the managers copy
// those pointers when they are created.
void SensorBackendModule::Impl::createCalibrationManagers() {
    // The manager keeps this function and not a value, so a manual temperature changed through
    // updateMiscSettings() counts from the next call on. It captures the Impl, which must outlive
    // its use.
    auto temperature = [this]() -> std::optional<double> {
        std::lock_guard lock(settingsMutex);
        return settings.manualTemperature;
    };
    // Only the pH manager takes the temperature source and an executor factory. The directory for
    // pending results is the same default one for all four managers.
    phCalibrationManager = std::make_shared<phcal::PhCalibrationManager>(
        phCalibrationDb, calibrationDb, sensorManager, temperature, phcal::phExecutorCalculatorFactory(),
        config.actingUser, phcal::PhStepTiming(), sensor::PendingCalibrationResults::defaultDirectory());
    condCalibrationManager = std::make_shared<condcal::CondCalibrationManager>(
        condCalibrationDb, calibrationDb, sensorManager, config.actingUser, condcal::CondStepTiming(),
        sensor::PendingCalibrationResults::defaultDirectory());
    // The oxygen manager takes one directory more than the others, for saved runtime settings,
    // placed before the one for pending results.
    o2CalibrationManager = std::make_shared<o2cal::O2CalibrationManager>(
        o2CalibrationDb, calibrationDb, sensorManager, config.actingUser, o2cal::O2StepTiming(),
        o2cal::SavedRuntimeSettingsStore::defaultDirectory(), sensor::PendingCalibrationResults::defaultDirectory());
    turbCalibrationManager = std::make_shared<turbcal::TurbCalibrationManager>(
        turbCalibrationDb, calibrationDb, sensorManager, config.actingUser, turbcal::TurbTiming(),
        sensor::PendingCalibrationResults::defaultDirectory());
}

// Runs after createCalibrationManagers(), whose managers are captured below.
void SensorBackendModule::Impl::createSettingsAndCalibrationDataManagers() {
    sensorSettingsManager =
        std::make_shared<sensorsettings::SensorSettingsManager>(sensorSettingDb, calibrationDb, sensorManager);
    // The lambdas capture these local copies and not the Impl, so each keeps its manager alive for
    // as long as the data manager holds the lambda.
    const auto ph = phCalibrationManager;
    const auto cond = condCalibrationManager;
    const auto o2 = o2CalibrationManager;
    calibrationDataManager = std::make_shared<SensorCalibrationDataManager>(
        sensorManager, calibrationDb,
        [ph](const auto& request, auto& response) { ph->GetASpecificCalibrationResult(request, response); },
        [cond](const auto& request, auto& response) { cond->GetASpecificCalibrationResult(request, response); },
        [o2](const auto& request, auto& response) { o2->GetASpecificO2CalibrationResult(request, response); },
        config.actingUser);
}

// Called only when measurement results are enabled. It needs the calibration data manager and the
// oxygen manager, so it comes after both creation steps.
void SensorBackendModule::Impl::createMeasurementResults() {
    const SensorBackendConfig& c = config;
    auto results = layerOn<dblayer::DbMeasurementResultsManagement>(c, "MeasurementResults");
    // A second settings layer on a connection of its own, separate from the one the settings
    // manager uses.
    auto resultSettings = layerOn<dblayer::DbSenorSettingManagement>(c, "MeasurementResultsSensorSetting");
    std::shared_ptr<systeminfo::ISystemInfo> systemInfo = systeminfo::SystemInfoFactory().create();
    measurementResultsManager = std::make_shared<vex::measurementresults::MeasurementResultsManager>(
        results, resultSettings, std::move(systemInfo), calibrationDataManager);
    constants::setReportTemperatureUnitProvider(c.temperatureUnitProvider);
    // The CSV export's oxygen calibration settings, from the oxygen calibration manager.
    measurementResultsManager->setO2SettingFetch(
        [manager = o2CalibrationManager](const proto::korvane::ds::common::UniqueID& version,
                                         proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response) {
            // The fetch reports true each time, so whether the version was found has to be read
            // from the response.
            manager->GetASpecificVersionOfO2CalibrationSetting(version, response);
            return true;
        });
    // Results read back carry no CSV settings; the export takes the ones in force.
    if (c.csvSettingsProvider) measurementResultsManager->setCsvSettingsFetch(c.csvSettingsProvider);
}

SensorBackendModule::SensorBackendModule(SensorBackendConfig config, const std::string& configDirectory)
    : impl(std::make_unique<Impl>()) {
    // The configuration is moved into the Impl first and used through that copy from here on, as
    // the parameter is left moved-from.
    impl->config = std::move(config);
    const SensorBackendConfig& c = impl->config;
    // Comes before any layer is created, so a mismatch ends the construction without a single
    // manager or polling object existing.
    checkSensorSchema(c);
    impl->createDatabaseLayers();

    // A client supplied by the configuration takes precedence, which allows a substitute;
    // otherwise one is made for the local daemon with the common request timeout.
    std::shared_ptr<tessaro::vex::IVexSensorManagerApiClient> client = c.sensorManagerApiClient;
    if (!client) client = std::make_shared<tessaro::vex::VexSensorManagerApiClient>("http://" + utils::probelinkdLocalAddress(), kRequestTimeoutMs);
    impl->sensorManager = std::make_shared<core::lib::measurement::vex::VexSensorManager>(client);
    impl->measurementManager = std::make_shared<measurement::MeasurementManager>(impl->sensorManager, configDirectory);
    // Passed on as configured, even when empty; the replacement by all types further down applies
    // to the handler registry only.
    impl->measurementManager->setSupportedSensorTypes(c.enabledSensorTypes);
    // Both lambdas call back into this module. Until the registry is published handlerOf() returns
    // null, so a pass that early finds no handler.
    impl->measurementManager->setCalibrationSummaryProvider(CalibrationSummaryProvider(
        impl->cache, [this](const std::string& id) { return handlerOf(id); },
        [this] { return miscSettings().externalCalibrationAccepted; }));
    impl->createCalibrationManagers();
    impl->createSettingsAndCalibrationDataManagers();
    // Without this step the results manager stays null and its service is never registered.
    if (c.enableMeasurementResults) impl->createMeasurementResults();

    // A result stored by the pH, conductivity or turbidity manager, or added as a new oxygen-kind
    // item, refreshes the sensor's calibration summary at the next pass.
    const auto invalidate = [this](const std::string& sensorId) { invalidateCalibrationSummary(sensorId); };
    // The callbacks are attached only after all managers exist. Each one holds a pointer to this
    // module.
    impl->phCalibrationManager->onCalibrationResultAdded = invalidate;
    impl->condCalibrationManager->onCalibrationResultAdded = invalidate;
    impl->turbCalibrationManager->onCalibrationResultAdded = invalidate;
    impl->calibrationDataManager->onCalibrationStored = invalidate;
    // The oxygen manager announces nothing, yet its runs change the sensor's summary: every result
    // the store takes, oxygen runs and result updates included, refreshes it too.
    impl->calibrationDb->setResultStoredHook(invalidate);

    // An empty set means every known type. With {1, 3} configured, only the pH and conductivity
    // handlers are requested from the factory.
    const std::set<int>& types = c.enabledSensorTypes.empty() ? kAllSensorTypes : c.enabledSensorTypes;
    // Taken after all managers have been created, since the handlers work with the pointers copied
    // here.
    const SensorTypeHandlerDependencies deps = impl->makeHandlerDependencies();
    // Stored as a finished object in one atomic step: a concurrent reader sees either no registry
    // or the complete one.
    std::atomic_store(&impl->registry,
                      std::make_shared<const SensorTypeRegistry>(SensorTypeRegistry::build(
                          types, [&deps](int code) { return createSensorTypeHandler(code, deps); })));
    logging::logInformation() << "SensorBackendModule: initialized";
}

// Stops the work that calls back into the module while the Impl is still intact. The owner may
// have called stopPolling() before, so the sequence has to bear running twice.
SensorBackendModule::~SensorBackendModule() { stopPolling(); }

// Each service is kept in the Impl and also handed to the host, so both share its ownership. Has
// to be called on a fully constructed module, because the settings service receives the registry
// as it stands at this moment.
void SensorBackendModule::registerServices(grpcserver::GrpcHost& host) {
    impl->measurementService = std::make_shared<measurementServiceImpl>(impl->measurementManager, kLogPayloads);
    host.addService(impl->measurementService);
    impl->phCalibrationService = std::make_shared<phCalibrationServiceImpl>(impl->phCalibrationManager, kLogPayloads);
    host.addService(impl->phCalibrationService);
    impl->condCalibrationService =
        std::make_shared<CondCalibrationServiceImpl>(impl->condCalibrationManager, kLogPayloads);
    host.addService(impl->condCalibrationService);
    impl->o2CalibrationService = std::make_shared<o2CalibrationServiceImpl>(impl->o2CalibrationManager, kLogPayloads);
    host.addService(impl->o2CalibrationService);
    impl->turbCalibrationService =
        std::make_shared<TurbCalibrationServiceImpl>(impl->turbCalibrationManager, kLogPayloads);
    host.addService(impl->turbCalibrationService);
    // A settings change made through this service can invalidate the sensor's summary by the
    // supplied callback, the same path a stored result takes.
    impl->sensorSettingsService = std::make_shared<SensorSettingsServiceImpl>(
        impl->sensorSettingsManager,
        SensorSettingsServiceDeps{std::atomic_load(&impl->registry), impl->sensorManager,
                                  [this](const std::string& id) { invalidateCalibrationSummary(id); },
                                  impl->config.actingUser},
        kLogPayloads);
    host.addService(impl->sensorSettingsService);
    // Null when the feature is disabled in the configuration; the host then does not offer this
    // service.
    if (impl->measurementResultsManager) {
        impl->measurementResultsService =
            std::make_shared<VexMeasurementResultsServiceImpl>(impl->measurementResultsManager, kLogPayloads);
        host.addService(impl->measurementResultsService);
    }
}

void SensorBackendModule::setSensorDiscoveryActive(bool active) {
    impl->measurementManager->setSensorDiscoveryActive(active);
}

bool SensorBackendModule::isSensorDiscoveryActive() const { return impl->measurementManager->isSensorDiscoveryActive(); }

// The order matters: the client is shut down first, so calls still waiting on the sensor manager
// end within the grace time and the two stops after it need not sit out a full request timeout.
void SensorBackendModule::stopPolling() {
    // Whatever the sensor manager does, no call to it holds up the stop for longer than this.
    impl->sensorManager->GetApiClient()->Shutdown(kStopGrace);
    impl->sensorManager->StopUpdatingSensorlist();
    impl->measurementManager->stop();
}

// Replaces the settings as a whole, so readers see the old set or the new one but no mixture.
// Cached summaries need no invalidation: acceptance is worked out anew in each pass, and the
// change shows in the next one.
void SensorBackendModule::updateMiscSettings(const SensorMiscSettings& settings) {
    std::lock_guard lock(impl->settingsMutex);
    impl->settings = settings;
}

// Returns a copy, so the lock is not held while the caller works with it.
SensorMiscSettings SensorBackendModule::miscSettings() const {
    std::lock_guard lock(impl->settingsMutex);
    return impl->settings;
}

// Invalidate first, then trigger: a pass woken before the removal could still find the old summary
// cached.
void SensorBackendModule::invalidateCalibrationSummary(const std::string& sensorId) {
    impl->cache.invalidate(sensorId);
    impl->measurementManager->triggerEventDetection();
}

// Null in three cases: the registry is not published yet, the sensor is not listed, or the
// registry has no handler for its type. Callers have to check. A listed sensor of type code 3
// leads to the conductivity handler, provided that type is enabled.
std::shared_ptr<SensorTypeHandler> SensorBackendModule::handlerOf(const std::string& sensorId) const {
    const auto registry = std::atomic_load(&impl->registry);
    if (!registry) return nullptr;
    const auto sensor = impl->sensorManager->GetSensor(sensorId);
    return sensor ? registry->handlerFor(static_cast<int>(sensor->GetSensorType())) : nullptr;
}

std::shared_ptr<core::lib::measurement::vex::VexSensorManager> SensorBackendModule::sensorManager() const {
    return impl->sensorManager;
}

// The returned pointer shares ownership, but the manager's summary provider refers to this module
// and its cache. Holding the pointer does not keep those alive, so passes must have ended before
// the module goes.
std::shared_ptr<measurement::MeasurementManager> SensorBackendModule::measurementManager() const {
    return impl->measurementManager;
}

std::shared_ptr<dblayer::DbPhCalibrationManagement> SensorBackendModule::phCalibrationDb() const {
    return impl->phCalibrationDb;
}
std::shared_ptr<dblayer::DbO2CalibrationManagement> SensorBackendModule::o2CalibrationDb() const {
    return impl->o2CalibrationDb;
}
std::shared_ptr<dblayer::DbSenorSettingManagement> SensorBackendModule::sensorSettingDb() const {
    return impl->sensorSettingDb;
}
// The same object the managers write through, so results stored by a caller with it trigger the
// invalidation hook as well.
std::shared_ptr<dblayer::DbCalibrationManagement> SensorBackendModule::calibrationDb() const {
    return impl->calibrationDb;
}
std::shared_ptr<SensorCalibrationDataManager> SensorBackendModule::sensorCalibrationDataManager() const {
    return impl->calibrationDataManager;
}
// Loaded atomically like every other access; the caller's pointer keeps the registry alive
// independently of the module.
std::shared_ptr<const SensorTypeRegistry> SensorBackendModule::sensorTypeRegistry() const {
    return std::atomic_load(&impl->registry);
}
// A reference into the Impl, unlike the shared pointers above: it is valid only as long as the
// module exists.
CalibrationSummaryCache& SensorBackendModule::calibrationSummaryCache() { return impl->cache; }

}  // namespace korvane::sensor
