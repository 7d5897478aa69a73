#include "sensors/SensorBackendModule.h"

#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "measurement/MeasurementServiceImpl.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "phcalibration/PhExecutorCalculator.h"
#include "sensorclient/VexSensorManagerApiClient.h"

namespace korvane::sensor {
namespace {
constexpr const char* kDefaultSensorManagerUrl = "http://127.0.0.1:8000";
constexpr int32_t kRequestTimeoutMs = 10000;
constexpr bool kLogPayloads = true;

// A database layer on a new connection of the given name.
template <class Layer>
std::shared_ptr<Layer> makeLayer(const SensorBackendConfig& config, const std::string& connectionName) {
    auto connection = config.connectionFactory ? config.connectionFactory(connectionName) : nullptr;
    if (!connection) throw SensorBackendStartupError(connectionName + " database layer has no connection");
    return std::make_shared<Layer>(std::move(connection));
}
}  // namespace

// Members in declaration order; they are destroyed in reverse.
struct SensorBackendModule::Impl {
    SensorBackendConfig config;
    mutable std::mutex settingsMutex;
    SensorMiscSettings settings;
    std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensorManager;
    std::shared_ptr<measurement::MeasurementManager> measurementManager;
    std::shared_ptr<measurementServiceImpl> measurementService;
    std::shared_ptr<phcal::PhCalibrationManager> phCalibrationManager;
    std::shared_ptr<phCalibrationServiceImpl> phCalibrationService;

    void createPhCalibrationManager();
};

void SensorBackendModule::Impl::createPhCalibrationManager() {
    auto temperature = [this]() -> std::optional<double> {
        std::lock_guard lock(settingsMutex);
        return settings.manualTemperature;
    };
    phCalibrationManager = std::make_shared<phcal::PhCalibrationManager>(
        makeLayer<dblayer::DbPhCalibrationManagement>(config, "PhCalibration"),
        makeLayer<dblayer::DbCalibrationManagement>(config, "PhCalibrationResults"), sensorManager, temperature,
        phcal::phExecutorCalculatorFactory(), config.actingUser);
    phCalibrationManager->onCalibrationResultAdded = [this](const std::string&) {
        measurementManager->triggerEventDetection();
    };
}

SensorBackendModule::SensorBackendModule(SensorBackendConfig config, const std::string& configDirectory)
    : impl(std::make_unique<Impl>()) {
    impl->config = std::move(config);
    std::shared_ptr<tessaro::vex::IVexSensorManagerApiClient> client = impl->config.sensorManagerApiClient;
    if (!client) client = std::make_shared<tessaro::vex::VexSensorManagerApiClient>(kDefaultSensorManagerUrl, kRequestTimeoutMs);
    impl->sensorManager = std::make_shared<core::lib::measurement::vex::VexSensorManager>(client);
    impl->measurementManager = std::make_shared<measurement::MeasurementManager>(impl->sensorManager, configDirectory);
    impl->measurementManager->setSupportedSensorTypes(impl->config.enabledSensorTypes);
    impl->createPhCalibrationManager();
    logging::logInformation() << "SensorBackendModule: initialized";
}

SensorBackendModule::~SensorBackendModule() { stopPolling(); }

void SensorBackendModule::registerServices(grpcserver::GrpcHost& host) {
    impl->measurementService = std::make_shared<measurementServiceImpl>(impl->measurementManager, kLogPayloads);
    host.addService(impl->measurementService);
    impl->phCalibrationService = std::make_shared<phCalibrationServiceImpl>(impl->phCalibrationManager, kLogPayloads);
    host.addService(impl->phCalibrationService);
}

void SensorBackendModule::setSensorDiscoveryActive(bool active) {
    impl->measurementManager->setSensorDiscoveryActive(active);
}

bool SensorBackendModule::isSensorDiscoveryActive() const { return impl->measurementManager->isSensorDiscoveryActive(); }

void SensorBackendModule::stopPolling() {
    impl->sensorManager->StopUpdatingSensorlist();
    impl->measurementManager->stop();
}

void SensorBackendModule::updateMiscSettings(const SensorMiscSettings& settings) {
    std::lock_guard lock(impl->settingsMutex);
    impl->settings = settings;
}

SensorMiscSettings SensorBackendModule::miscSettings() const {
    std::lock_guard lock(impl->settingsMutex);
    return impl->settings;
}

std::shared_ptr<core::lib::measurement::vex::VexSensorManager> SensorBackendModule::sensorManager() const {
    return impl->sensorManager;
}

std::shared_ptr<measurement::MeasurementManager> SensorBackendModule::measurementManager() const {
    return impl->measurementManager;
}

}  // namespace korvane::sensor
