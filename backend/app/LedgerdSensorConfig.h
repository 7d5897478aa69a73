#pragma once

#include "clients/SettingsClientCall.h"
#include "korvane_datastructures_tessaro_appsettings.pb.h"
#include "sensors/SensorBackendModule.h"
#include "utils/Platform.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class TessaroApplicationSettingsServiceImpl;

namespace korvane::dbcore {
class DbCoreManager;
}
namespace korvane::applicationsettings {
class ApplicationSettingsDatabaseInterface;
}

namespace korvane::ledgerd {

// The sensor middleware's configuration as the backend fills it: every sensor type, the
// connections from the core manager, its own sensor-manager client, the device identity,
// sensor schema 1 checked, measurement results on, the reports' temperature unit, the CSV
// settings from the backend's settings store (none without one).
sensor::SensorBackendConfig makeSensorBackendConfig(
    std::shared_ptr<dbcore::DbCoreManager> coreManager, std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
    std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> settingsStore);

// The stored CSV export settings; false when they cannot be read.
bool readStoredCsvSettings(applicationsettings::ApplicationSettingsDatabaseInterface& store,
                           proto::korvane::ds::common::CSVExportSettings& settings);

// Device name and serial number, read afresh: the device name on the instrument, the hardware
// name elsewhere; an absent value is the empty text.
std::pair<std::string, std::string> deviceIdentity(const utils::Platform& platform = utils::Platform::current());

// Asks the backend's settings service at target; true only for a stored unit of exactly
// "FARANHEIT". False when the service does not answer or has no settings.
bool isTemperatureUnitFahrenheit(const std::string& target = clients::BACKEND_TARGET);

// External calibrations refused only for exactly "NOT_ACCEPTED"; the manual temperature always set.
sensor::SensorMiscSettings sensorMiscSettings(const proto::korvane::ds::tessaro::appsettings::MiscSettings& settings);

// Hands the stored miscellaneous settings to the middleware once (nothing when they cannot be
// read), then every successfully stored change. update must work as long as the service does.
using MiscSettingsUpdate = std::function<void(const sensor::SensorMiscSettings&)>;
void connectMiscSettings(TessaroApplicationSettingsServiceImpl& settingsService, const MiscSettingsUpdate& update);

}  // namespace korvane::ledgerd
