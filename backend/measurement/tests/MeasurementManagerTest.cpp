// The measurement manager's event detection on a fake sensor manager.
#include "FakeSensorManager.h"
#include "LiveParameter.h"
#include "RawHttpStandIn.h"

#include "measurement/MeasurementManager.h"

#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::measurement;
using korvane::testing::FakeSensorManager;

namespace {

// Gives a test its own manager on a fake sensor manager with one pH sensor, P1, plugged in. SetUp
// reads no sensor list: a test calls UpdateSensorList() itself, or starts the running updates, and
// then collects what the manager sends through next().
class EventDetection : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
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
        // Subscribed before a test triggers any detection, so that no event it causes can go out
        // before there is a queue to hold it.
        subscription = manager->sensorEventBroadcaster().subscribe({true, true});
    }
    void TearDown() override {
        // The manager is stopped and let go before its configuration directory is removed, so that
        // the directory does not vanish under a running manager.
        manager->stop();
        manager.reset();
        std::filesystem::remove_all(config);
    }
    // The next event of the type within the time-out.
    std::optional<SensorEvent> next(evpb::SensorEventType type, std::chrono::milliseconds timeout = 3s) {
        // One deadline covers the whole search. Events of other types are taken from the queue and
        // dropped on the way, so a test that waits for two types must ask for them in the order
        // they are sent. Waits of at most 100 ms let the deadline be checked again; the call can
        // overrun it by about that much.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        SensorEvent event;
        while (std::chrono::steady_clock::now() < deadline)
            if (subscription->waitPop(event, 100) && event.event_type() == type) return event;
        // Nothing of the type came in time. Callers have to check the answer before they use the
        // event.
        return std::nullopt;
    }

    // Declared first and so destroyed last: the fake server outlives the sensors, the manager and
    // the subscription that depend on it.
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
    // The conversion may date a reading a little too early but never later than it was read. With
    // firstRead at 10000, the values 9501 to 10000 pass. The direct comparison works because this
    // test sets no clock offset on the fake.
    EXPECT_LE(firstOnThisHost, firstRead);
    EXPECT_GT(firstOnThisHost, firstRead - 500);
    fake.breakLiveData("P1", true);
    // The read time moves on by a second while the live data is broken. If the failed read's time
    // reached the event, measured_at_ms would move too; the check for firstOnThisHost below would
    // then fail.
    fake.setReadTime("P1", firstRead + 1000);
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    std::optional<SensorEvent> update;
    // Updates queued before the failed read may still show the sensor connected, so up to five are
    // looked through. A time-out leaves update empty, which the condition allows for, and the
    // ASSERT after the loop catches it.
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
    // The recovered sensor carries the read time set while it was broken. With firstRead at 10000
    // and firstOnThisHost at 9990, the values 10491 to 11000 pass, which rules out the old
    // reading.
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
    // Asks the manager anew at each call. Index 0 is enough because this test starts a single
    // AutoRead.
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
    // The fixed reading above counts as one and these 13 make 14, one short of the window of
    // fifteen, so the AutoRead still runs. The next read is the fifteenth and finishes it. The
    // read made before the start is not counted.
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
    // Half the clock's value limits the shift, so that the fake's shifted time stays positive.
    // With the clock at 1,200,000 ms the shift is -600,000; from 6,000,000 ms on it is the full
    // -3,000,000. The template argument is spelled out because the two operands may differ in
    // type.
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
        // The cases share one fake, so each round sets every one of these values, the empty ones
        // too; otherwise a text from the case before would carry over.
        fake.setClock(c.clockOffset);
        fake.setValueText("P1", c.valueText);
        fake.setModeText("P1", "pH", c.pHText);
        fake.setModeText("P1", "Voltage", c.voltageText);
        fake.setModeText("P1", "Temperature", c.temperatureText);
        fake.setReadTime("P1", std::nullopt);
        // Read once with this case's settings before the start, so that the AutoRead does not
        // begin on values left by the case before.
        sensors->UpdateSensorList();
        arpb::AutoReadCmdRequest command;
        command.set_uuid("P1");
        command.set_command(arpb::AUTOREAD_CMD_START);
        arpb::AutoReadCmdReply reply;
        manager->autoReadCommand(command, reply);
        ASSERT_EQ(reply.status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
        for (int i = 0; i < c.futureAnswers; ++i) {
            // For three answers the read times lie 3000, 2000 and 1000 ms ahead, so even the last
            // is still after its answer. If one of them were kept as the latest reading, the real
            // ones that follow would look older and the AutoRead would not finish.
            fake.setReadTime("P1", fake.nowMs() + 3000 - 1000 * i);
            sensors->UpdateSensorList();
        }
        fake.setReadTime("P1", std::nullopt);
        // Five more reads than the window needs. A case that should finish has room to do so, and
        // one that should not has had enough answers to finish by mistake.
        for (int i = 0; i < 20; ++i) sensors->UpdateSensorList();
        EXPECT_EQ(state(), c.finishes ? arpb::AUTOREAD_FINISHED : arpb::AUTOREAD_RUNNING);
        // In the cases that must not finish the AutoRead is still running here. Clearing it makes
        // auto_read(0) in the next round that round's own AutoRead.
        command.set_command(arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD);
        manager->autoReadCommand(command, reply);
    }
}

// The values handed out on request carry their read time, on this host's clock.
TEST_F(EventDetection, SensorDataOnRequestCarryTheirReadTime) {
    sensors->UpdateSensorList();
    const int64_t readAt = sensors->GetSensor("P1")->GetLiveData()->measuredAtMs;
    // Without this check, a missing read time of 0 on both sides would pass the comparisons below.
    ASSERT_GT(readAt, 0);
    smpb::SensorDataRequest request;
    request.add_uuids("P1");
    smpb::SensorDataReply reply;
    manager->getSensorData(request, reply);
    ASSERT_EQ(reply.sensor_data_size(), 1);
    // The time must be equal to the millisecond: it is already on this host's clock, and a second
    // conversion on the way out would shift it.
    EXPECT_EQ(reply.sensor_data(0).measured_at_ms(), readAt);
    smpb::SensorDataUpdateReply update;
    // The second way to the values names no sensors; P1, the only one plugged in, is expected in
    // the reply with the same time.
    manager->sensorDataUpdateRequest(update);
    ASSERT_EQ(update.sensor_values_size(), 1);
    EXPECT_EQ(update.sensor_values(0).measured_at_ms(), readAt);
}

// A summary read that throws is logged; the events and the reads go on.
TEST_F(EventDetection, ASummaryReadThatThrowsIsLoggedAndTheReadsGoOn) {
    // Atomic because the test polls the count while the manager may be calling the provider on
    // another thread.
    std::atomic<int> calls{0};
    manager->setCalibrationSummaryProvider([&](const std::vector<std::string>&) -> CalibrationSummaries {
        // Counted before the throw, so only the first call fails and the second answers with no
        // summaries.
        if (++calls == 1) throw std::runtime_error("summary failed");
        return {};
    });
    sensors->UpdateSensorList();
    manager->triggerEventDetection();
    EXPECT_TRUE(next(evpb::SENSOR_DATA_UPDATE, 4s));
    // Waits up to 40 times 50 ms, 2 s in all, for the call after the failed one, which shows that
    // the throw did not end the summary reads.
    for (int i = 0; i < 40 && calls < 2; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_GE(calls.load(), 2);
    const auto start = std::chrono::steady_clock::now();
    manager->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    // Stopping the manager also has to close its subscriptions, so that a reader waiting on one
    // can end.
    EXPECT_TRUE(subscription->isClosed());
}

// A pass-through call waiting for a slow sensor manager holds up no read of the backend's state.
TEST_F(EventDetection, ReadsOfTheBackendsStateDoNotWaitForASlowPassThroughCall) {
    sensors->UpdateSensorList();
    // The stall is five times the 300 ms allowed below, so a state read that waited for the slow
    // call would clearly miss the limit.
    fake.stallTarget("/api/v1/environment/airpressure", 1500ms);
    std::thread slow([&] {
        vexpb::AirPressureResponse pressure;
        manager->getCurrentAirPressure(pressure);
    });
    // Waits up to 1 s until the slow request has reached the fake. Without this the state reads
    // could be over before the slow call began, and the test would prove nothing.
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
    // Only EXPECT checks stand between the thread's start and this join. An ASSERT that failed
    // there would leave the function with the thread unjoined, which ends the whole process.
    slow.join();
}

// A new reading between the sensor list's cycles goes out at once, with the calibration summaries
// and the wireless list read last: those are read once a second, not with every reading.
TEST_F(EventDetection, NewReadingsGoOutAtOnceAndTheOtherReadsKeepTheirOwnRhythm) {
    std::atomic<int> summaries{0};
    manager->setCalibrationSummaryProvider([&](const std::vector<std::string>& ids) {
        ++summaries;
        CalibrationSummaries found;
        // The 7 is a marker: an unset interval reads as 0, so a 7 in an event shows that the
        // provider's summary was attached.
        for (const auto& id : ids) found[id].set_interval_days(7);
        return found;
    });
    sensors->StartUpdatingSensorlist();
    std::optional<SensorEvent> first;
    // The first updates may go out before the summaries have been read, so up to eight are looked
    // through for one that carries the marker.
    for (int i = 0; i < 8 && !(first && first->sensors_size() == 1 && first->sensors(0).calibration().interval_days() == 7); ++i)
        first = next(evpb::SENSOR_DATA_UPDATE, 4s);
    ASSERT_TRUE(first && first->sensors(0).calibration().interval_days() == 7);
    const auto wirelessReads = [&] {
        const auto got = fake.server.received();
        return std::count_if(got.begin(), got.end(), [](const auto& r) { return r.target == "/api/v1/wireless-sensors"; });
    };
    // The fake's record also holds the requests made while starting up. Counting from here leaves
    // only those of the 3 s window.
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
        // A set, so that an update which repeats a reading does not count as a new one.
        readings.insert(event.sensors(0).measured_at_ms());
    }
    sensors->StopUpdatingSensorlist();
    EXPECT_GE(readings.size(), 4u);  // read when the next is due, a little over half a second later; each passed on
    EXPECT_LE(updates, 16);
    // One read a second makes about three in the window. The limits of 2 and 7 leave room on both
    // sides, and the lower one shows that the reads go on at all.
    EXPECT_LE(wirelessReads() - wirelessBefore, 7);
    EXPECT_GE(wirelessReads() - wirelessBefore, 2);
    EXPECT_LE(summaries - summariesBefore, 7);
}

namespace {

using korvane::testing::RawHttpStandIn;

// Gives three characters for the numbers 1 to 25, such as S01 and S25. The server below relies on
// that length when it cuts the id out of a target.
std::string sensorId(int number) { return (number < 10 ? "S0" : "S") + std::to_string(number); }

}  // namespace

// Whatever exchanges hang (no answer within the client's time-out of 2 s), the healthy sensor's
// new readings reach the event stream in their rhythm, and only the sensors whose reads fail are
// shown not connected. The calibration summaries read each sensor's runtime settings, as the
// oxygen sensor's handler does. The window spans three time-outs.
TEST(HeldExchanges, NoHeldPathHoldsUpAHealthySensorsEvents) {
    struct Case {
        const char* what;
        int sensors;                               // S01 (the healthy one watched) to S<n>
        std::function<bool(const std::string&)> held;  // the targets not answered
        std::set<std::string> failing;             // the sensors shown not connected
    } cases[] = {
        {"every request of one sensor", 2, [](const std::string& t) { return t.find("/S02/") != std::string::npos; },
         {"S02"}},
        {"the wireless list", 2, [](const std::string& t) { return t == "/api/v1/wireless-sensors"; }, {}},
        {"four sensors' live data", 5,
         [](const std::string& t) { return t.find("/livedata") != std::string::npos && t.find("/S01/") == std::string::npos; },
         {"S02", "S03", "S04", "S05"}},
        {"17 of 25 listed sensors", 25,
         [](const std::string& t) {
             // The slashes make the id match as a whole path segment. 9 to 25 are the 17 sensors
             // of this case.
             for (int n = 9; n <= 25; ++n)
                 if (t.find("/" + sensorId(n) + "/") != std::string::npos) return true;
             return false;
         },
         {}},
    };
    // Fills the empty set of the fourth case. The index follows the order of the table, so it must
    // change when a case is put before that one.
    for (int n = 9; n <= 25; ++n) cases[3].failing.insert(sensorId(n));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays false until the sensors have been listed and read once, so that the set-up does
        // not run into the held paths. Atomic because the server's handler reads it while the test
        // sets it.
        std::atomic<bool> holding{false};
        // The handler reaches the server through this pointer, which is set only when the
        // constructor has returned. As holding is still false then, pause() is not called through
        // an empty pointer.
        std::unique_ptr<RawHttpStandIn> server;
        server = std::make_unique<RawHttpStandIn>([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
            const std::string& target = request.target;
            // 10 s is well past the client's time-out of 2 s, so the client gives up before any
            // answer.
            if (holding && c.held(target)) return server->pause(10s);
            if (target == "/api/v1/sensors") {
                std::string list;
                for (int n = 1; n <= c.sensors; ++n) list += (n > 1 ? ",\"" : "\"") + sensorId(n) + "\"";
                RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, R"({"sensors":[)" + list + "]}"));
            } else if (const auto at = target.find("/livedata"); at != std::string::npos) {
                // The id is the three characters before "/livedata": a target ending in
                // "/S01/livedata" gives "S01".
                RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, korvane::testing::halfSecondLiveData(target.substr(at - 3, 3))));
            } else {
                // Whatever else is asked for, such as the wireless list or the runtime settings,
                // gets a quick 404 while it is not held.
                RawHttpStandIn::send(socket, RawHttpStandIn::answerText(404, "{}"));
            }
            return true;
        });
        const auto config = std::filesystem::temp_directory_path() / ("korvane-held-test." + std::to_string(::getpid()));
        std::filesystem::create_directories(config);
        // Removed however the case ends.
        const std::unique_ptr<const std::filesystem::path, void (*)(const std::filesystem::path*)> removing(
            &config, [](const std::filesystem::path* path) { std::filesystem::remove_all(*path); });
        auto client = std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>(server->baseUrl(), 2000);
        auto sensors = std::make_shared<korvane::core::lib::measurement::vex::VexSensorManager>(client);
        auto manager = std::make_shared<MeasurementManager>(sensors, config);
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
        set.set_ip_address(server->baseUrl().substr(std::string("http://").size()));
        RequestStatus status;
        manager->setSensorManagerIpAddress(set, status);
        ASSERT_TRUE(status.successfull());
        // The fetches run one after another and their result is ignored, so a summary is made even
        // for a held sensor. With 17 held sensors at up to 2 s each, one call may take 34 s, and
        // the events must not wait for it.
        manager->setCalibrationSummaryProvider([client](const std::vector<std::string>& ids) {
            CalibrationSummaries found;
            for (const auto& id : ids) {
                korvane::core::lib::measurement::vex::dto::LyrRuntimeSettingsDto runtime;
                client->FetchLyrRuntimeSettings(id, runtime);
                found[id].set_interval_days(7);
            }
            return found;
        });
        // A full read with nothing held, so that a sensor shown not connected later is so because
        // of the held exchanges.
        ASSERT_EQ(sensors->UpdateSensorList(), korvane::core::lib::measurement::vex::VexApiStatus::kSuccess);
        ASSERT_EQ(sensors->GetSensors().size(), static_cast<size_t>(c.sensors));
        auto subscription = manager->sensorEventBroadcaster().subscribe({true, true});
        holding = true;
        manager->setSensorDiscoveryActive(true);

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        // Starts at the window's start, so a long wait for the first reading counts as a gap too.
        auto lastNew = start;
        Clock::duration longestGap{};
        std::set<int64_t> readings;
        bool healthyAlwaysConnected = true;
        std::optional<SensorEvent> last;
        SensorEvent event;
        while (Clock::now() - start < 6s) {
            if (!subscription->waitPop(event, 50) || event.event_type() != evpb::SENSOR_DATA_UPDATE) continue;
            for (const auto& sensor : event.sensors()) {
                // The healthy sensors are checked in every update. The failing ones begin
                // connected and change only once a read has failed, so they are judged by the last
                // update alone.
                if (!c.failing.count(sensor.uuid()))
                    healthyAlwaysConnected = healthyAlwaysConnected && sensor.connection_state() == evpb::CONN_STATE_CONNECTED;
                // The second condition is tried only for S01, so no other sensor's read times
                // enter the set. A read time already in it is the same reading sent again and does
                // not end the gap.
                if (sensor.uuid() != "S01" || !readings.insert(sensor.measured_at_ms()).second) continue;
                longestGap = std::max(longestGap, Clock::now() - lastNew);
                lastNew = Clock::now();
            }
            last = event;
        }
        // Counts the time since the last new reading as well. Without it a stream that dried up
        // after 3 s could still pass.
        longestGap = std::max(longestGap, Clock::now() - lastNew);
        client->Shutdown(100ms);  // as the backend's stop: the held exchanges end now
        manager->stop();
        sensors->StopUpdatingSensorlist();
        std::cout << c.what << ": " << readings.size() << " new readings of the healthy sensor in 6 s, longest gap "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count() << " ms" << std::endl;
        // 6 s at one reading every 500 ms makes twelve; one may fall outside the window.
        EXPECT_GE(readings.size(), 11u);  // a sensor reading every 500 ms
        // 200 ms more than the sensor's own rhythm. Had the healthy sensor waited for a held
        // exchange, the gap would be near the time-out of 2 s.
        EXPECT_LT(longestGap, 700ms);
        EXPECT_TRUE(healthyAlwaysConnected);
        ASSERT_TRUE(last);
        // Failing sensors have to stay in the list, shown as not connected, and not drop out of
        // it.
        EXPECT_EQ(last->sensors_size(), c.sensors);
        for (const auto& sensor : last->sensors())
            EXPECT_EQ(sensor.connection_state() == evpb::CONN_STATE_CONNECTED, !c.failing.count(sensor.uuid())) << sensor.uuid();
        manager.reset();
        sensors.reset();
    }
}
