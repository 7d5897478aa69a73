/*
 * These tests run the API client against a live probelinkd process whose adapters are played by
 * the simulator. For each test the fixture starts the simulator, then the daemon, then builds the
 * client and polls until both simulated sensors are listed. The tests then check three things over
 * real HTTP: how answers and refusals become status values, whether written settings come back,
 * and what the client reports while nothing listens on the port. The sorted identifier list and
 * the port are the state the helpers and tests share.
 */
#include "E2eFixture.h"

#include "sensorclient/VexSensorManagerApiClient.h"

#include <Poco/Net/ServerSocket.h>

#include <algorithm>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::tessaro::vex;
using korvane::core::lib::measurement::vex::VexApiStatus;

namespace {

// One sensor of each of two kinds, so a route for one kind can be called with the identifier of
// the other and a type refusal provoked in both directions.
const char* kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "B1": {"kind": "cond", "serial": "C1"}}})";

// Binding to port 0 makes the system pick an unused port. The socket closes on return, which frees
// the port for the daemon to bind.
uint16_t freeLoopbackPort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

}  // namespace

// The client against korvane-probelinkd on the simulator's adapters.
class SensorManagerClient : public korvane::testing::SimulatorFixture {
protected:
    // The simulator comes first because the daemon receives the two adapters as arguments. The
    // client follows once the daemon has logged that its server is up.
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(kScenario);
        startProbelinkd({"--uartA", uartA, "--uartB", uartB},
                        {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}, {"HOME", dir}});
        ASSERT_TRUE(probelinkd->waitFor("Server started", 10s)) << probelinkd->output();
        client = std::make_unique<VexSensorManagerApiClient>("http://127.0.0.1:" + std::to_string(port), 10000);
        ASSERT_TRUE(waitForSensors(2)) << probelinkd->output();
    }

    // Makes up to 100 attempts with 100 ms between them, so roughly ten seconds plus the time of
    // the calls. A failed fetch only uses up an attempt, and a list longer than count does not
    // match either. The member list is written on success only.
    bool waitForSensors(size_t count) {
        for (int i = 0; i < 100; ++i) {
            dto::SensorListDto list;
            if (client->FetchSensorList(list) == VexApiStatus::kSuccess && list.sensors.size() == count) {
                sensors = list.sensors;
                // phId() and condId() index into this order: "1105-PH1" sorts before "3001-C1"
                // whatever order the daemon lists them in.
                std::sort(sensors.begin(), sensors.end());
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Valid only after waitForSensors(2) has succeeded; before that the vector is empty and the
    // index out of range.
    const std::string& phId() { return sensors[0]; }    // "1105-PH1"
    const std::string& condId() { return sensors[1]; }  // "3001-C1"

    // Chosen once when the fixture is constructed, so a daemon restarted within a test gets the
    // same port again.
    uint16_t port = freeLoopbackPort();
    std::unique_ptr<VexSensorManagerApiClient> client;
    std::vector<std::string> sensors;
};

TEST_F(SensorManagerClient, ReadsTheSimulatedSensorsAndMapsEveryRefusal) {
    ASSERT_EQ(sensors, (std::vector<std::string>{"1105-PH1", "3001-C1"}));
    dto::LiveDataDto live;
    ASSERT_EQ(client->FetchLiveData(phId(), live), VexApiStatus::kSuccess);
    EXPECT_EQ(live.MeasureInfo.type, "pH");
    EXPECT_EQ(live.MeasureInfo.uniqueId, phId());
    EXPECT_FALSE(live.MeasureInfo.slot.empty());
    EXPECT_FALSE(live.parameters.empty());
    std::string text;
    EXPECT_EQ(client->FetchLiveDataText(condId(), text), VexApiStatus::kSuccess);
    EXPECT_NE(text.find("\"MeasureInfo\""), std::string::npos);

    dto::PhSettingsDto ph;
    dto::CondSettingsDto cond;
    dto::AirPressureDto pressure;
    dto::CalculationDefaultValuesDto defaults;
    dto::CalibrationListDto calibrations;
    EXPECT_EQ(client->FetchPhSettings(phId(), ph), VexApiStatus::kSuccess);
    EXPECT_EQ(client->FetchCondSettings(condId(), cond), VexApiStatus::kSuccess);
    EXPECT_EQ(client->FetchAirPressure(pressure), VexApiStatus::kSuccess);
    EXPECT_GT(pressure.airpressureInMilliBar, 0);
    // No defaults are set yet: the manager answers 404.
    EXPECT_EQ(client->FetchCalculationDefaultValues(defaults), VexApiStatus::kSensorNotFound);
    EXPECT_EQ(client->FetchCalibrationList(phId(), calibrations), VexApiStatus::kSuccess);

    // The calls run while the array is initialised, in the order written; the loop below only
    // compares the stored results and names the failing case.
    struct Case {
        VexApiStatus got, expected;
        const char* what;
    } cases[] = {
        {client->FetchCondSettings(phId(), cond), VexApiStatus::kInvalidSensorType, "cond route, pH sensor"},
        {client->FetchPhSettings(condId(), ph), VexApiStatus::kInvalidSensorType, "pH route, cond sensor"},
        {client->FetchPhSettings("NOPE-1", ph), VexApiStatus::kSensorNotFound, "unknown sensor"},
        {client->PostTurbCalibrationCancel(phId()), VexApiStatus::kInvalidSensorType, "bodiless POST, wrong type"},
        {client->FetchLiveData("1105-PH1?x=1#y", live), VexApiStatus::kSensorNotFound, "hostile identifier"},
        {client->FetchLiveData("1105-PH1 ", live), VexApiStatus::kSensorNotFound, "identifier with a blank"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    // Starts from the settings read earlier, so the unknown mode name is the value that has to be
    // refused.
    dto::PhSettingsDto bad = ph;
    bad.isOnDefault = false;
    bad.measurementMode = "Bogus";
    EXPECT_EQ(client->PostPhSettings(phId(), bad), VexApiStatus::kInvalidData);
    // The daemon's output must show the identifier percent-encoded: ? as %3F, = as %3D and # as
    // %23. Unencoded, the path would end at the question mark and address the existing sensor
    // 1105-PH1.
    EXPECT_TRUE(probelinkd->waitFor("/api/v1/sensors/1105-PH1%3Fx%3D1%23y/livedata", 2s)) << probelinkd->output();
}

TEST_F(SensorManagerClient, SettingsWrittenAreReadBack) {
    dto::PhSettingsDto ph;
    ASSERT_EQ(client->FetchPhSettings(phId(), ph), VexApiStatus::kSuccess);
    ph.isOnDefault = false;
    // The quotation marks have to survive JSON escaping on the way out and parsing on the way
    // back.
    ph.sensorName = "Bench \"pH\"";
    ph.measurementMode = "Voltage";
    ph.calIntervalInDays = 9;
    ph.precision_ph = 2;
    ASSERT_EQ(client->PostPhSettings(phId(), ph), VexApiStatus::kSuccess) << probelinkd->output();
    dto::PhSettingsDto back;
    ASSERT_EQ(client->FetchPhSettings(phId(), back), VexApiStatus::kSuccess);
    EXPECT_EQ(back.sensorName, ph.sensorName);
    EXPECT_EQ(back.measurementMode, "Voltage");
    EXPECT_EQ(back.calIntervalInDays, 9);
    EXPECT_EQ(back.sensor.uniqueId, phId());

    dto::CalculationDefaultValuesDto defaults;
    defaults.temperatureInCelsius = 21.5;
    ASSERT_EQ(client->PostCalculationDefaultValues(defaults), VexApiStatus::kSuccess);
    dto::CalculationDefaultValuesDto read;
    ASSERT_EQ(client->FetchCalculationDefaultValues(read), VexApiStatus::kSuccess);
    // 21.5 is exactly representable in binary, so comparing for equality holds after the round
    // trip.
    EXPECT_EQ(read.temperatureInCelsius, 21.5);
    EXPECT_TRUE(client->PostAutoReadState(phId(), true, false));
    EXPECT_FALSE(client->PostAutoReadState("NOPE-1", true, std::nullopt));
}

TEST_F(SensorManagerClient, AStoppedManagerIsACommunicationErrorUntilItIsBack) {
    // The manager's server waits for open keep-alive connections on shut-down.
    client.reset();
    probelinkd->signal(SIGTERM);
    ASSERT_EQ(probelinkd->waitExit(8s), 0);
    // A new client on the same port, where nothing is listening now.
    client = std::make_unique<VexSensorManagerApiClient>("http://127.0.0.1:" + std::to_string(port), 10000);
    dto::SensorListDto list;
    EXPECT_EQ(client->FetchSensorList(list), VexApiStatus::kCommunicationError);
    wireless::WirelessSensorsConnectionRequest request;
    wireless::WirelessSensorConnectionResponse reply;
    // The two wireless calls report the failure differently: connecting returns true and puts it
    // in the reply's status, scanning returns false and also clears the success flag.
    EXPECT_TRUE(client->ConnectWirelessSensors(request, reply));
    EXPECT_EQ(reply.status(), wireless::WIRELESS_SENSORS_CONNECTION_INVALID_PAYLOAD);
    wireless::ScanWirelessSensorsResponse scan;
    EXPECT_FALSE(client->ScanWirelessSensors(scan));
    EXPECT_FALSE(scan.request_status().successfull());

    // Same port as before, so the client built while the daemon was down has to reach the new
    // process without being recreated.
    startProbelinkd({"--uartA", uartA, "--uartB", uartB},
                    {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}, {"HOME", dir}});
    ASSERT_TRUE(probelinkd->waitFor("Server started", 10s)) << probelinkd->output();
    EXPECT_TRUE(waitForSensors(2));
}
