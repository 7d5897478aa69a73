// The sensor settings controller on the running stack: korvane-sim with a pH sensor,
// korvane-probelinkd and korvane-ledgerd; the settings read, renamed, read back, shown renamed in
// the connected-sensor model, reset to the defaults, and the calibration history loaded; and the
// writes of a logged-in user without "Cal settings" shown refused.
#include "BackendProcess.h"
#include "LedgerdUserSetup.h"
#include "SensorManagerAddress.h"
#include "SimulatedStack.h"

#include "clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "utils/grpc/ClientChannel.h"

#include <QSignalSpy>
#include <QTest>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

using namespace std::chrono_literals;
using korvane::frontend::sensors::SensorEventStreamClient;
using korvane::frontend::sensors::SensorListController;
using korvane::frontend::sensors::SensorListService;
using korvane::frontend::sensors::SensorSettingsController;
namespace sspb = proto::korvane::ds::sensorsetting;

class SensorSettingsE2e : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    void TearDown() override {
        settings.reset();
        sensors.reset();
        service.reset();
        backend.reset();
        SimulatedStack::TearDown();
    }

    // The stack with one pH sensor, and the interface's sensor list following it.
    void startAll() {
        ASSERT_NO_FATAL_FAILURE(startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})"));
        backend = std::make_unique<korvane::testsupport::BackendProcess>(KORVANE_LEDGERD_PATH, "ui_settings");
        ASSERT_TRUE(backend->start()) << backend->output();
        ASSERT_TRUE(fixtures::setSensorManagerAddress(backend->target(), port));

        SensorEventStreamClient::StreamConfig config;
        config.initialBackoffMs = 50;
        config.maxBackoffMs = 200;
        service = std::make_unique<SensorListService>(std::make_unique<SensorEventStreamClient>(
            korvane::utils::grpc::makeClientChannel(backend->target()), config));
        sensors = std::make_unique<SensorListController>(service.get(), 4, SensorListController::defaultHandler,
                                                         nullptr);
        service->start();
        settings = std::make_unique<SensorSettingsController>(
            sensors.get(), nullptr, &user, std::make_unique<SensorSettingsSerivceClient>(backend->target()));
    }

    // The connected pH sensor, or null.
    SensorAdapter* phSensor() const {
        for (const auto& sensor : sensors->connectedSensorModel()->sensors())
            if (sensor->sensorType() == "pH") return sensor.get();
        return nullptr;
    }

    // Reads the persisted settings into the controller's model; its one row, or null.
    SensorSettingAdapter* read(SensorSettingAdapter& parameter) {
        settings->getSensorCurrentPersistedSetting(&parameter);
        const auto& rows = settings->sensorSettings()->sensorSettings();
        return rows.size() == 1 ? rows.front().get() : nullptr;
    }

    std::unique_ptr<korvane::testsupport::BackendProcess> backend;
    std::unique_ptr<SensorListService> service;
    std::unique_ptr<SensorListController> sensors;
    // Nobody logged in: user management is off on the test database.
    UserMangementController user{nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<SensorSettingsController> settings;
};

TEST_F(SensorSettingsE2e, ReadRenameReadBackResetAndHistory) {
    ASSERT_NO_FATAL_FAILURE(startAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return phSensor() != nullptr; }, 40000)) << backend->output();
    const QString uuid = phSensor()->sensorUuid();

    SensorSettingAdapter parameter;
    parameter.setUuid(uuid);
    parameter.setType("pH");
    SensorSettingAdapter* stored = read(parameter);
    ASSERT_NE(stored, nullptr) << backend->output();
    EXPECT_EQ(stored->uuid(), uuid);
    EXPECT_EQ(stored->type(), "pH");
    const QString originalName = stored->sensorName();
    ASSERT_NE(originalName, "Renamed");

    QSignalSpy changed(settings.get(), &SensorSettingsController::sensorSettingsChanged);
    QSignalSpy error(settings.get(), &SensorSettingsController::sensorSettingsErrorMsg);
    parameter.setSensorName("Renamed");
    parameter.setMeasurementMode(stored->measurementMode());
    parameter.setDecimalPlaces(stored->decimalPlaces());
    settings->addAndUpdateSensorSetting(&parameter);
    ASSERT_EQ(error.count(), 0) << backend->output();
    EXPECT_EQ(changed.count(), 1);

    stored = read(parameter);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->sensorName(), "Renamed");
    EXPECT_EQ(stored->isOndefault(), "false");
    EXPECT_EQ(settings->getSensorName(uuid, "pH"), "Renamed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return phSensor() && phSensor()->sensorName() == "Renamed"; }, 20000))
        << (phSensor() ? phSensor()->sensorName().toStdString() : "no sensor");

    settings->resetSensorSetting(&parameter);
    ASSERT_EQ(error.count(), 0) << backend->output();
    EXPECT_EQ(changed.count(), 2);
    // A reset puts the sensor back on its defaults; the name is the sensor's own.
    stored = read(parameter);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->isOndefault(), "true");
    EXPECT_EQ(settings->measurementMode(), stored->measurementMode());

    // The history as the service gives it: no calibration has been made.
    SensorSettingsSerivceClient direct(backend->target());
    sspb::CalibrationHistoryRequest request;
    request.set_unique_id(uuid.toStdString());
    sspb::CalibrationHistoryReply history;
    ASSERT_TRUE(direct.GetCalibrationHistory(request, &history));
    ASSERT_EQ(history.error(), sspb::SETTINGS_ERROR_NONE);
    settings->setCalibrationRecord(-1);
    settings->filterCalibrationResult(uuid, "pH", "2024-01-01", "2030-12-31", false);
    EXPECT_EQ(settings->calibrationRecord(), history.entries_size());
    EXPECT_EQ(settings->calibrationHistory() != nullptr, history.entries_size() > 0);
}

// With user management on and a Guest logged in on the interface, the backend refuses a rename
// and a reset with a settings error: the controller shows the missing permission, tells of no
// change, and the sensor keeps its name.
TEST_F(SensorSettingsE2e, WritesOfAUserWithoutCalSettingsAreShownRefused) {
    ASSERT_NO_FATAL_FAILURE(startAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return phSensor() != nullptr; }, 40000)) << backend->output();
    SensorSettingAdapter parameter;
    parameter.setUuid(phSensor()->sensorUuid());
    parameter.setType("pH");
    SensorSettingAdapter* stored = read(parameter);
    ASSERT_NE(stored, nullptr) << backend->output();
    const QString name = stored->sensorName();
    parameter.setMeasurementMode(stored->measurementMode());
    parameter.setDecimalPlaces(stored->decimalPlaces());

    const auto channel = ::grpc::CreateChannel(backend->target(), ::grpc::InsecureChannelCredentials());
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    const std::string guestId = korvane::testsupport::createLedgerdUser(channel, "guest", korvane::constants::ROLE_GUEST_ID);
    ASSERT_NO_FATAL_FAILURE(korvane::testsupport::enableLedgerdUserManagement(channel, admin));
    UserMangementController guest(nullptr, nullptr,
                                  std::make_shared<korvane::gRPC::UsermanagementServiceClient>(backend->target()), nullptr,
                                  UserMangementController::FirstRead::AccessOnly);
    guest.loginUser("guest", "Secret-1");
    ASSERT_EQ(guest.currentUserUuid().toStdString(), guestId);
    SensorSettingsController asGuest(sensors.get(), nullptr, &guest,
                                     std::make_unique<SensorSettingsSerivceClient>(backend->target()));

    QSignalSpy changed(&asGuest, &SensorSettingsController::sensorSettingsChanged);
    QSignalSpy error(&asGuest, &SensorSettingsController::sensorSettingsErrorMsg);
    parameter.setSensorName("Renamed by guest");
    asGuest.addAndUpdateSensorSetting(&parameter);
    asGuest.resetSensorSetting(&parameter);
    ASSERT_EQ(error.count(), 2);
    for (int i = 0; i < 2; ++i)  // no catalogue loaded: the key
        EXPECT_EQ(error.at(i).at(0).toString(), "T_You_do_not_have_access_permission_Missing_permission_Cal_settings");
    EXPECT_EQ(changed.count(), 0);
    stored = read(parameter);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->sensorName(), name);
}
