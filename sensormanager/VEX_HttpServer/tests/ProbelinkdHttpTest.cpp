/*
 * Runs the korvane-probelinkd service on simulated adapters and tests its HTTP API from outside,
 * by its replies, exit codes and log output. A test starts the simulator first and then the
 * service, and polls with a limit wherever a sensor or a log line takes time to appear. Requests
 * go to the fixture's port member as it stands at the call, so it must name the port being served.
 * The last tests give the sensor a voltage that rises steadily, so that a value tells when it was
 * read, and check the reported times against it while the service is stopped or on a shifted
 * clock.
 */
#include "E2eFixture.h"
#include "HttpClient.h"

#include "VEX_HttpServer/ApiJson.h"
#include "calculation/ValueCurrency.h"

#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/NetworkInterface.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::testing;

namespace {

// The names expected below come from here: PH1 is listed as 1105-PH1, and "WPH-SIM,W1,1105" is
// found by a scan as 1105-W1 with the model WPH-SIM.
const char* kScenario =
    R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"},
                  "B1": {"kind": "central", "serial": "W9", "wirelessSensors": ["WPH-SIM,W1,1105"]}}})";

// Poco's own phrase for a status code, such as "Not Found" for 404. Comparing with it shows that a
// reply's status line has no text of its own, be it the service's or the client's.
std::string standardReason(int status) {
    return Poco::Net::HTTPResponse::getReasonForStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
}

}  // namespace

// korvane-probelinkd on the simulator's adapters, its API on a free loopback port.
class ProbelinkdHttp : public SimulatorFixture {
protected:
    void startService() { startProbelinkdServing(port, freeLoopbackPort); }

    HttpReply get(const std::string& path) { return httpGet(port, "/api/v1/" + path); }

    uint16_t port = freeLoopbackPort();
};

// Trailing and doubled slashes and a query are accepted, while letter case counts in the path and
// in the method: "get" is 405 like PUT. An unknown path is 404 with an empty body, whereas a known
// path with an unknown sensor is 404 with a text.
TEST_F(ProbelinkdHttp, RouteTableAnswersWithStandardStatusLines) {
    startSimulator(kScenario);
    startService();
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* body;  // null: not compared
    } cases[] = {
        {"GET", "/api/v1/sensors/", 200, nullptr},
        {"GET", "//api//v1/sensors", 200, nullptr},
        {"GET", "/api/v1/sensors?x=1", 200, nullptr},
        {"GET", "/api/v1/Sensors", 404, ""},
        {"GET", "/API/v1/sensors", 404, ""},
        {"GET", "/api/v1", 404, ""},
        {"GET", "/api/v1/sensors/1105-PH1", 404, ""},
        {"GET", "/api/v1/sensors/a/../livedata", 404, ""},
        {"GET", "/api/v1/calculation/other", 404, ""},
        {"GET", "/api/v1/environment/airpressure", 200, nullptr},
        {"POST", "/api/v1/sensors", 404, ""},
        {"POST", "/api/v1/sensors/X/unknown/calibration", 404, ""},
        {"PUT", "/api/v1/sensors", 405, ""},
        {"DELETE", "/api/v1/wireless-sensors", 405, ""},
        {"HEAD", "/api/v1/sensors", 405, ""},
        {"OPTIONS", "/api/v1/sensors", 405, ""},
        {"get", "/api/v1/sensors", 405, ""},
        // Client text stays out of the status line.
        {"GET", "/api/v1/sensors/%3Cscript%3E/ph/settings", 404, "Sensor not connected"},
        {"POST", "/api/v1/sensors/Bad%20Id%0D%0AX-Injected:%201/ph/settings", 404, "Sensor not connected"},
        {"GET", "/api/v1/wireless-sensors/%3Cb%3E/details", 404, ""},
        {"GET", "/api/v1/wireless-sensors/tests/Nope", 200, "{}"},
    };
    for (const auto& c : cases) {
        const auto reply = httpRequest(port, c.method, c.target);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        EXPECT_EQ(reply.reason, standardReason(c.status)) << c.method << " " << c.target;
        if (c.body) { EXPECT_EQ(reply.body, c.body) << c.method << " " << c.target; }
        // httpRequest reads no body for HEAD, so the comparison above cannot fail on one there;
        // the declared length can.
        if (c.status == 405) { EXPECT_EQ(reply.contentLength, 0) << c.method; }
    }
    // Requests no endpoint handled are logged, with the URI as received.
    ASSERT_TRUE(probelinkd->waitFor("GET Request: /api/v1/Sensors, keepAlive off", 2s)) << probelinkd->output();
    EXPECT_TRUE(probelinkd->waitForCount("Response: not handled", 15, 2s)) << probelinkd->count("Response: not handled");
    // The encoded CR LF in one target would start a line of its own with this name if the decoded
    // id were logged.
    EXPECT_EQ(probelinkd->count("X-Injected"), 0);
}

// Tries the service's port on a non-loopback IPv4 address of this machine, the last one found. The
// connection has to be refused, which Poco reports as a NetException; its time-out exception is of
// another type and would not pass.
TEST_F(ProbelinkdHttp, ListensOnTheLoopbackInterfaceOnly) {
    startSimulator(kScenario);
    startService();
    EXPECT_EQ(get("sensors").status, 200);
    std::string other;
    for (const auto& address : Poco::Net::NetworkInterface::map(true, false))
        for (const auto& entry : address.second.addressList())
            if (entry.get<0>().family() == Poco::Net::IPAddress::IPv4 && !entry.get<0>().isLoopback())
                other = entry.get<0>().toString();
    if (other.empty()) GTEST_SKIP() << "no other IPv4 address on this machine";
    Poco::Net::StreamSocket socket;
    EXPECT_THROW(socket.connect(Poco::Net::SocketAddress(other, port), Poco::Timespan(2, 0)), Poco::Net::NetException)
        << other;
}

TEST_F(ProbelinkdHttp, WirelessScanConnectAndDisconnectOverTheSimulatedCentral) {
    startSimulator(kScenario);
    startService();
    // The scan is carried out by the central, so it has to be up before one is asked for.
    ASSERT_TRUE(probelinkd->waitFor("Wireless 3 F001-W9 CENTRAL-SIM lifecycle started", 8s)) << probelinkd->output();
    auto reply = get("wireless-sensors/doScan");
    ASSERT_EQ(reply.status, 200) << probelinkd->output();
    RequestDocument started(reply.body);
    EXPECT_TRUE(started.Root()["scanActive"].GetBool());
    const std::string scanId = started.Root()["scanUuid"].GetString();
    // The text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(scanId.size(), 36u);
    // A second scan within four seconds is refused without starting anything.
    reply = get("wireless-sensors/doScan");
    EXPECT_EQ(reply.status, 429);
    EXPECT_EQ(reply.body, "");

    std::string sensorId;
    // Gives the scan about 20 s. The id is compared in each round, which also shows that the
    // refused second request did not replace the running scan.
    for (int i = 0; i < 200 && sensorId.empty(); ++i) {  // the central scans once its sub-slots are free
        RequestDocument status(get("wireless-sensors").body);
        EXPECT_STREQ(status.Root()["scanUuid"].GetString(), scanId.c_str());
        EXPECT_EQ(status.Root()["adapterCount"].GetInt(), 1);
        if (!status.Root()["sensors"].Empty()) sensorId = status.Root()["sensors"][0]["uniqueId"].GetString();
        if (sensorId.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(sensorId, "1105-W1");

    // One unknown name fails the whole request, although 1105-W1 beside it is known, and the
    // answer names the one that was not found.
    reply = httpPost(port, "/api/v1/wireless-sensors/doConnect",
                     R"({"payloadType":"doConnect","payloadVersion":"0.7.0","payload":{"sensors":["1105-W1","NO-1"]}})");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "Unknown sensor NO-1");
    reply = httpPost(port, "/api/v1/wireless-sensors/doConnect",
                     R"({"payloadType":"doConnect","payloadVersion":"0.7.0","payload":{"sensors":["1105-W1"]}})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
    RequestDocument details(get("wireless-sensors/1105-W1/details").body);
    EXPECT_STREQ(details.Root()["payloadType"].GetString(), "sensorDetails");
    // This is the connection asked for, not the one that exists; the link itself is awaited in the
    // log below.
    EXPECT_STREQ(details.Root()["payload"]["desiredConnection"].GetString(), "connected");
    EXPECT_STREQ(details.Root()["payload"]["model"].GetString(), "WPH-SIM");
    // Sub-slots are logged by their own number, 1 to 3.
    EXPECT_TRUE(probelinkd->waitFor("Wireless 3 subslot 1 connected", 10s)) << probelinkd->output();

    reply = get("wireless-sensors/1105-W1/doDisconnect");
    ASSERT_EQ(reply.status, 200);
    RequestDocument off(reply.body);
    EXPECT_STREQ(off.Root()["payloadType"].GetString(), "doDisconnect");
    EXPECT_STREQ(off.Root()["payload"]["desiredConnection"].GetString(), "unconnected");
}

// The 404 at the start shows that no value was there before, so the one read after the restart can
// only be the one posted to the first process.
TEST_F(ProbelinkdHttp, CalculationDefaultsSurviveARestart) {
    startSimulator(kScenario);
    startService();
    auto reply = get("calculation/defaultValues");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "default values are not available");
    reply = httpPost(port, "/api/v1/calculation/defaultValues", R"({"payload":{"temperatureInCelsius":20}})");
    EXPECT_EQ(reply.status, 200);
    probelinkd->signal(SIGTERM);
    // The old process has to be gone before the next start, as both use the same adapters. Exit
    // code 0 shows that SIGTERM ends it in order.
    ASSERT_EQ(probelinkd->waitExit(8s), 0);
    startService();
    reply = get("calculation/defaultValues");
    EXPECT_EQ(reply.status, 200);
    RequestDocument doc(reply.body);
    EXPECT_EQ(ToCompactJson(doc.Root()["payload"]), R"({"temperatureInCelsius":20.0})");
}

// The main board's pressure sensor is there (its raw-value file) but never reads (no scale
// file): the document says so instead of passing the fixed default off as a measurement.
TEST_F(ProbelinkdHttp, AirPressureOfABoardSensorThatNeverReads) {
    const std::string root = dir + "/sysfs";
    const std::string sensorDir =
        root + "/sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-005c/iio:device1";
    std::filesystem::create_directories(sensorDir);
    std::ofstream(sensorDir + "/in_pressure_raw") << "400\n";
    startSimulator(kScenario);
    startProbelinkdServing(port, freeLoopbackPort, {{"KORVANE_SYSFS_ROOT", root}});
    // Waits for a failed read first, so that the reply is given after the sensor was tried and not
    // before.
    ASSERT_TRUE(probelinkd->waitFor("Failed to fetch air pressure.", 5s)) << probelinkd->output();
    const auto reply = get("environment/airpressure");
    ASSERT_EQ(reply.status, 200);
    RequestDocument pressure(reply.body);
    // The pressure is -1.0, yet the origin still names the board's sensor: it was found, it just
    // gave no value.
    EXPECT_EQ(ToCompactJson(pressure.Root()["payload"]),
              R"({"airpressureInMilliBar":-1.0,"airpressureOrigin":"integrated_sensor"})");
}

TEST_F(ProbelinkdHttp, ABusyPortEndsTheStartWithItsReason) {
    startSimulator(kScenario);
    Poco::Net::ServerSocket holder;
    // Reuse of the address is off and sharing of the port is on. Linux lets two sockets listen on
    // one port only if both ask to share it, so the start fails here just because the service's
    // own socket does not ask.
    holder.bind(Poco::Net::SocketAddress("127.0.0.1", port), false, true);
    holder.listen();
    // Started without startService, which is for a service that comes up; this one is expected to
    // end by itself with exit code 1.
    startProbelinkd({"--uartA", uartA, "--uartB", uartB},
                    {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}, {"HOME", dir}});
    EXPECT_EQ(probelinkd->waitExit(10s), 1) << probelinkd->output();
    const std::string out = probelinkd->output();
    EXPECT_NE(out.find("Failed to start server: Net Exception: Address already in use"), std::string::npos) << out;
    EXPECT_EQ(out.find("Server started"), std::string::npos) << out;
}

TEST_F(ProbelinkdHttp, NestingWithoutEndLeavesTheServiceRunning) {
    startSimulator(kScenario);
    startService();
    // The brackets balance, so the depth of 150000 arrays is all that is unusual. A parser that
    // calls itself once per level could run out of stack, which would end the process instead of
    // giving a 400.
    const std::string hostile = R"({"payloadType":"phCalibration","payload":)" + std::string(150000, '[') +
                                std::string(150000, ']') + "}";
    EXPECT_EQ(httpPost(port, "/api/v1/wireless-sensors/doConnect", hostile).status, 400);
    EXPECT_EQ(httpPost(port, "/api/v1/calculation/defaultValues", hostile).status, 400);
    // An answer to an ordinary request shows that the process outlived both bodies.
    EXPECT_EQ(get("sensors").status, 200) << probelinkd->output();
}

TEST_F(ProbelinkdHttp, LiveDataSettingsAndCalibrationsOfASimulatedSensor) {
    startSimulator(kScenario);
    startService();
    std::string listed;
    // Looks for up to 5 s. If no sensor is listed by then, the name stays empty and the assertion
    // below fails with the service's output.
    for (int i = 0; i < 50; ++i, std::this_thread::sleep_for(100ms)) {
        RequestDocument list(get("sensors").body);
        if (!list.Root()["sensors"].Empty()) {
            listed = list.Root()["sensors"][0].GetString();
            break;
        }
    }
    ASSERT_EQ(listed, "1105-PH1") << probelinkd->output();

    auto reply = get("sensors/1105-PH1/livedata");
    ASSERT_EQ(reply.status, 200);
    RequestDocument live(reply.body);
    // Refers into the document, which therefore has to live as long as info is used.
    const auto& info = live.Root()["MeasureInfo"];
    // The first place of the first adapter is place B.
    EXPECT_EQ(info["eConnection"].GetInt(), 2);
    EXPECT_STREQ(info["slot"].GetString(), "B");
    EXPECT_STREQ(info["sensor"]["type"].GetString(), "pH");
    EXPECT_STREQ(live.Root()["parameters"][0]["name"].GetString(), "pH");

    RequestDocument calibrations(get("sensors/1105-PH1/calibrationList").body);
    ASSERT_TRUE(calibrations.Root()["payload"].IsArray());
    ASSERT_FALSE(calibrations.Root()["payload"].Empty()) << ToCompactJson(calibrations.Root());
    const std::string record = calibrations.Root()["payload"][0].GetString();
    // The name comes from the list just read, so it is one the service has to know; the names
    // below are not in it.
    EXPECT_EQ(get("sensors/1105-PH1/phCalibration/" + record).status, 200);
    // A name that is neither listed nor plain reaches no file.
    for (const char* name : {"..%2F..%2F..%2Fscenario", "..%2Fsettings", "%2Ftmp"})
        EXPECT_EQ(get(std::string("sensors/1105-PH1/phCalibration/") + name).status, 404) << name;

    // The sensor exists but is of another kind, which is told apart from an unknown sensor: 418
    // with a text instead of 404.
    reply = httpPost(port, "/api/v1/sensors/1105-PH1/conductivity/settings",
                     R"({"payloadType":"condSettings","payload":{}})");
    EXPECT_EQ(reply.status, 418);
    EXPECT_EQ(reply.reason, standardReason(418));
    EXPECT_EQ(reply.body, "Sensor is not a Conductivity Sensor");
    reply = get("sensors/1105-PH1/ph/settings");
    ASSERT_EQ(reply.status, 200);
    RequestDocument settings(reply.body);
    EXPECT_STREQ(settings.Root()["payload"]["sensor"]["uniqueId"].GetString(), "1105-PH1");
}

namespace {

// The voltage of a pH sensor on a ramp of 10 mV/s: the ramp is the clock a reading's time is checked on.
constexpr double kRampMvPerS = 10.0;
// The slope of 10 is the same quantity as kRampMvPerS, written a second time inside the JSON; the
// two have to be changed together.
const char* kRampScenario =
    R"({"slots": {"A1": {"kind": "ph", "serial": "PH1", "temperature": 25,
                         "value": {"course": "ramp", "value": 0, "slope": 10}}}})";

// Both times are milliseconds of the service's monotonic clock, so they compare with this
// process's clock only where the two share one. Their difference, the age of the value when it was
// answered, holds on any clock.
struct TimedReading {
    double mv = 0;
    int64_t measuredAtMs = 0;
    int64_t answeredAtMs = 0;
};

// Takes the voltage and not the pH value, as the ramp is set in mV. Without a Voltage mode under
// pH, mv stays 0.
TimedReading timedReading(const HttpReply& reply) {
    RequestDocument live(reply.body);
    TimedReading reading;
    reading.measuredAtMs = live.Root()["MeasureInfo"]["measuredAtMs"].GetInt64();
    reading.answeredAtMs = live.Root()["MeasureInfo"]["answeredAtMs"].GetInt64();
    for (const auto& parameter : live.Root()["parameters"].GetArray())
        for (const auto& mode : parameter["modes"].GetArray())
            if (std::string(parameter["name"].GetString()) == "pH" && std::string(mode["name"].GetString()) == "Voltage")
                reading.mv = mode["values"][0].GetDouble();
    return reading;
}

// How far a reading lies from the ramp through the reference reading, in mV.
double offRamp(const TimedReading& reading, const TimedReading& reference) {
    // With a reference of 100 mV at 5000 ms, 107 mV at 5700 ms gives |7 - 10 * 0.7| = 0. The same
    // value stamped 5500 ms gives |7 - 5| = 2, so the limit of 2 mV used below catches a time that
    // is wrong by 200 ms or more.
    return std::fabs(reading.mv - reference.mv - kRampMvPerS * static_cast<double>(reading.measuredAtMs - reference.measuredAtMs) / 1000.0);
}

}  // namespace

// Live data carry the time their values were read; a request that waited while the service was
// stopped answers the reading from before the stop with that reading's time.
TEST_F(ProbelinkdHttp, LiveDataCarryTheTimeTheirValuesWereReadAlsoAcrossAStop) {
    namespace calc = korvane::calculation;
    startSimulator(kRampScenario);
    startService();
    HttpReply reply;
    for (int i = 0; i < 100 && reply.status != 200; ++i, std::this_thread::sleep_for(100ms)) reply = get("sensors/1105-PH1/livedata");
    ASSERT_EQ(reply.status, 200) << probelinkd->output();
    std::this_thread::sleep_for(1s);
    const TimedReading first = timedReading(get("sensors/1105-PH1/livedata"));
    ASSERT_GT(first.measuredAtMs, 0);
    EXPECT_GE(first.answeredAtMs, first.measuredAtMs);
    // Service and test run on one host and share the monotonic clock, so the time can be judged
    // here as it stands.
    EXPECT_TRUE(calc::isCurrent(first.measuredAtMs, 0, calc::monotonicNowMs())) << calc::monotonicNowMs() - first.measuredAtMs;
    // The ramp climbs about 7 mV meanwhile, so an old value under a new time would miss the 2 mV
    // limit.
    std::this_thread::sleep_for(700ms);
    const TimedReading second = timedReading(get("sensors/1105-PH1/livedata"));
    EXPECT_GT(second.measuredAtMs, first.measuredAtMs);
    EXPECT_LT(offRamp(second, first), 2.0) << second.mv << " after " << first.mv;

    // SIGSTOP freezes the process but leaves its listening socket open: the kernel still takes
    // connections, and the requests wait for an answer until SIGCONT. The 3 s stay well below the
    // client's time-out of 20 s.
    probelinkd->signal(SIGSTOP);
    const int64_t stoppedAt = calc::monotonicNowMs();
    // Sized before the threads start and not changed afterwards, so each thread's reference stays
    // valid. Each writes its own element, and the elements are read only after the join.
    std::vector<TimedReading> queued(3);
    std::vector<std::thread> requests;
    for (auto& answer : queued)
        requests.emplace_back([&] { answer = timedReading(get("sensors/1105-PH1/livedata")); });
    std::this_thread::sleep_for(3s);
    probelinkd->signal(SIGCONT);
    for (auto& request : requests) request.join();
    const int64_t answeredAt = calc::monotonicNowMs();

    int old = 0;
    for (const auto& answer : queued) {
        // Each value goes with its own read time, whichever reading it is.
        EXPECT_LT(offRamp(answer, first), 2.0) << answer.mv << " at " << answer.measuredAtMs - first.measuredAtMs;
        // Read after the stop, so it is a fresh value and the checks on age do not apply to it.
        if (answer.measuredAtMs >= stoppedAt) continue;
        ++old;
        EXPECT_EQ(calc::judgeValue(answer.measuredAtMs, 0, answeredAt), calc::ValueCurrency::TooOld);
        // Its age at the answer tells the same on any clock: the answer came after the stop.
        EXPECT_GE(answer.answeredAtMs - answer.measuredAtMs, 3000 - 100);
        // stoppedAt was taken just before the requests were sent, the same moment that the next
        // test passes as requestedAt.
        EXPECT_EQ(calc::judgeValue(calc::readTimeOnThisHost(answer.measuredAtMs, answer.answeredAtMs, stoppedAt), 0,
                                   answeredAt),
                  calc::ValueCurrency::TooOld);
    }
    // Without this, a run in which each answer held a fresh reading would pass without having
    // checked an old one.
    EXPECT_GT(old, 0) << "no request was answered from the reading before the stop";
    std::this_thread::sleep_for(1500ms);
    const TimedReading resumed = timedReading(get("sensors/1105-PH1/livedata"));
    // SIGCONT came no earlier than 3 s after stoppedAt, so a reading from then on was made by the
    // resumed service. The ramp ran on during the stop, which is why the first reading still
    // serves as the reference.
    EXPECT_GE(resumed.measuredAtMs, stoppedAt + 3000);
    EXPECT_LT(offRamp(resumed, first), 2.0);
}

// korvane-probelinkd on a monotonic clock an hour ahead of this host's, and one 50 minutes behind:
// its read times judged on this host's clock say nothing, their age at its answer does.
TEST_F(ProbelinkdHttp, ReadTimesOfAnotherClockAreJudgedByTheirAgeAtTheAnswer) {
    namespace calc = korvane::calculation;
    // Tries the real command once, since creating a time namespace depends on the kernel and on
    // the rights of the user.
    if (std::system("unshare --time --monotonic 1 --fork true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no time namespaces here";
    // A namespace's monotonic clock cannot be set below zero, so the shift back is at most half of
    // the time this clock has run. After 20 minutes, 1200000 / 2000 gives 600 s; from 100 minutes
    // on, the full 3000 s apply.
    const int64_t behindSeconds = std::min<int64_t>(50 * 60, calc::monotonicNowMs() / 2000);
    startSimulator(kRampScenario);
    for (const int64_t offsetSeconds : {int64_t{3600}, -behindSeconds}) {
        SCOPED_TRACE(offsetSeconds);
        // The --fork is needed because a new time namespace holds for the children of unshare, not
        // for unshare itself.
        probelinkdLauncher = {"/usr/bin/unshare", "--time",   "--monotonic", std::to_string(offsetSeconds),
                              "--fork",           "--kill-child=SIGTERM"};
        port = freeLoopbackPort();
        startService();
        HttpReply reply;
        for (int i = 0; i < 100 && reply.status != 200; ++i, std::this_thread::sleep_for(100ms))
            reply = get("sensors/1105-PH1/livedata");
        ASSERT_EQ(reply.status, 200) << probelinkd->output();
        std::this_thread::sleep_for(1s);
        // The two times enclose the request, so the moment of the answer lies between them on this
        // host's clock.
        const int64_t requestedAt = calc::monotonicNowMs();
        const TimedReading reading = timedReading(get("sensors/1105-PH1/livedata"));
        const int64_t arrivedAt = calc::monotonicNowMs();
        ASSERT_GT(reading.measuredAtMs, 0);
        ASSERT_GE(reading.answeredAtMs, reading.measuredAtMs);
        // Its clock is the offset away from this one.
        EXPECT_NEAR(static_cast<double>(reading.answeredAtMs - arrivedAt), static_cast<double>(offsetSeconds * 1000), 1000.0);
        // Taken as it stands, the time lies an hour in the future in the first round and far in
        // the past in the second; neither may pass as current.
        EXPECT_NE(calc::judgeValue(reading.measuredAtMs, 0, arrivedAt), calc::ValueCurrency::Current);
        // A value measured at 4600000 and answered at 4600300 on the other clock was 300 ms old,
        // whatever the offset. With requestedAt, that age can be placed on this host's clock.
        const int64_t here = calc::readTimeOnThisHost(reading.measuredAtMs, reading.answeredAtMs, requestedAt);
        EXPECT_EQ(calc::judgeValue(here, 0, arrivedAt), calc::ValueCurrency::Current) << arrivedAt - here;
        probelinkd->signal(SIGTERM);
        probelinkd->waitExit(std::chrono::seconds(5));
        // Lets go of the ended process before the next round starts another one with its own
        // offset and port.
        probelinkd.reset();
    }
}
