// The sensor middleware's configuration as the backend fills it and the miscellaneous-settings
// hooks, over a real settings store and a real loopback server.
#include <unistd.h>

#include "TestDbConfig.h"
#include "SettingsDb.h"
#include "app/LedgerdSensorConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"
#include "grpcserver/GrpcHost.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"
#include "systeminfo/SystemInfoFactory.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <QSqlDatabase>
#include <QUuid>

#include <sys/utsname.h>

#include <gtest/gtest.h>

namespace {

using korvane::ledgerd::connectMiscSettings;
using korvane::ledgerd::isTemperatureUnitFahrenheit;
using korvane::ledgerd::sensorMiscSettings;
using MiscSettings = proto::korvane::ds::tessaro::appsettings::MiscSettings;

// The refusal hangs on one exact, case-sensitive spelling: an empty text, lower case, or a
// trailing blank as in "NOT_ACCEPTED " still counts as accepted. A value damaged in storage
// therefore leaves external calibrations allowed.
TEST(SensorMiscSettingsFromStored, OnlyExactlyNotAcceptedRefusesExternalCalibrations) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"ACCEPTED", true}, {"", true}, {"not_accepted", true}, {"NOT_ACCEPTED ", true}, {"NOT_ACCEPTED", false}};
    for (const auto& c : cases) {
        MiscSettings settings;
        settings.set_external_calibration(c.text);
        EXPECT_EQ(sensorMiscSettings(settings).externalCalibrationAccepted, c.accepted) << '"' << c.text << '"';
    }
    // A message without a manual temperature yields 0.0, not the 25.0 that the factory record
    // holds further down, so the conversion itself supplies no default.
    MiscSettings unset;
    EXPECT_EQ(sensorMiscSettings(unset).manualTemperature, 0.0);  // present even when the message has none
    unset.set_manual_temperature(21.5);
    EXPECT_EQ(sensorMiscSettings(unset).manualTemperature, 21.5);
}

TEST(DeviceIdentity, IsTheHardwareNameOnADevelopmentComputerAndTheDeviceNameOnTheInstrument) {
    utsname machine{};
    ASSERT_EQ(::uname(&machine), 0);
    EXPECT_EQ(korvane::ledgerd::deviceIdentity().first, machine.machine);

    // The instrument's branch on a root prefix: an empty release directory, the device-information file.
    const std::string root = Poco::TemporaryFile::tempName();
    // createDirectories also makes missing parents, so the temporary root comes into being here;
    // tempName only made up its path.
    Poco::File(root + "/etc/korvane-release").createDirectories();
    Poco::File(root + "/mnt/emmc_config/dev_info").createDirectories();
    {
        // The inner scope closes the stream at its end, which puts both lines on disk before
        // deviceIdentity reads the file.
        Poco::FileOutputStream ini(root + "/mnt/emmc_config/dev_info/kvn_device_info.ini");
        ini << "serial_number = SN-77\ndevice_name = Bench-7\n";
    }
    // targetHardware chooses the instrument's branch, and rootPrefix moves its absolute paths
    // below the temporary root, so the test needs neither the device nor rights on the real /etc
    // and /mnt.
    korvane::utils::Platform instrument;
    instrument.targetHardware = true;
    instrument.rootPrefix = QString::fromStdString(root);
    const auto identity = korvane::ledgerd::deviceIdentity(instrument);
    EXPECT_EQ(identity.first, "Bench-7");
    EXPECT_EQ(identity.second, "SN-77");
    Poco::File(root).remove(true);
}

class SettingsHooks : public korvane::settingstest::SettingsDb {
protected:
    // Runs once for the suite, before its first test, not once per test.
    static void SetUpTestSuite() { createDatabase("t_ledgerd_sensor_config"); }

    // Gives a new service over the same store, so hooks connected to an earlier service are not on
    // this one while the stored records are shared.
    std::shared_ptr<TessaroApplicationSettingsServiceImpl> service() {
        return std::make_shared<TessaroApplicationSettingsServiceImpl>(store, false);
    }
    // Calls the handler directly with a null server context, without a server or channel. The
    // return value of the call is dropped; the outcome is the RequestStatus that the handler
    // filled in.
    static proto::korvane::ds::status::RequestStatus write(TessaroApplicationSettingsServiceImpl& service,
                                                           const MiscSettings& settings, bool create) {
        proto::korvane::ds::status::RequestStatus status;
        if (create)
            service.CreateMiscSettings(nullptr, &settings, &status);
        else
            service.UpdateMiscSettings(nullptr, &settings, &status);
        return status;
    }
    // The version rows go first because their record is found by name in t_ApplicationSettings;
    // with that row gone the subselect would match nothing and the versions would stay. A failing
    // ASSERT here leaves only this helper, and the calling test goes on.
    void removeMiscSettings() {
        const QString record = "(SELECT ApplicationSettings_id FROM t_ApplicationSettings WHERE settings_name = "
                               "'MiscSettings')";
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_ApplicationSettings_version WHERE "
                                                  "ApplicationSettings_id IN " + record), "");
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_ApplicationSettings WHERE settings_name = "
                                                  "'MiscSettings'"), "");
    }
    // The manual temperature of 18.0 differs from the factory record's 25.0, so a test can tell a
    // handed-over update from the values seen at the start.
    static MiscSettings withUnit(const char* unit, const char* external = "ACCEPTED") {
        MiscSettings settings;
        settings.set_measurement_unit(unit);
        settings.set_external_calibration(external);
        settings.set_manual_temperature(18.0);
        return settings;
    }
};

// The length of seen is the measure: 1 after connecting, still 1 after the failed update, 2 after
// the stored one, and still 2 after connecting to a store without the record.
TEST_F(SettingsHooks, StoredSettingsAreHandedOverOnceAndOnlyStoredChangesReachTheMiddleware) {
    std::vector<korvane::sensor::SensorMiscSettings> seen;
    const auto record = [&seen](const korvane::sensor::SensorMiscSettings& s) { seen.push_back(s); };

    auto settings = service();
    connectMiscSettings(*settings, record);
    ASSERT_EQ(seen.size(), 1u) << "the factory record is handed over at start";
    EXPECT_TRUE(seen[0].externalCalibrationAccepted);
    EXPECT_EQ(seen[0].manualTemperature, 25.0);

    // The refusal of version inserts makes the store fail in the middle of an update. It has to be
    // lifted again before the same update is repeated, as that one must succeed.
    refuseVersionInserts();
    EXPECT_FALSE(write(*settings, withUnit("CELCIUS", "NOT_ACCEPTED"), false).successfull());
    allowVersionInserts();
    EXPECT_EQ(seen.size(), 1u) << "a failed update reached the middleware";
    ASSERT_TRUE(write(*settings, withUnit("CELCIUS", "NOT_ACCEPTED"), false).successfull());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].externalCalibrationAccepted);
    EXPECT_EQ(seen[1].manualTemperature, 18.0);

    removeMiscSettings();
    connectMiscSettings(*service(), record);
    EXPECT_EQ(seen.size(), 2u) << "without a stored record the middleware keeps its defaults";
}

TEST_F(SettingsHooks, TemperatureUnitQueryIsFahrenheitOnlyForTheStoredSpellingWhileTheServerServes) {
    auto settings = service();
    korvane::grpcserver::GrpcHost host(korvane::grpcserver::GrpcHostSettings{"Settings"});
    host.addService(settings);
    ASSERT_TRUE(host.initialize());
    // Only the stored spelling "FARANHEIT" means Fahrenheit. The dictionary spelling "FAHRENHEIT"
    // and the lower-case form both answer false, so correcting the constant on one side alone
    // would silently switch the unit.
    for (const char* unit : {"FAHRENHEIT", "CELCIUS", "faranheit", "FARANHEIT"}) {
        ASSERT_TRUE(write(*settings, withUnit(unit), false).successfull());
        EXPECT_EQ(isTemperatureUnitFahrenheit(host.address()), std::string(unit) == "FARANHEIT") << unit;
    }
    removeMiscSettings();
    EXPECT_FALSE(isTemperatureUnitFahrenheit(host.address())) << "no settings stored";
    // The record was removed above, so it is created rather than updated. The positive answer that
    // follows shows that the later false comes from the stopped server and not from a missing
    // record.
    ASSERT_TRUE(write(*settings, withUnit("FARANHEIT"), true).successfull());
    ASSERT_TRUE(isTemperatureUnitFahrenheit(host.address()));
    // The address is copied while the host still serves, so the last query goes to the port that
    // was just closed.
    const std::string address = host.address();
    host.uninitialize();
    EXPECT_FALSE(isTemperatureUnitFahrenheit(address)) << "the server does not serve";
}

TEST_F(SettingsHooks, ConnectionFactoryGivesDistinctConnectionsUnderTheNamesAsked) {
    auto configFactory = std::make_shared<korvane::dbtest::ClusterConfigFactory>(pg->name().toStdString());
    auto manager = std::make_shared<korvane::dbcore::DbCoreManager>(
        configFactory, std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory));
    // Both null arguments are allowed: without a store the CSV provider stays empty, and callers
    // have to test it before calling.
    auto config = korvane::ledgerd::makeSensorBackendConfig(manager, nullptr, nullptr);
    EXPECT_FALSE(config.csvSettingsProvider) << "no settings store, no CSV settings";
    EXPECT_EQ(config.enabledSensorTypes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(config.expectedSensorSchemaVersion, 1);
    EXPECT_TRUE(config.enableMeasurementResults);
    EXPECT_FALSE(config.sensorManagerApiClient);
    QString first, second;
    {
        // Both connections are alive together, so equal names would clash in Qt's connection
        // registry. The asked name is only a prefix, and the names are copied out before the scope
        // ends the connections.
        auto a = config.connectionFactory("PhCalibration");
        auto b = config.connectionFactory("PhCalibration");
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->isOpen() && b->isOpen());
        first = a->connectionName();
        second = b->connectionName();
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("PhCalibration")) << first.toStdString();
    EXPECT_TRUE(second.startsWith("PhCalibration")) << second.toStdString();
}

// The export of results read back takes the CSV settings from the backend's own store.
TEST_F(SettingsHooks, CsvSettingsComeFromTheSettingsStore) {
    // The manager may be null here because the test uses nothing but the CSV provider.
    const auto config = korvane::ledgerd::makeSensorBackendConfig(nullptr, nullptr, store);
    ASSERT_TRUE(config.csvSettingsProvider);
    // Both tables are emptied so that the provider has to answer false; the same provider then
    // finds the record created later, which shows that it reads the store at every call.
    ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_ApplicationSettings_version"), "");
    ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_ApplicationSettings"), "");
    proto::korvane::ds::common::CSVExportSettings read;
    EXPECT_FALSE(config.csvSettingsProvider(read)) << "nothing stored";
    proto::korvane::ds::common::CSVExportSettings stored;
    stored.set_separator("SEMICOLON");
    stored.set_decimalpoint("COMMA");
    proto::korvane::ds::status::RequestStatus status;
    store->CreateCSVExportSettings(stored, &status, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(status.successfull()) << status.error().text();
    ASSERT_TRUE(config.csvSettingsProvider(read));
    EXPECT_EQ(read.separator(), "SEMICOLON");
    EXPECT_EQ(read.decimalpoint(), "COMMA");
}

}  // namespace
