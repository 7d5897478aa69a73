/*
 * Translates the backend's settings and device data into what the sensor middleware consumes.
 * makeSensorBackendConfig() mostly installs callbacks, so connections, identity, temperature unit
 * and CSV settings are looked up when the middleware asks and not when the configuration is built.
 * The miscellaneous settings go the other way: connectMiscSettings() pushes them, first the stored
 * ones and then each change from a listener, both converted by sensorMiscSettings().
 */
#include "app/LedgerdSensorConfig.h"

#include "app/LedgerdDatabase.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"
#include "systeminfo/SystemInfoFactory.h"

namespace korvane::ledgerd {

namespace {
// Compared character for character, so respelling it here would make a stored Fahrenheit setting
// read as not Fahrenheit.
const char* const FAHRENHEIT_UNIT = "FARANHEIT";  // the touch interface's stored spelling
const char* const NOT_ACCEPTED = "NOT_ACCEPTED";
constexpr int SENSOR_SCHEMA_VERSION = 1;
}  // namespace

sensor::SensorBackendConfig makeSensorBackendConfig(
    std::shared_ptr<dbcore::DbCoreManager> coreManager, std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
    std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> settingsStore) {
    sensor::SensorBackendConfig config;
    config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
    // The callback owns a share of the core manager, which keeps the manager alive for as long as
    // the configuration can ask for connections.
    config.connectionFactory = [coreManager = std::move(coreManager)](const std::string& name) {
        return namedConnection(*coreManager, name);
    };
    config.instrumentIdentityProvider = [] { return deviceIdentity(); };
    config.expectedSensorSchemaVersion = SENSOR_SCHEMA_VERSION;
    config.enableMeasurementResults = true;
    config.temperatureUnitProvider = [] { return isTemperatureUnitFahrenheit(); };
    config.actingUser = std::move(actingUser);
    if (settingsStore) {
        config.csvSettingsProvider = [store = std::move(settingsStore)](auto& settings) {
            return readStoredCsvSettings(*store, settings);
        };
    }
    return config;
}

// settings is overwritten only on success; after a false result the caller's values are unchanged.
bool readStoredCsvSettings(applicationsettings::ApplicationSettingsDatabaseInterface& store,
                           proto::korvane::ds::common::CSVExportSettings& settings) {
    proto::korvane::ds::common::CSVExportSettingsResponse reply;
    store.GetCSVExportSettings(&reply);
    if (!reply.status().successfull()) return false;
    settings = reply.csvexportsettings();
    return true;
}

// Off the target hardware, a hardware name of "bench" without a serial number gives {"bench", ""}.
std::pair<std::string, std::string> deviceIdentity(const utils::Platform& platform) {
    const auto info = systeminfo::SystemInfoFactory(platform).create();
    const auto name = platform.targetHardware ? info->getDeviceName() : info->getHardwareName();
    return {name.value_or(""), info->getSerialNumber().value_or("")};
}

// The chain stops at the first failure, so the unit is read only from a reply whose call and
// status both succeeded. The client is created for each call and keeps nothing between them.
bool isTemperatureUnitFahrenheit(const std::string& target) {
    clients::TessaroApplicationSettingsServiceClient client(target);
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse reply;
    return client.GetMiscSettings(&reply) && reply.status().successfull() &&
           reply.misc_settings().measurement_unit() == FAHRENHEIT_UNIT;
}

sensor::SensorMiscSettings sensorMiscSettings(const proto::korvane::ds::tessaro::appsettings::MiscSettings& settings) {
    sensor::SensorMiscSettings converted;
    // An unset field counts as accepted: a protobuf string is empty by default, which differs from
    // the refusal text.
    converted.externalCalibrationAccepted = settings.external_calibration() != NOT_ACCEPTED;
    converted.manualTemperature = settings.manual_temperature();
    return converted;
}

// The service method is called directly in the process, hence the null server context. The
// listener captures update by value, because it is called long after this function's reference has
// ended.
void connectMiscSettings(TessaroApplicationSettingsServiceImpl& settingsService, const MiscSettingsUpdate& update) {
    const google::protobuf::Empty request;
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse stored;
    settingsService.GetMiscSettings(nullptr, &request, &stored);
    if (stored.status().successfull()) update(sensorMiscSettings(stored.misc_settings()));
    settingsService.setMiscSettingsListener([update](const auto& settings) { update(sensorMiscSettings(settings)); });
}

}  // namespace korvane::ledgerd
