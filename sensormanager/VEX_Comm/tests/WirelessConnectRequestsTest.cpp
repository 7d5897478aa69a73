// Connection requests of a wireless central on real pseudo-terminals: time-outs, busy and
// rejecting replies, read-only and uninitialised sensors, and the choice between centrals.
// Long waits are passed by moving the centrals' clock forward.
#include "SimulatedAdapters.h"

#include "VEX_Comm/WirelessClock.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

using namespace sensorstatetest;

namespace {

// The adapter link's log of this process.
class Log {
public:
    // Must be constructed before the adapters start, or their first lines would be missing from
    // the file.
    Log() {
        char pattern[] = "/tmp/korvane-wireless-log.XXXXXX";
        dir = ::mkdtemp(pattern);
        TpnLogger::getInstance().InitializeLogger("wireless", dir, false);
    }
    // The logger is shut down before its file is printed and the directory removed. The log is
    // printed for failed tests alone, to show what the central did.
    ~Log() {
        TpnLogger::getInstance().Shutdown();
        if (::testing::Test::HasFailure()) std::cout << text();
        std::filesystem::remove_all(dir);
    }
    std::string text() const {
        std::ifstream in(dir + "/wireless.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts matches that do not overlap, over the whole log: after a match the search goes on
    // behind it. The text must not be empty, since the search would then stay in place.
    int count(const std::string& text) const {
        const std::string all = this->text();
        int n = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
        return n;
    }
    // Counts from the start of the log, not from the call, so a line already written satisfies it
    // at once. It accepts more than the wanted number; tests that need an exact number use count
    // afterwards.
    bool waitFor(const std::string& text, int times = 1, std::chrono::milliseconds timeout = 10s) const {
        return waitUntil([&] { return count(text) >= times; }, timeout);
    }

private:
    std::string dir;
};

// Builds one slot entry of the scenario. Place A1, serial Z1 and sensors W1 and W2 give "A1":
// {"kind": "central", "serial": "Z1", "wirelessSensors": ["WPH-SIM,W1,1105","WPH-SIM,W2,1105"]}.
// The strings go in without escaping, so they must not hold quotes.
std::string central(const std::string& place, const std::string& serial, const std::vector<std::string>& sensors) {
    std::string list;
    for (const auto& s : sensors) list += (list.empty() ? "\"WPH-SIM," : ",\"WPH-SIM,") + s + ",1105\"";
    return "\"" + place + "\": {\"kind\": \"central\", \"serial\": \"" + serial + "\", \"wirelessSensors\": [" + list + "]}";
}

// Slots and faults are inserted as they are, so several entries must already be joined by commas.
// Without faults the list is simply empty.
std::string scenario(const std::string& slots, const std::string& faults = "") {
    return "{\"firmware\": {\"A\": \"0.63.5\", \"B\": \"0.63.5\"}, \"slots\": {" + slots + "}, \"faults\": [" + faults +
           "]}";
}

// Centrals listing the sensors, scanned and asked to connect them; the 6 s wait for a stable
// scan list is passed on the clock.
struct Bench {
    // Each early return leaves ready false, which the tests assert first. The number of centrals
    // must match the scenario exactly, or the wait for them runs out.
    Bench(const std::string& json, const std::vector<std::string>& serials, unsigned centrals = 1)
        : adapters(json), manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true) {
        if (!adapters.started) return;
        std::vector<std::string> ids;
        if (!waitUntil([&] { VEX_GetCentralIds(ids); return ids.size() == centrals; }, 10s)) return;
        if (!manager.StartScan()) return;
        // Every central lists every sensor.
        ready = waitUntil([&] {
            // Asks each central for its own list instead of the manager's, because with two
            // centrals one full list would hide that the other is still scanning.
            for (const auto& central : ids) {
                std::vector<std::string> known;
                if (!WIRELESS_GetKnownSensors(known, central) || known.size() != serials.size()) return false;
            }
            return true;
        }, 10s);
    }
    // Files all requests before the clock moves, so that they are due together and can go out in
    // one selection. The step of 7 s passes the 6 s wait with 1 s to spare.
    bool connect(const std::vector<std::string>& ids) {
        for (const auto& id : ids)
            if (!manager.ConnectSensor(id)) return false;
        AdvanceWirelessClock(7s);
        return true;
    }
    bool state(const std::string& id, WirelessConnectionState wanted, std::chrono::milliseconds timeout = 10s) {
        return waitUntil([&] { return manager.GetConnectionState(id) == wanted; }, timeout);
    }

    // The order of the members matters: the log is open before the adapters start and the manager
    // comes last. Destruction runs the other way, so the log still takes what is written while the
    // adapters shut down.
    Log log;
    SimulatedAdapters adapters;
    CSensorManager manager;
    bool ready = false;
};

// Forms the id under which the service knows a simulated sensor: W1 becomes 1105-W1.
std::string id(const std::string& serial) { return "1105-" + serial; }

// The expected time-out grows with the number of sensors in one transmission: 25 s for one and 65
// s for three, so 20 s more for each further sensor.
struct TimeoutCase {
    const char* name;
    std::vector<std::string> serials;
    int timeout;  // seconds
};

class ConnectionTimeout : public ::testing::TestWithParam<TimeoutCase> {};

// The wirelessAbsent fault lets the adapter take the selection while no sensor turns up, so the
// request can end in nothing but the time-out.
TEST_P(ConnectionTimeout, RunsFromTheTransmissionForAllSensorsOfItAndLeadsToOneRetryScan) {
    const auto& c = GetParam();
    Bench bench(scenario(central("A1", "Z1", c.serials), R"({"type": "wirelessAbsent", "adapter": "A"})"), c.serials);
    ASSERT_TRUE(bench.ready);
    std::vector<std::string> ids;
    for (const auto& s : c.serials) ids.push_back(id(s));
    ASSERT_TRUE(bench.connect(ids));
    const int k = static_cast<int>(ids.size());
    ASSERT_TRUE(bench.log.waitFor("connection request transmitted", k));
    // The wait above accepts k or more lines; this check rules out a second transmission, which
    // would start the time-out again.
    EXPECT_EQ(bench.log.count("connection request transmitted"), k) << "one transmission starts them all";

    // For one sensor the clock moves 20 s and the failing wait adds 2 s of real time, so about 22
    // s have passed and no time-out is due. The next 4 s lead to about 26 s, past the limit of 25
    // s. With three sensors the same steps give about 62 s and 66 s around 65 s.
    AdvanceWirelessClock(std::chrono::seconds(c.timeout - 5));
    EXPECT_FALSE(bench.log.waitFor("connection timeout", 1, 2s)) << "not before " << c.timeout << " s";
    AdvanceWirelessClock(4s);
    // One line for each sensor: they share the transmission, so they must time out together.
    ASSERT_TRUE(bench.log.waitFor("connection timeout, retry 1 with a new scan", k));
    ASSERT_TRUE(bench.adapters.sim->waitFor("central scan start A1", 10s));
    ASSERT_TRUE(bench.log.waitFor("retry scan started after a connect timeout"));

    // The retry scan ends once it listed them again; the selection then reaches the sensors.
    AdvanceWirelessClock(11s);
    for (const auto& sensor : ids) EXPECT_TRUE(bench.state(sensor, kWirelessConnected, 20s)) << sensor;
    // The log counts sub-slots from 1 and the first sensor follows the central itself, hence
    // subSlot 2.
    EXPECT_TRUE(bench.log.waitFor("Wireless 1 sensor " + ids.front() + " connected on subSlot 2"));
}

INSTANTIATE_TEST_SUITE_P(Sensors, ConnectionTimeout,
                         ::testing::Values(TimeoutCase{"One", {"W1"}, 25}, TimeoutCase{"Three", {"W1", "W2", "W3"}, 65}),
                         [](const auto& info) { return std::string(info.param.name); });

// One refusing reply of the adapter and the traces it must leave. Three busy replies give one busy
// line, while two invalid replies give two invalid lines.
struct ReplyCase {
    const char* name;
    const char* fault;
    const char* printed;  // the simulator's line for each such selection
    int count;
    int busyLogs, invalidLogs;
};

class UnacceptedReply : public ::testing::TestWithParam<ReplyCase> {};

// A busy adapter is logged once until a selection is accepted, an invalid reply every time;
// both leave the selection to go out again in the next round.
TEST_P(UnacceptedReply, RepeatsTheSelectionEveryRoundUntilItIsAccepted) {
    const auto& c = GetParam();
    // The fault ends after count selections, so the one after them is accepted and the sensor can
    // connect.
    const std::string fault = std::string(R"({"type": ")") + c.fault + R"(", "adapter": "A", "count": )" +
                              std::to_string(c.count) + "}";
    Bench bench(scenario(central("A1", "Z2", {"W4"}), fault), {"W4"});
    ASSERT_TRUE(bench.ready);
    ASSERT_TRUE(bench.connect({id("W4")}));
    // Reaching this state means that the refusals are used up, so the counts below are final.
    ASSERT_TRUE(bench.state(id("W4"), kWirelessConnected, 15s));
    EXPECT_EQ(bench.adapters.sim->count(std::string(c.printed) + " A1 17,0,0"), c.count);
    // The search texts include the line end, so a line that goes on after these words would not be
    // counted.
    EXPECT_EQ(bench.log.count("Wireless 1 connect request deferred (adapter busy), will retry\n"), c.busyLogs);
    EXPECT_EQ(bench.log.count("Wireless 1 connect invalid response ?-1\r\n\n"), c.invalidLogs);
    // A refused selection does not count as transmitted, so there is one such line however many
    // attempts came before it.
    EXPECT_EQ(bench.log.count("Wireless 1 sensor 1105-W4 connection request transmitted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Replies, UnacceptedReply,
                         ::testing::Values(ReplyCase{"Busy", "centralBusy", "central selection busy", 3, 1, 0},
                                           ReplyCase{"Invalid", "selectionInvalid", "central selection invalid", 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both selections that the fault refuses are needed: the first leads to the retry scan, the second
// to the abort. The clock passes the waits, and the log shows each step on the way.
TEST(WirelessConnectRequests, ATargetTheAdapterDoesNotListIsRetriedOnceWithANewScanThenAbortedAndReleased) {
    Bench bench(scenario(central("A1", "Z3", {"W5"}), R"({"type": "notListed", "adapter": "A", "count": 2})"), {"W5"});
    ASSERT_TRUE(bench.ready);
    ASSERT_TRUE(bench.connect({id("W5")}));
    ASSERT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W5 selection rejected, retry 1 with a new scan"));
    ASSERT_TRUE(bench.log.waitFor("retry scan started after a connect timeout"));
    AdvanceWirelessClock(11s);
    ASSERT_TRUE(bench.state(id("W5"), kWirelessConnectionAborted, 20s));
    EXPECT_EQ(bench.manager.GetAbortReason(id("W5")), kAbortOther);
    EXPECT_EQ(bench.log.count("Wireless 1 sensor 1105-W5 selection rejected again, set to ABORTED"), 1);
    EXPECT_EQ(bench.adapters.sim->count("central selection not listed A1 17,0,0"), 2);
    // The scan started by the bench and the one of the retry; the abort must not start a third.
    EXPECT_EQ(bench.adapters.sim->count("central scan start A1"), 2);
    // The abort is released by the next accepted selection, which names nobody.
    EXPECT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W5 released at the adapter"));
}

// Detection and initialisation are separate steps. This sensor appears on its sub-slot but never
// becomes ready, so the 60 s limit for detected sensors applies and not the connection time-out.
TEST(WirelessConnectRequests, ADetectedSensorThatNeverInitialisesIsAbortedAfterSixtySeconds) {
    Bench bench(scenario(central("A1", "Z4", {"W6"}), R"({"type": "wirelessUninitialised", "adapter": "A"})"), {"W6"});
    ASSERT_TRUE(bench.ready);
    ASSERT_TRUE(bench.connect({id("W6")}));
    ASSERT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W6 detected on subSlot 2", 1, 15s));
    // Past the connection time-out: a detected sensor is given its grace, not a retry.
    AdvanceWirelessClock(50s);
    // The clock stands about 50 s after the detection: beyond the 25 s time-out for one sensor,
    // yet below the 60 s limit. The 2 s of waiting give the central time to act wrongly if it
    // would. Another 60 s then pass the limit.
    EXPECT_FALSE(bench.log.waitFor("not initialized within", 1, 2s));
    EXPECT_EQ(bench.log.count("connection timeout"), 0);
    AdvanceWirelessClock(60s);
    ASSERT_TRUE(bench.state(id("W6"), kWirelessConnectionAborted));
    EXPECT_EQ(bench.manager.GetAbortReason(id("W6")), kAbortOther);
    EXPECT_EQ(bench.log.count("Wireless 1 sensor 1105-W6 detected on subSlot 2 but not initialized within 60 s, set to ABORTED"), 1);
    EXPECT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W6 released at the adapter"));
}

// The counterpart of the test above: here the fault ends after a duration of 5, so the sensor
// becomes ready within its 60 s.
TEST(WirelessConnectRequests, ASensorDetectedBeforeItInitialisesIsConnectedOnceItDoes) {
    Bench bench(scenario(central("A1", "Z9", {"WB"}), R"({"type": "wirelessUninitialised", "adapter": "A", "duration": 5})"),
                {"WB"});
    ASSERT_TRUE(bench.ready);
    ASSERT_TRUE(bench.connect({id("WB")}));
    ASSERT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-WB detected on subSlot 2", 1, 15s));
    // Being detected is not enough to count as connected.
    EXPECT_EQ(bench.manager.GetConnectionState(id("WB")), kWirelessConnecting);
    // Past the connection time-out: detected, it waits for its initialisation instead.
    AdvanceWirelessClock(30s);
    ASSERT_TRUE(bench.state(id("WB"), kWirelessConnected, 20s));
    EXPECT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-WB connected on subSlot 2"));
    // The 30 s step passes the 25 s time-out, so a central that ignored the detection would have
    // logged a retry by now.
    EXPECT_EQ(bench.log.count("connection timeout"), 0);
    EXPECT_EQ(bench.log.count("not initialized within"), 0);
    EXPECT_EQ(bench.log.count("sensor.bConnectRequestInProgress"), 0);
}

// The fault lasts for 1000 polls, so the report never goes back to normal during the test and the
// sensor cannot recover.
TEST(WirelessConnectRequests, AConnectedSensorReportedReadOnlyIsAborted) {
    Bench bench(scenario(central("A1", "Z5", {"W7"}), R"({"type": "readOnly", "adapter": "A", "count": 1000})"), {"W7"});
    ASSERT_TRUE(bench.ready);
    ASSERT_TRUE(bench.connect({id("W7")}));
    ASSERT_TRUE(bench.state(id("W7"), kWirelessConnected, 15s));
    // The clock may move once the connection is logged, since the abort under test is that of a
    // sensor already connected.
    ASSERT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W7 connected on subSlot 2"));
    AdvanceWirelessClock(3s);
    ASSERT_TRUE(bench.state(id("W7"), kWirelessConnectionAborted));
    EXPECT_EQ(bench.manager.GetAbortReason(id("W7")), kAbortReadOnly);
    EXPECT_TRUE(bench.log.waitFor("Wireless 1 sensor 1105-W7 on subSlot 2 is read only (central status 0x"));
    // The abort must be logged once, although the adapter goes on reporting read-only.
    EXPECT_EQ(bench.log.count("another device owns it: set to ABORTED"), 1);
    EXPECT_TRUE(waitUntil([] { return !VEX_FindSensor("1105-W7"); }, 10s)) << "released at the adapter";
}

TEST(WirelessConnectRequests, TheNeverEndingScanSwitchRejectsEverySelectionUntilThePendingSensorIsAbortedAndTheCentralRestarted) {
    ::setenv("VEX_TEST_SCAN_NEVER_ENDS", "1", 1);
    Bench bench(scenario(central("A1", "Z6", {"W8"})), {"W8"});
    // The switch is read once in the process. If an earlier test caused that, setting it here has
    // no effect and the test cannot run.
    if (!isScanNeverEndsTest()) GTEST_SKIP() << "the switch was read before this test";
    ASSERT_TRUE(bench.ready);
    EXPECT_TRUE(bench.log.waitFor("WARNING: VEX_TEST_SCAN_NEVER_ENDS is set, every selection is treated as rejected"));
    ASSERT_TRUE(bench.connect({id("W8")}));
    ASSERT_TRUE(bench.log.waitFor("Wireless 1 selection rejected (scan still active), the request is aborted if this lasts 30 s"));
    // The step of 26 s and the 2 s of the failing wait stay below the limit of 30 s; the following
    // 4 s pass it at about 32 s.
    AdvanceWirelessClock(26s);
    EXPECT_FALSE(bench.log.waitFor("selection still rejected", 1, 2s));
    AdvanceWirelessClock(4s);
    ASSERT_TRUE(bench.state(id("W8"), kWirelessConnectionAborted));
    // This reason differs from the kAbortOther of a sensor that is not listed, so a caller can
    // tell that the scan was the obstacle.
    EXPECT_EQ(bench.manager.GetAbortReason(id("W8")), kAbortScanStillActive);
    EXPECT_EQ(bench.log.count("Wireless 1 selection still rejected after 30 s (scan still active), scan stop failed"), 1);
    EXPECT_EQ(bench.log.count("Wireless 1 sensor 1105-W8 set to ABORTED (scan still active)"), 1);
    // The restart of the central comes after the abort and needs a further wait, which this step
    // passes.
    AdvanceWirelessClock(6s);
    EXPECT_TRUE(bench.adapters.sim->waitFor("central restart A1", 10s));
    EXPECT_EQ(bench.adapters.sim->count("central selection A1"), 0) << "no selection naming a sensor was sent";
    ::unsetenv("VEX_TEST_SCAN_NEVER_ENDS");
}

// Both centrals list both sensors, so either could take each request. They are numbered by slot
// index plus one: A1 is slot 0 and number 1, B1 is slot 2 and number 3.
TEST(WirelessConnectRequests, TheCentralToTakeARequestIsChosenByItsLoadThenItsSlot) {
    Bench bench(scenario(central("A1", "Z7", {"W9", "WA"}) + "," + central("B1", "Z8", {"W9", "WA"})), {"W9", "WA"}, 2);
    ASSERT_TRUE(bench.ready);
    // Calls the wireless layer directly and leaves the clock alone, since the test is about the
    // choice and not the connection. With no load on either side the lower slot wins.
    ASSERT_TRUE(WIRELESS_ConnectSensor(id("W9")));
    EXPECT_TRUE(bench.log.waitFor("WIRELESS_ConnectSensor: 1 better than 3 (both can connect, slot 0 < 2)"));
    EXPECT_TRUE(bench.log.waitFor("WIRELESS_ConnectSensor: 1105-W9 goes to best suited adapter 1"));
    // Central 1 now has one sensor assigned and central 3 has none, so the load decides before the
    // slot is compared.
    ASSERT_TRUE(WIRELESS_ConnectSensor(id("WA")));
    EXPECT_TRUE(bench.log.waitFor("WIRELESS_ConnectSensor: 1 lesser than 3 (can connect, assigned 1 > 0)"));
    EXPECT_TRUE(bench.log.waitFor("WIRELESS_ConnectSensor: 1105-WA goes to best suited adapter 3"));
    // Asking again for W9 must not move it, although both centrals now carry the same load.
    ASSERT_TRUE(WIRELESS_ConnectSensor(id("W9")));
    EXPECT_TRUE(bench.log.waitFor("WIRELESS_ConnectSensor: 1105-W9 stays at 1, which already handles it"));
    EXPECT_EQ(bench.log.count("WIRELESS_ConnectSensor: 1 better than 3"), 1) << "a handling central is taken at once";
}

}  // namespace
