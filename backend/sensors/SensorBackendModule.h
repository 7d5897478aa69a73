#pragma once

#include "korvane_datastructures_common.pb.h"
#include "measurement/MeasurementManager.h"
#include "sensorclient/IVexSensorManagerApiClient.h"
#include "sensors/CalibrationSummaryProvider.h"
#include "sensors/SensorTypeRegistry.h"
#include "sensors/VexSensorManager.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class measurementServiceImpl;

namespace korvane::sensor {
class SensorCalibrationDataManager;
}

namespace korvane::dblayer {
class DbPhCalibrationManagement;
class DbCalibrationManagement;
class DbCondCalibrationManagement;
class DbO2CalibrationManagement;
class DbTurbCalibrationManagement;
class DbSenorSettingManagement;
}  // namespace korvane::dblayer

namespace korvane::grpcserver {
class GrpcHost;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::sensor {

// The start-up configuration of the sensor middleware.
struct SensorBackendConfig {
    std::set<int> enabledSensorTypes;
    std::function<std::unique_ptr<QSqlDatabase>(const std::string&)> connectionFactory;
    std::shared_ptr<tessaro::vex::IVexSensorManagerApiClient> sensorManagerApiClient;
    std::function<std::pair<std::string, std::string>()> instrumentIdentityProvider;
    std::optional<int> expectedSensorSchemaVersion;
    bool enableMeasurementResults = false;
    std::function<bool()> temperatureUnitProvider;
    // The CSV export settings in force, for results read back without their own; none when empty.
    std::function<bool(proto::korvane::ds::common::CSVExportSettings&)> csvSettingsProvider;
    // The check of the acting user of calibration writes.
    std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
};

// The two instrument settings the backend hands the middleware; until then external
// calibrations are not accepted and there is no manual temperature.
struct SensorMiscSettings {
    bool externalCalibrationAccepted = false;
    std::optional<double> manualTemperature;
};

class SensorBackendStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds, wires and owns the sensor side of the backend: the sensor-manager client, the sensor
// list manager, the database layers, the measurement, calibration, settings and results
// managers, the sensor type registry and their services.
class SensorBackendModule {
public:
    // configDirectory: the application configuration directory (the sensor-manager address file).
    SensorBackendModule(SensorBackendConfig config, const std::string& configDirectory);
    ~SensorBackendModule();
    SensorBackendModule(const SensorBackendModule&) = delete;
    SensorBackendModule& operator=(const SensorBackendModule&) = delete;

    // Creates the service objects and adds them to the host, before it starts.
    void registerServices(grpcserver::GrpcHost& host);
    void startPolling() { setSensorDiscoveryActive(true); }
    void setSensorDiscoveryActive(bool active);
    bool isSensorDiscoveryActive() const;
    // Ends the polling task, then the event thread and every event stream.
    void stopPolling();
    void updateMiscSettings(const SensorMiscSettings& settings);
    SensorMiscSettings miscSettings() const;

    std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensorManager() const;
    std::shared_ptr<measurement::MeasurementManager> measurementManager() const;
    std::shared_ptr<dblayer::DbPhCalibrationManagement> phCalibrationDb() const;
    std::shared_ptr<dblayer::DbO2CalibrationManagement> o2CalibrationDb() const;
    std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettingDb() const;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb() const;
    std::shared_ptr<SensorCalibrationDataManager> sensorCalibrationDataManager() const;
    std::shared_ptr<const SensorTypeRegistry> sensorTypeRegistry() const;
    CalibrationSummaryCache& calibrationSummaryCache();

    // The calibration-change hook: drops the sensor's summary and wakes the event thread.
    void invalidateCalibrationSummary(const std::string& sensorId);

private:
    std::shared_ptr<SensorTypeHandler> handlerOf(const std::string& sensorId) const;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace korvane::sensor
