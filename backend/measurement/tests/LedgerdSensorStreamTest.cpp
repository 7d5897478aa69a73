// korvane-ledgerd as a process on the simulated stack: it streams the simulated sensors' live
// values over gRPC on loopback and ends its streams and itself on SIGTERM.
#include "LedgerdOnStack.h"
#include "PgTestDatabase.h"
#include "SimulatedStack.h"

#include "calculation/ValueCurrency.h"
#include "korvane_measurement_service.grpc.pb.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;
namespace evpb = proto::korvane::ds::sensorevents;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

class LedgerdSensorStream : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }
    void TearDown() override {
        if (ledgerd) ledgerd->signal(SIGKILL);
        ledgerd.reset();
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        SimulatedStack::TearDown();
    }

    // korvane-ledgerd on the stack of this scenario, pointed at its sensor manager.
    void startLedgerd(const std::string& scenario) {
        startStack(scenario);
        const auto channel =
            korvane::testing::startLedgerdOnStack(ledgerd, KORVANE_LEDGERD_PATH, dir + "/home", databaseName, pg, port);
        ASSERT_TRUE(channel);
        stub = grpc::korvane::measurement::MeasurementService::NewStub(channel);
    }

    PgServer pg = PgServer::fromEnvironment();
    std::string databaseName = "t_ledgerd_sensors_" + std::to_string(::getpid());
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
    std::unique_ptr<grpc::korvane::measurement::MeasurementService::Stub> stub;
};

TEST_F(LedgerdSensorStream, StreamsTheSimulatedSensorsAndStopsOnSigterm) {
    ASSERT_NO_FATAL_FAILURE(startLedgerd(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})"));
    ::grpc::ClientContext streamContext;
    evpb::SensorStreamRequest request;
    request.set_include_live_data(true);
    auto reader = stub->StreamSensorEvents(&streamContext, request);
    evpb::SensorEvent event;
    ASSERT_TRUE(reader->Read(&event));
    EXPECT_EQ(event.event_type(), evpb::SENSOR_LIST_SNAPSHOT);
    bool live = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!live && std::chrono::steady_clock::now() < deadline && reader->Read(&event))
        live = event.event_type() == evpb::SENSOR_DATA_UPDATE && event.sensors_size() == 1 &&
               event.sensors(0).uuid() == "1105-PH1" && event.sensors(0).parameters_size() > 0;
    EXPECT_TRUE(live) << ledgerd->output();

    const auto stopping = std::chrono::steady_clock::now();
    ledgerd->signal(SIGTERM);
    while (reader->Read(&event)) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s) << "the stop waited for the stream";
    EXPECT_TRUE(reader->Finish().ok());
    EXPECT_EQ(ledgerd->waitExit(10s), 0) << ledgerd->output();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s);
}

namespace {

// The voltage of the sensor's reading in an event.
double millivolts(const evpb::UnifiedSensor& sensor) {
    for (const auto& parameter : sensor.parameters())
        for (const auto& mode : parameter.parameter_modes())
            if (parameter.parameter_name() == "pH" && mode.mode_name() == "Voltage" && mode.mode_unit() == "mV")
                return mode.value();
    return NAN;
}

}  // namespace

// Every sensor in the live events carries the time the sensor manager read its values. While the
// sensor manager is stopped the events go on with the reading from before the stop, and so do the
// first ones after it continues: each with that reading's own time, which is too old to be used.
// A pH sensor on a ramp of 10 mV/s is the clock each value is checked on.
TEST_F(LedgerdSensorStream, EventsCarryTheReadTimeOfTheirValuesAcrossAStoppedSensorManager) {
    namespace calc = korvane::calculation;
    ASSERT_NO_FATAL_FAILURE(startLedgerd(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1", "temperature": 25,
                                                  "value": {"course": "ramp", "value": 0, "slope": 10}}}})"));
    ::grpc::ClientContext streamContext;
    evpb::SensorStreamRequest request;
    request.set_include_live_data(true);
    auto reader = stub->StreamSensorEvents(&streamContext, request);
    struct Seen {
        double mv;
        int64_t measuredAtMs;
        int64_t arrivedAtMs;
    };
    // The readings of the data updates until the time is up.
    auto readings = [&](std::chrono::milliseconds duration) {
        std::vector<Seen> seen;
        const auto end = std::chrono::steady_clock::now() + duration;
        evpb::SensorEvent event;
        while (std::chrono::steady_clock::now() < end && reader->Read(&event)) {
            if (event.event_type() != evpb::SENSOR_DATA_UPDATE || event.sensors_size() != 1) continue;
            const auto& sensor = event.sensors(0);
            if (sensor.measured_at_ms() > 0 && !std::isnan(millivolts(sensor)))
                seen.push_back({millivolts(sensor), sensor.measured_at_ms(), calc::monotonicNowMs()});
        }
        return seen;
    };
    const auto before = readings(6s);
    ASSERT_GE(before.size(), 3u) << ledgerd->output();
    const Seen reference = before.back();
    auto offRamp = [&](const Seen& s) {
        return std::fabs(s.mv - reference.mv - 10.0 * static_cast<double>(s.measuredAtMs - reference.measuredAtMs) / 1000.0);
    };
    for (const auto& s : before) {
        EXPECT_TRUE(calc::isCurrent(s.measuredAtMs, 0, s.arrivedAtMs)) << s.arrivedAtMs - s.measuredAtMs;
        EXPECT_LT(offRamp(s), 2.0) << s.mv;
    }

    probelinkd->signal(SIGSTOP);
    const int64_t stoppedAt = calc::monotonicNowMs();
    std::this_thread::sleep_for(6s);
    probelinkd->signal(SIGCONT);
    const int64_t continuedAt = calc::monotonicNowMs();
    const auto after = readings(5s);
    int staleAfterContinue = 0;
    bool currentAgain = false;
    for (const auto& s : after) {
        EXPECT_LT(offRamp(s), 2.0) << s.mv << " read " << s.measuredAtMs - stoppedAt << " ms after the stop";
        if (s.measuredAtMs < stoppedAt && s.arrivedAtMs >= continuedAt) {
            ++staleAfterContinue;
            EXPECT_EQ(calc::judgeValue(s.measuredAtMs, reference.measuredAtMs - 1, s.arrivedAtMs),
                      calc::ValueCurrency::TooOld);
        }
        currentAgain = currentAgain || (s.measuredAtMs >= continuedAt && calc::isCurrent(s.measuredAtMs, 0, s.arrivedAtMs));
    }
    EXPECT_GT(staleAfterContinue, 0) << "no event after the continue carried the reading from before the stop";
    EXPECT_TRUE(currentAgain);
    streamContext.TryCancel();
}

// With the sensor manager stopped (its connections taken, nothing ever answered) the live reads,
// the event pass and a call a client made wait on it; a SIGTERM still ends the backend within
// a few seconds.
TEST_F(LedgerdSensorStream, StopsWithinSecondsWhileTheSensorManagerIsStopped) {
    ASSERT_NO_FATAL_FAILURE(startLedgerd(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"},
                                                  "A2": {"kind": "cond", "serial": "C1"},
                                                  "B1": {"kind": "oxygen", "serial": "O1"}}})"));
    ::grpc::ClientContext streamContext;
    evpb::SensorStreamRequest request;
    request.set_include_live_data(true);
    auto reader = stub->StreamSensorEvents(&streamContext, request);
    evpb::SensorEvent event;
    bool listed = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!listed && std::chrono::steady_clock::now() < deadline && reader->Read(&event))
        listed = event.event_type() == evpb::SENSOR_DATA_UPDATE && event.sensors_size() == 3;
    ASSERT_TRUE(listed) << ledgerd->output();

    probelinkd->signal(SIGSTOP);
    std::thread waiting([&] {
        ::grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 30s);
        proto::korvane::ds::measurement::vex::AirPressureResponse pressure;
        stub->GetCurrentAirPressure(&context, google::protobuf::Empty(), &pressure);
    });
    std::this_thread::sleep_for(2s);
    const auto stopping = std::chrono::steady_clock::now();
    ledgerd->signal(SIGTERM);
    EXPECT_EQ(ledgerd->waitExit(30s), 0) << ledgerd->output();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s);
    probelinkd->signal(SIGCONT);
    waiting.join();
    streamContext.TryCancel();
}
