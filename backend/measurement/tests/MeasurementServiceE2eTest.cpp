// The measurement service over a real loopback channel, on korvane-sim and korvane-probelinkd.
#include "MeasurementServiceFixture.h"
#include "ReflectionClient.h"

#include "grpcserver/GrpcHost.h"
#include "measurement/MeasurementServiceImpl.h"
#include "sensorclient/VexSensorManagerApiClient.h"

#include "ListeningSockets.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace korvane::measurement;

namespace {

// The removal in faults hits adapter B, slot 1, which is the conductivity sensor in B1. The first
// test waits for it as the disconnect of 3001-C1, while A1 stays in place as the sensor that must
// go on reporting.
const char* kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "B1": {"kind": "cond", "serial": "C1"}},
                            "faults": [{"type": "remove", "adapter": "B", "slot": 1, "at": 12}]})";

// One open StreamSensorEvents call, read on a thread of its own.
class EventStream {
public:
    // The call is opened and the reader stored before the thread starts, because the thread uses
    // the reader at once. Both flags go into the request unchanged, so each instance can test one
    // combination of filters.
    EventStream(Stub& stub, bool wireless, bool liveData) {
        evpb::SensorStreamRequest request;
        request.set_include_wireless_events(wireless);
        request.set_include_live_data(liveData);
        reader = stub.StreamSensorEvents(&context, request);
        thread = std::thread([this] {
            evpb::SensorEvent event;
            // Read() blocks without the mutex held. The lock is taken just to append, so the test
            // can look at the events while the stream is idle.
            while (reader->Read(&event)) {
                std::lock_guard lock(mutex);
                events.push_back(event);
            }
            // Finish() comes after Read() has returned false. Status and flag are set under one
            // lock, so once isFinished() is true, finalStatus() gives the real result and not the
            // default OK.
            std::lock_guard lock(mutex);
            status = reader->Finish();
            finished = true;
        });
    }
    // Cancelling makes a blocked Read() return false. Without it the join would wait for the
    // server to end the stream. The join must also come before the members go, since the thread
    // uses them.
    ~EventStream() {
        context.TryCancel();
        thread.join();
    }
    // Returns a copy, so callers can walk it while the thread appends. Events are never removed,
    // which keeps an index from one call valid in later ones.
    std::vector<evpb::SensorEvent> received() {
        std::lock_guard lock(mutex);
        return events;
    }
    // The first event received at or after index `from` that matches.
    std::optional<size_t> find(const std::function<bool(const evpb::SensorEvent&)>& match, size_t from = 0) {
        // Searches one snapshot of the list. A start index at or past its end gives nullopt, so a
        // caller can pass the current size and poll until something newer matches.
        const auto all = received();
        for (size_t i = from; i < all.size(); ++i)
            if (match(all[i])) return i;
        return std::nullopt;
    }
    bool isFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }
    ::grpc::Status finalStatus() {
        std::lock_guard lock(mutex);
        return status;
    }
    ::grpc::ClientContext context;

private:
    std::unique_ptr<::grpc::ClientReader<evpb::SensorEvent>> reader;
    std::thread thread;
    std::mutex mutex;
    std::vector<evpb::SensorEvent> events;
    ::grpc::Status status;
    bool finished = false;
};

// The result points into the event passed in and is valid only as long as that event lives. A
// sensor that is not listed gives nullptr.
const evpb::UnifiedSensor* sensorIn(const evpb::SensorEvent& event, const std::string& id) {
    for (const auto& sensor : event.sensors())
        if (sensor.uuid() == id) return &sensor;
    return nullptr;
}

// A missing parameter or mode gives NAN. Comparisons such as fabs(NAN - 8.0) < 0.01 are false, so
// a missing value cannot pass for a match.
double modeOf(const evpb::UnifiedSensor& sensor, const std::string& parameter, const std::string& mode) {
    for (const auto& p : sensor.parameters())
        if (p.parameter_name() == parameter)
            for (const auto& m : p.parameter_modes())
                if (m.mode_name() == mode) return m.value();
    return NAN;
}

}  // namespace

TEST_F(MeasurementService, StreamsSnapshotConnectionsReadingsAndAnUnpluggedSensor) {
    startAll(kScenario);
    EventStream stream(*stub, true, true);
    ASSERT_TRUE(eventually([&] { return !stream.received().empty(); }, 5s));
    EXPECT_EQ(stream.received().front().event_type(), evpb::SENSOR_LIST_SNAPSHOT);

    // Gives the index of the event, not the event itself. It is tested as a bool while polling and
    // dereferenced afterwards, which is why the wait for it is an ASSERT.
    const auto connected = [&](const std::string& id) {
        return stream.find([&](const evpb::SensorEvent& e) {
            return e.event_type() == evpb::SENSOR_CONNECTED && e.sensor().uuid() == id;
        });
    };
    ASSERT_TRUE(eventually([&] { return connected("1105-PH1") && connected("3001-C1"); }, 15s)) << probelinkd->output();
    const auto ph = stream.received()[*connected("1105-PH1")].sensor();
    EXPECT_EQ(ph.sensor_type(), vexpb::kSensor_Ph);
    EXPECT_EQ(ph.type_name(), "pH");
    EXPECT_EQ(ph.model(), "PH-SIM");
    EXPECT_FALSE(ph.slot().empty());
    EXPECT_EQ(ph.connection_state(), evpb::CONN_STATE_CONNECTED);
    EXPECT_TRUE(ph.is_available());
    EXPECT_FALSE(ph.sensor_name().empty());
    EXPECT_FALSE(ph.parameters().empty());
    const auto cond = stream.received()[*connected("3001-C1")].sensor();
    EXPECT_EQ(cond.sensor_type(), vexpb::kSensor_Conductivity);

    // An ideal pH electrode gives 0 mV at pH 7 and about 59.16 mV less per pH unit at 25 °C. So
    // -59.16 works out as 7 + 59.16 / 59.16 = 8.0, the value looked for below.
    ASSERT_EQ(control("sensor A1 value=-59.16,course=constant,temperature=25"), "ok\n");
    // Taken after the command, so the search below starts with events that arrived later than
    // this.
    const size_t changed = stream.received().size();
    EXPECT_TRUE(eventually(
        [&] {
            return stream.find(
                [](const evpb::SensorEvent& e) {
                    const auto* s = sensorIn(e, "1105-PH1");
                    return e.event_type() == evpb::SENSOR_DATA_UPDATE && s && std::fabs(modeOf(*s, "pH", "pH") - 8.0) < 0.01;
                },
                changed).has_value();
        },
        5s));

    // A disconnect names its sensor in a field of its own, not in sensor(), so the search differs
    // from the one for connections.
    const auto gone = [&] {
        return stream.find([](const evpb::SensorEvent& e) {
            return e.event_type() == evpb::SENSOR_DISCONNECTED && e.disconnected_sensor_uuid() == "3001-C1";
        });
    };
    ASSERT_TRUE(eventually([&] { return gone().has_value(); }, 20s));
    EXPECT_TRUE(eventually(
        [&] {
            // Starting at the disconnect, a later data update must still list the pH sensor and no
            // longer the removed one. The event alone would not show that the list itself shrank.
            return stream.find(
                [](const evpb::SensorEvent& e) {
                    return e.event_type() == evpb::SENSOR_DATA_UPDATE && sensorIn(e, "1105-PH1") && !sensorIn(e, "3001-C1");
                },
                *gone()).has_value();
        },
        3s));

    // The backend's shut-down ends the stream with OK within about a second.
    const auto before = std::chrono::steady_clock::now();
    // The client stream is still open here and has not been cancelled, so its end has to come from
    // the server.
    stopBackend();
    EXPECT_TRUE(eventually([&] { return stream.isFinished(); }, 2s));
    // The time includes stopBackend() itself, not just the wait for the stream after it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2500ms);
    // A cancel by the client would end in CANCELLED, so OK shows that the server closed the stream
    // in an orderly way.
    EXPECT_TRUE(stream.finalStatus().ok()) << stream.finalStatus().error_message();
}

TEST_F(MeasurementService, FiltersCancellingAndAStoppedSensorManager) {
    startAll(kScenario);
    // These two streams stay open until the end of the test and are the 2 subscriptions counted
    // further down.
    EventStream noLive(*stub, true, false);
    EventStream noWireless(*stub, false, true);
    ASSERT_TRUE(eventually([&] { return bothListed(); }, 15s));
    ASSERT_TRUE(eventually(
        [&] { return noLive.find([](const evpb::SensorEvent& e) { return e.event_type() == evpb::SENSOR_DATA_UPDATE; }).has_value(); },
        5s));
    // Without live data the updates still arrive and still list the sensors, but with their
    // parameters left out.
    for (const auto& event : noLive.received())
        for (const auto& sensor : event.sensors()) EXPECT_TRUE(sensor.parameters().empty());
    for (const auto& event : noWireless.received()) {
        EXPECT_NE(event.event_type(), evpb::WIRELESS_ADAPTER_CHANGED);
        EXPECT_NE(event.event_type(), evpb::WIRELESS_SCAN_UPDATE);
        EXPECT_FALSE(event.has_wireless_state());
    }

    {
        // A third subscription in a scope of its own. After the cancel the client side must
        // finish, and the server must drop its subscription too, which brings the count from 3
        // back to 2.
        EventStream cancelled(*stub, true, true);
        ASSERT_TRUE(eventually([&] { return !cancelled.received().empty(); }, 5s));
        cancelled.context.TryCancel();
        EXPECT_TRUE(eventually([&] { return cancelled.isFinished(); }, 2s));
        EXPECT_TRUE(eventually([&] { return manager->sensorEventBroadcaster().subscriptionCount() == 2; }, 1500ms));
    }

    // Five failed list reads clear the list once; the sensors come back with the manager.
    probelinkd->signal(SIGKILL);
    // The old process must be gone before the disconnects are awaited and before startManager()
    // brings up the next one.
    probelinkd->waitExit(5s);
    const auto disconnects = [&] {
        int count = 0;
        // The comparison adds 0 or 1. The count covers the stream from its start, so 2 stands for
        // one disconnect for each of the two sensors.
        for (const auto& e : noWireless.received()) count += e.event_type() == evpb::SENSOR_DISCONNECTED;
        return count;
    };
    ASSERT_TRUE(eventually([&] { return disconnects() == 2; }, 10s));
    std::this_thread::sleep_for(1500ms);  // further failed reads must not clear the list again
    EXPECT_EQ(disconnects(), 2);
    // The pH sensor already has a connect event from before the kill. Without this mark the search
    // would find that one and pass at once.
    const size_t mark = noWireless.received().size();
    // Neither the address nor discovery is set again, so the running backend has to find the
    // sensors by its own polling.
    startManager();
    EXPECT_TRUE(eventually(
        [&] {
            return noWireless.find(
                [](const evpb::SensorEvent& e) { return e.event_type() == evpb::SENSOR_CONNECTED && e.sensor().uuid() == "1105-PH1"; },
                mark).has_value();
        },
        15s));
}

TEST_F(MeasurementService, PhAutoReadFinishesOnASteadyReadingOnly) {
    startAll(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    ASSERT_TRUE(eventually([&] { return sensors->GetSensors().size() == 1; }, 15s));
    ASSERT_EQ(control("sensor A1 value=12,course=constant,temperature=25"), "ok\n");
    // At one reading a second, this lets the new value arrive before the auto read starts, so that
    // the step from the old value does not fall into its window.
    std::this_thread::sleep_for(1500ms);

    // For an unknown sensor the two commands answer differently: START reports a failure, STOP
    // reports UNDEFINED.
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, "NOPE").status(), arpb::AUTOREAD_CMD_START_FAILED);
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_STOP, "NOPE").status(), arpb::AUTOREAD_CMD_UNDEFINED);
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, "1105-PH1").status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
    auto state = autoReadState();
    ASSERT_EQ(state.auto_read_size(), 1);
    EXPECT_EQ(state.auto_read(0).status(), arpb::AUTOREAD_RUNNING);
    EXPECT_FALSE(state.allfinished());
    // One reading a second; the 15th steady one settles the window.
    ASSERT_TRUE(eventually([&] { return autoReadState().allfinished(); }, 25s));
    EXPECT_EQ(autoReadState().auto_read(0).status(), arpb::AUTOREAD_FINISHED);

    // START twice keeps one entry; a STOP leaves none.
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, "1105-PH1").status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
    EXPECT_EQ(autoReadState().auto_read_size(), 1);
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_STOP, "1105-PH1").status(), arpb::AUTOREAD_CMD_STOP_SUCCESSFUL);
    EXPECT_EQ(autoReadState().auto_read_size(), 0);

    // A drifting reading never settles.
    ASSERT_EQ(control("sensor A1 course=ramp,slope=0.5"), "ok\n");
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, "1105-PH1").status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
    std::this_thread::sleep_for(17s);  // past the window a steady reading would have settled
    // The state is fetched again, as the earlier reply is a message that does not change with the
    // server.
    state = autoReadState();
    EXPECT_EQ(state.auto_read(0).status(), arpb::AUTOREAD_RUNNING);
    EXPECT_FALSE(state.allfinished());
    // This command takes no sensor, so the id is empty.
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD, "").status(), arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_SUCCESSFUL);
    EXPECT_EQ(autoReadState().auto_read_size(), 0);
}

TEST_F(MeasurementService, SensorManagerAddressIsCheckedPersistedAndReadAtStart) {
    // startAll() would set an address straight away. The parts are started singly here so that the
    // default can be read first.
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    startBackend();
    EXPECT_EQ(getAddress(), "127.0.0.1:8000");
    const std::string good = "127.0.0.1:" + std::to_string(port);
    // The rows run in order against one backend. Ports 0 and 65536 lie just outside 1 to 65535,
    // and a scheme, path, user part, blank or missing port is refused. The last row sets the good
    // address again, so that this is the one stored for the restart below.
    struct Case {
        std::string address;
        bool accepted;
    } cases[] = {
        {good, true},          {"sm-1.local:8000", true}, {"http://127.0.0.1:8000", false}, {"127.0.0.1", false},
        {"a b:80", false},     {"host:0", false},          {"host:65536", false},            {"user@host:80", false},
        {"host:80/path", false}, {"", false},              {" host:80", false},              {good, true},
    };
    std::string current = "127.0.0.1:8000";
    for (const auto& c : cases) {
        EXPECT_EQ(setAddress(c.address).successfull(), c.accepted) << c.address;
        if (c.accepted) current = c.address;
        EXPECT_EQ(getAddress(), current) << c.address;
    }
    std::ifstream file(config + "/vex-sensor/measurement.properties");
    std::stringstream text;
    text << file.rdbuf();
    // Key and port are looked for separately, so the test does not depend on how the file writes
    // the rest of the address.
    EXPECT_NE(text.str().find("vex-server-address"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(std::to_string(port)), std::string::npos) << text.str();

    // Reflection lists the service; the port listens on loopback only.
    const auto names = listServicesByReflection(channel);
    EXPECT_NE(std::find(names.begin(), names.end(), "grpc.korvane.measurement.MeasurementService"), names.end());
    for (const auto& address : korvane::testsupport::listeningAddresses(host->port()))
        EXPECT_TRUE(korvane::testsupport::isLoopbackAddress(address)) << address;

    // After a restart the persisted address is used: the sensors are found without setting it.
    stopBackend();
    // The new backend shares nothing with the old one but the config directory. The simulated
    // stack keeps running, so the port in the stored address is still right.
    startBackend();
    EXPECT_EQ(getAddress(), good);
    setDiscovery(true);
    EXPECT_TRUE(eventually([&] { return sensors->GetSensors().size() == 1; }, 15s));
    setDiscovery(false);
    vexpb::SensorDiscoveryState state;
    ::grpc::ClientContext context;
    ASSERT_TRUE(stub->GetSensorDiscoveryState(&context, {}, &state).ok());
    EXPECT_FALSE(state.active());
    // There is no waiting here: the list must already be empty once the call that switched
    // discovery off has returned.
    EXPECT_TRUE(sensors->GetSensors().empty());
}
