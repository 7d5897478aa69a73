// The measurement manager's event detection on a fake sensor manager.
#include "FakeSensorManager.h"

#include "measurement/MeasurementManager.h"

#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::measurement;
using korvane::testing::FakeSensorManager;

namespace {

class EventDetection : public ::testing::Test {
protected:
    void SetUp() override {
        config = std::filesystem::temp_directory_path() / ("korvane-mm-test." + std::to_string(::getpid()));
        std::filesystem::create_directories(config);
        fake.plug("P1", "pH");
        sensors = std::make_shared<korvane::core::lib::measurement::vex::VexSensorManager>(fake.client());
        manager = std::make_shared<MeasurementManager>(sensors, config);
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
        set.set_ip_address("127.0.0.1:" + std::to_string(fake.server.port()));
        RequestStatus status;
        manager->setSensorManagerIpAddress(set, status);
        ASSERT_TRUE(status.successfull());
        subscription = manager->sensorEventBroadcaster().subscribe({true, true});
    }
    void TearDown() override {
        manager->stop();
        manager.reset();
        std::filesystem::remove_all(config);
    }
    // The next event of the type within the time-out.
    std::optional<SensorEvent> next(evpb::SensorEventType type, std::chrono::milliseconds timeout = 3s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        SensorEvent event;
        while (std::chrono::steady_clock::now() < deadline)
            if (subscription->waitPop(event, 100) && event.event_type() == type) return event;
        return std::nullopt;
    }

    FakeSensorManager fake;
    std::string config;
    std::shared_ptr<korvane::core::lib::measurement::vex::VexSensorManager> sensors;
    std::shared_ptr<MeasurementManager> manager;
    std::shared_ptr<SensorEventBroadcaster::Subscription> subscription;
};

}  // namespace

TEST_F(EventDetection, AFailedLiveDataReadShowsTheSensorDisconnectedWhileListed) {
    // Read times on the sensor manager's clock go out on this host's clock, by their age.
    const int64_t firstRead = fake.nowMs() - 4000;
    fake.setReadTime("P1", firstRead);
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    const auto connected = next(evpb::SENSOR_CONNECTED);
    ASSERT_TRUE(connected);
    const int64_t firstOnThisHost = connected->sensor().measured_at_ms();
    EXPECT_LE(firstOnThisHost, firstRead);
    EXPECT_GT(firstOnThisHost, firstRead - 500);
    fake.breakLiveData("P1", true);
    fake.setReadTime("P1", firstRead + 1000);
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    std::optional<SensorEvent> update;
    for (int i = 0; i < 5 && !(update && update->sensors(0).connection_state() == evpb::CONN_STATE_DISCONNECTED); ++i)
        update = next(evpb::SENSOR_DATA_UPDATE);
    ASSERT_TRUE(update);
    ASSERT_EQ(update->sensors_size(), 1);
    EXPECT_EQ(update->sensors(0).connection_state(), evpb::CONN_STATE_DISCONNECTED);
    EXPECT_FALSE(update->sensors(0).is_available());
    EXPECT_FALSE(update->sensors(0).parameters().empty());  // its last values, with their read time
    EXPECT_EQ(update->sensors(0).measured_at_ms(), firstOnThisHost);

    fake.breakLiveData("P1", false);
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    for (int i = 0; i < 5 && update->sensors(0).connection_state() != evpb::CONN_STATE_CONNECTED; ++i)
        update = next(evpb::SENSOR_DATA_UPDATE);
    EXPECT_EQ(update->sensors(0).connection_state(), evpb::CONN_STATE_CONNECTED);
    EXPECT_TRUE(update->sensors(0).is_available());
    EXPECT_LE(update->sensors(0).measured_at_ms(), firstRead + 1000);
    EXPECT_GT(update->sensors(0).measured_at_ms(), firstOnThisHost + 500);
    // No disconnection was reported while the sensor stayed listed.
    SensorEvent event;
    while (subscription->waitPop(event, 0)) EXPECT_NE(event.event_type(), evpb::SENSOR_DISCONNECTED);
}

// The free measurement's AutoRead takes each reading once and only while it is current: a
// sensor manager that answers its last reading again, as after a stall, feeds it nothing.
TEST_F(EventDetection, AnAutoReadTakesEachReadingOnceAndOnlyWhileCurrent) {
    sensors->UpdateSensorList();
    arpb::AutoReadCmdRequest start;
    start.set_uuid("P1");
    start.set_command(arpb::AUTOREAD_CMD_START);
    arpb::AutoReadCmdReply started;
    manager->autoReadCommand(start, started);
    ASSERT_EQ(started.status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
    auto state = [&] {
        arpb::AutoReadStateResp reply;
        manager->autoReadCheckState(reply);
        return reply.auto_read(0).status();
    };
    // Twenty answers of one reading: one reading for the AutoRead, far from its window of fifteen.
    fake.setReadTime("P1", korvane::calculation::monotonicNowMs());
    for (int i = 0; i < 20; ++i) sensors->UpdateSensorList();
    EXPECT_EQ(state(), arpb::AUTOREAD_RUNNING);
    fake.setReadTime("P1", std::nullopt);
    for (int i = 0; i < 13; ++i) sensors->UpdateSensorList();
    EXPECT_EQ(state(), arpb::AUTOREAD_RUNNING);
    sensors->UpdateSensorList();
    EXPECT_EQ(state(), arpb::AUTOREAD_FINISHED);
}

// A sensor manager on another clock, read times after its answer and values that are no number:
// the AutoRead finishes on real readings only, whatever the clock. A record whose shown pH, judged
// voltage or temperature is no number is no reading.
TEST_F(EventDetection, AnAutoReadFinishesOnlyOnRealReadingsOfAnyClock) {
    constexpr int64_t kHour = 3'600'000;
    const int64_t behind = -std::min<int64_t>(50 * 60'000, korvane::calculation::monotonicNowMs() / 2);
    struct Case {
        const char* what;
        int64_t clockOffset;
        int futureAnswers;  // answers with a read time after the answer, before the real ones
        const char* valueText;
        const char* pHText;
        const char* voltageText;
        const char* temperatureText;  // a "Temperature" parameter; empty: none
        bool finishes;
    } cases[] = {
        {"an hour ahead", kHour, 0, "", "", "", "", true},
        {"50 minutes behind", behind, 0, "", "", "", "", true},
        {"3 s of read times after the answer, then real ones", 0, 3, "", "", "", "", true},
        {"with a temperature", 0, 0, "", "", "", "25.0", true},
        {"null values", 0, 0, "null", "", "", "", false},
        {"values as text", 0, 0, "\"NaN\"", "", "", "", false},
        {"the stand-in for no value", 0, 0, "1e99", "", "", "", false},
        {"the shown pH null, the voltage a number", 0, 0, "", "null", "", "25.0", false},
        {"the shown pH the stand-in, the voltage a number", 0, 0, "", "-1e99", "", "25.0", false},
        {"the voltage null, the pH a number", 0, 0, "", "", "null", "25.0", false},
        {"the temperature null", 0, 0, "", "", "", "null", false},
        {"the temperature the stand-in", 0, 0, "", "", "", "1e99", false},
    };
    auto state = [&] {
        arpb::AutoReadStateResp reply;
        manager->autoReadCheckState(reply);
        return reply.auto_read(0).status();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.setClock(c.clockOffset);
        fake.setValueText("P1", c.valueText);
        fake.setModeText("P1", "pH", c.pHText);
        fake.setModeText("P1", "Voltage", c.voltageText);
        fake.setModeText("P1", "Temperature", c.temperatureText);
        fake.setReadTime("P1", std::nullopt);
        sensors->UpdateSensorList();
        arpb::AutoReadCmdRequest command;
        command.set_uuid("P1");
        command.set_command(arpb::AUTOREAD_CMD_START);
        arpb::AutoReadCmdReply reply;
        manager->autoReadCommand(command, reply);
        ASSERT_EQ(reply.status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
        for (int i = 0; i < c.futureAnswers; ++i) {
            fake.setReadTime("P1", fake.nowMs() + 3000 - 1000 * i);
            sensors->UpdateSensorList();
        }
        fake.setReadTime("P1", std::nullopt);
        for (int i = 0; i < 20; ++i) sensors->UpdateSensorList();
        EXPECT_EQ(state(), c.finishes ? arpb::AUTOREAD_FINISHED : arpb::AUTOREAD_RUNNING);
        command.set_command(arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD);
        manager->autoReadCommand(command, reply);
    }
}

// The values handed out on request carry their read time, on this host's clock.
TEST_F(EventDetection, SensorDataOnRequestCarryTheirReadTime) {
    sensors->UpdateSensorList();
    const int64_t readAt = sensors->GetSensor("P1")->GetLiveData()->measuredAtMs;
    ASSERT_GT(readAt, 0);
    smpb::SensorDataRequest request;
    request.add_uuids("P1");
    smpb::SensorDataReply reply;
    manager->getSensorData(request, reply);
    ASSERT_EQ(reply.sensor_data_size(), 1);
    EXPECT_EQ(reply.sensor_data(0).measured_at_ms(), readAt);
    smpb::SensorDataUpdateReply update;
    manager->sensorDataUpdateRequest(update);
    ASSERT_EQ(update.sensor_values_size(), 1);
    EXPECT_EQ(update.sensor_values(0).measured_at_ms(), readAt);
}

TEST_F(EventDetection, APassThatThrowsIsLoggedAndTheThreadGoesOn) {
    std::atomic<int> calls{0};
    manager->setCalibrationSummaryProvider([&](const std::vector<std::string>&) -> CalibrationSummaries {
        if (++calls == 1) throw std::runtime_error("summary failed");
        return {};
    });
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    EXPECT_TRUE(next(evpb::SENSOR_DATA_UPDATE, 4s));
    EXPECT_GE(calls.load(), 2);
    const auto start = std::chrono::steady_clock::now();
    manager->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_TRUE(subscription->isClosed());
}

// A pass-through call waiting for a slow sensor manager holds up no read of the backend's state.
TEST_F(EventDetection, ReadsOfTheBackendsStateDoNotWaitForASlowPassThroughCall) {
    sensors->UpdateSensorList();
    fake.stallTarget("/api/v1/environment/airpressure", 1500ms);
    std::thread slow([&] {
        vexpb::AirPressureResponse pressure;
        manager->getCurrentAirPressure(pressure);
    });
    for (int i = 0; i < 100; ++i) {
        const auto got = fake.server.received();
        if (std::any_of(got.begin(), got.end(), [](const auto& r) { return r.target == "/api/v1/environment/airpressure"; }))
            break;
        std::this_thread::sleep_for(10ms);
    }
    const auto start = std::chrono::steady_clock::now();
    smpb::SensorDataUpdateReply data;
    manager->sensorDataUpdateRequest(data);
    smpb::SensorManagerIpAddressGetResponse address;
    manager->getSensorManagerIpAddress(address);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(data.sensor_values_size(), 1);
    EXPECT_TRUE(address.status().successfull());
    slow.join();
}

// A new reading between the sensor list's cycles goes out at once, with the calibration summaries
// and the wireless list of the last whole pass: those are read once a second, not with every reading.
TEST_F(EventDetection, NewReadingsGoOutAtOnceAndTheOtherReadsKeepTheirOwnRhythm) {
    std::atomic<int> summaries{0};
    manager->setCalibrationSummaryProvider([&](const std::vector<std::string>& ids) {
        ++summaries;
        CalibrationSummaries found;
        for (const auto& id : ids) found[id].set_interval_days(7);
        return found;
    });
    sensors->StartUpdatingSensorlist();
    ASSERT_TRUE(next(evpb::SENSOR_DATA_UPDATE, 4s));
    const auto wirelessReads = [&] {
        const auto got = fake.server.received();
        return std::count_if(got.begin(), got.end(), [](const auto& r) { return r.target == "/api/v1/wireless-sensors"; });
    };
    const auto wirelessBefore = wirelessReads();
    const int summariesBefore = summaries;
    int updates = 0;
    std::set<int64_t> readings;
    const auto end = std::chrono::steady_clock::now() + 3s;
    SensorEvent event;
    while (std::chrono::steady_clock::now() < end) {
        if (!subscription->waitPop(event, 100) || event.event_type() != evpb::SENSOR_DATA_UPDATE) continue;
        ++updates;
        ASSERT_EQ(event.sensors_size(), 1);
        EXPECT_EQ(event.sensors(0).calibration().interval_days(), 7);
        readings.insert(event.sensors(0).measured_at_ms());
    }
    sensors->StopUpdatingSensorlist();
    EXPECT_GE(readings.size(), 9u);  // the quarter-second refresh, each new reading passed on
    EXPECT_LE(updates, 16);
    EXPECT_LE(wirelessReads() - wirelessBefore, 7);
    EXPECT_GE(wirelessReads() - wirelessBefore, 2);
    EXPECT_LE(summaries - summariesBefore, 7);
}
