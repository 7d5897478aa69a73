/*
 * Checks how a sensor is given to one of several wireless centrals, and how one central keeps its
 * own requests, sensor list and timeouts. The fixture tests register fake centrals, call the
 * global WIRELESS_ functions and read back which central recorded which request. The other tests
 * drive a central or a request queue directly, mostly by loading a list with setSensorList and
 * then issuing requests against it. Time is moved by advancing the wireless clock or by passing
 * time points, so no test sleeps. Small subclasses open inherited members that a test has to call
 * or set.
 */
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessClock.h"
#include "VEX_Comm/WirelessOperations.h"

#include <gtest/gtest.h>

namespace {

// Records the requests it receives and accepts each of them. Both counts are fixed by the test and
// do not follow the list, so a central can report three assigned sensors while listing one.
// Listing and lookup stay with the base class.
class FakeCentral : public VEX_WIRELESS_STATE {
public:
    FakeCentral(int port, int slot, unsigned assigned, unsigned known) : assigned(assigned), known(known) {
        setPlace(port, slot, 0);
        SensorIdentity id;
        // Built from the slot alone, e.g. F001-C3 for slot 3, so the centrals of one test need
        // different slots even when their ports differ.
        id.identifier = "F001-C" + std::to_string(slot);
        setIdentity(id);
    }
    unsigned desiredSensorCount() const override { return assigned; }
    unsigned knownSensorCount() const override { return known; }
    bool requestConnection(const std::string& id, bool connect) override {
        requests.push_back((connect ? "connect " : "disconnect ") + id);
        return true;
    }
    bool awaitSensor(const std::string& id, const VEX_WIRELESS_SENSOR_ENTRY&) override {
        requests.push_back("await " + id);
        return true;
    }
    bool requestStopScan() override {
        requests.push_back("stop");
        return true;
    }
    // Adds or replaces one sensor, then hands over the whole map, so sensors listed earlier are
    // passed again and stay in the list.
    void list(const std::string& id, bool connected = false, bool requested = false) {
        VEX_WIRELESS_SENSOR_ENTRY e;
        e.id = id;
        e.connected = connected;
        e.requested = requested;
        entries[id] = e;
        setSensorList(entries);
    }
    unsigned assigned, known;
    std::vector<std::string> requests;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> entries;
};

class WirelessOperations : public ::testing::Test {
protected:
    std::shared_ptr<FakeCentral> add(int port, int slot, unsigned assigned, unsigned known) {
        auto central = std::make_shared<FakeCentral>(port, slot, assigned, known);
        VEX_RegisterCentral(central->identifier(), central);
        return central;
    }
    // Registration goes through global functions, so a central left behind would be one more
    // candidate in the next test.
    void TearDown() override { VEX_DeinitAll(); }
};

}  // namespace

TEST_F(WirelessOperations, WithoutCentralsEverythingFails) {
    VEX_WIRELESS_SENSOR_ENTRY entry;
    std::vector<std::string> ids;
    // Starts at a value other than -1, so the check below proves that the failing call still
    // writes its result.
    int seconds = 7;
    EXPECT_FALSE(WIRELESS_GetSensorInfo("S", entry));
    EXPECT_FALSE(WIRELESS_StartScan());
    EXPECT_FALSE(WIRELESS_ConnectSensor("S"));
    EXPECT_FALSE(WIRELESS_DisconnectSensor("S"));
    EXPECT_FALSE(WIRELESS_GetKnownSensors(ids));
    EXPECT_FALSE(WIRELESS_GetScanState(seconds));
    EXPECT_EQ(seconds, -1) << "no central, no scan time";
    // This form names the central as well, and has to fail in the same way when none is
    // registered.
    EXPECT_FALSE(WIRELESS_ConnectSensor("S", "F001-X"));
}

// One assigned sensor beats two, although the loser has slot 0 and the winner slot 3.
TEST_F(WirelessOperations, FewerAssignedSensorsWinWhateverTheSlot) {
    auto low = add(0, 0, 2, 1);
    auto high = add(1, 3, 1, 1);
    low->list("S");
    high->list("S");
    ASSERT_TRUE(WIRELESS_ConnectSensor("S"));
    EXPECT_EQ(high->requests, (std::vector<std::string>{"connect S"}));
    // The central that was not chosen gets a stop request and nothing else; comparing the whole
    // vector also rules out a second connect.
    EXPECT_EQ(low->requests, (std::vector<std::string>{"stop"}));
}

// Both centrals have 0 assigned and 1 known, and neither port serves a sensor, so only the slots,
// 1 against 2, are left to decide.
TEST_F(WirelessOperations, EqualCountsGoToTheLowerSlot) {
    auto a = add(0, 1, 0, 1);
    auto b = add(1, 2, 0, 1);
    a->list("S");
    b->list("S");
    ASSERT_TRUE(WIRELESS_ConnectSensor("S"));
    EXPECT_EQ(a->requests.front(), "connect S");
}

// Slot 1 would win over slot 2, but its port 0 already carries the sensor assigned to the central
// in slot 0. The choice therefore falls on port 1, which shows that port use is weighed before the
// slot.
TEST_F(WirelessOperations, UnusedPortBeatsAUsedOne) {
    auto busy = add(0, 0, 1, 0);  // serves a sensor, does not list the new one
    auto sameport = add(0, 1, 0, 1);
    auto other = add(1, 2, 0, 1);
    sameport->list("S");
    other->list("S");
    ASSERT_TRUE(WIRELESS_ConnectSensor("S"));
    EXPECT_EQ(other->requests.front(), "connect S");
}

// The listing central already has three assigned sensors and cannot take a fourth. The spare one
// has not listed the sensor, so it is told to await it instead of connecting.
TEST_F(WirelessOperations, FullCentralsMakeAnotherOneWait) {
    auto full = add(0, 0, 3, 3);
    auto spare = add(1, 2, 0, 0);
    full->list("S");
    ASSERT_TRUE(WIRELESS_ConnectSensor("S"));
    EXPECT_EQ(spare->requests.front(), "await S");
    EXPECT_EQ(full->requests, (std::vector<std::string>{"stop"}));
}

// By count (0 against 2) and by slot (0 against 2) the first central would win. The connected
// entry on the other one overrides both, for the lookup as well as for the connect request.
TEST_F(WirelessOperations, HandlingCentralKeepsTheSensorAndInfoPrefersIt) {
    auto first = add(0, 0, 0, 1);
    auto handling = add(1, 2, 2, 2);
    first->list("S");
    handling->list("S", true);
    VEX_WIRELESS_SENSOR_ENTRY entry;
    ASSERT_TRUE(WIRELESS_GetSensorInfo("S", entry));
    EXPECT_TRUE(entry.connected);
    ASSERT_TRUE(WIRELESS_ConnectSensor("S"));
    EXPECT_EQ(handling->requests.front(), "connect S");
    std::vector<std::string> ids;
    ASSERT_TRUE(WIRELESS_GetKnownSensors(ids));
    // Both centrals list the sensor, yet its id is returned once.
    EXPECT_EQ(ids, (std::vector<std::string>{"S"}));
}

namespace {

// The abort mark and its reason survive a disconnect request and block a later connect. Only the
// start of a new scan, which drops the entry, ends this.
TEST(WirelessCentralRequests, AnAbortedSensorIsRefusedAConnectionUntilANewScan) {
    VEX_WIRELESS_STATE central;
    VEX_WIRELESS_SENSOR_ENTRY aborted;
    aborted.id = "1105-W1";
    aborted.requested = true;
    aborted.aborted = true;
    aborted.abortReason = 3;
    central.setSensorList({{aborted.id, aborted}});
    EXPECT_TRUE(central.requestConnection("1105-W1", false)) << "a disconnect clears only the desired flag";
    VEX_WIRELESS_SENSOR_ENTRY entry;
    ASSERT_TRUE(central.getSensorInfo("1105-W1", entry));
    EXPECT_FALSE(entry.requested);
    EXPECT_TRUE(entry.aborted);
    EXPECT_EQ(entry.abortReason, 3);
    EXPECT_FALSE(central.requestConnection("1105-W1", true));
    EXPECT_FALSE(central.requestConnection("1105-X9", true)) << "not known";
    central.requestStartScan();
    EXPECT_FALSE(central.getSensorInfo("1105-W1", entry)) << "the new scan lists it again";
}

TEST(WirelessCentralRequests, StartAndStopScanRequestsCancelEachOther) {
    VEX_WIRELESS_STATE central;
    int seconds = -1;
    // The central has to exist before the clock moves, because its scan time is counted from its
    // creation until a scan is requested.
    AdvanceWirelessClock(std::chrono::seconds(12));
    EXPECT_FALSE(central.getScanStatus(seconds));
    EXPECT_GE(seconds, 12) << "counted from the central's arrival";
    central.requestStartScan();
    EXPECT_TRUE(central.getScanStatus(seconds)) << "a waiting start request counts";
    EXPECT_LT(seconds, 12) << "counted from the start request";
    central.requestStopScan();
    EXPECT_FALSE(central.getScanStatus(seconds)) << "the stop request cancelled it";
    // A start request after a stop request counts again, so the cancelling works in both
    // directions.
    central.requestStartScan();
    EXPECT_TRUE(central.getScanStatus(seconds));
}

// Each code at most once and never none; only a matching front is taken off.
TEST(WirelessCentralRequests, TheRequestQueueHoldsEachCodeOnceInItsOrder) {
    using Code = WirelessScanRequest;
    // The pushes leave retryScan, startScan: none is ignored, and the second retryScan is dropped
    // without moving the first to the back. Replacing startScan gives retryScan, stopScan; taking
    // off the front and then removing stopScan empties the queue. An empty queue answers none at
    // both ends, which is why none cannot be stored as a code.
    WirelessRequestQueue queue;
    EXPECT_EQ(queue.front(), Code::none);
    queue.push(Code::none);
    queue.push(Code::retryScan);
    queue.push(Code::startScan);
    queue.push(Code::retryScan);
    EXPECT_EQ(queue.front(), Code::retryScan);
    EXPECT_EQ(queue.back(), Code::startScan);
    queue.popFrontIf(Code::startScan);
    EXPECT_EQ(queue.front(), Code::retryScan) << "not at the front";
    queue.replace(Code::startScan, Code::stopScan);
    EXPECT_EQ(queue.back(), Code::stopScan);
    queue.popFrontIf(Code::retryScan);
    EXPECT_EQ(queue.front(), Code::stopScan);
    queue.removeAll(Code::stopScan);
    EXPECT_EQ(queue.back(), Code::none);
}

// At most three sensors can be desired at a time. W1, W2 and W4 fill the places, W3 is refused for
// its abort and not for the limit, and W5 then meets the limit itself.
TEST(WirelessCentralRequests, AFourthDesiredSensorIsRejected) {
    VEX_WIRELESS_STATE central;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> list;
    for (const char* id : {"1105-W1", "1105-W2", "1105-W3", "1105-W4"}) {
        VEX_WIRELESS_SENSOR_ENTRY e;
        e.id = id;
        list[id] = e;
    }
    list["1105-W3"].aborted = true;
    central.setSensorList(list);
    EXPECT_TRUE(central.requestConnection("1105-W1", true));
    EXPECT_TRUE(central.requestConnection("1105-W2", true));
    EXPECT_FALSE(central.requestConnection("1105-W3", true)) << "aborted";
    EXPECT_TRUE(central.requestConnection("1105-W4", true));
    // Repeating a request takes no further place, so it succeeds even with three sensors desired.
    EXPECT_TRUE(central.requestConnection("1105-W4", true)) << "already desired";
    // Giving up W2 frees its place, and the next request can take it again.
    EXPECT_TRUE(central.requestConnection("1105-W2", false));
    EXPECT_TRUE(central.requestConnection("1105-W2", true));
    VEX_WIRELESS_SENSOR_ENTRY extra;
    extra.id = "1105-W5";
    list = {};
    // Starts from the central's own entries, so the new list still holds the three desired sensors
    // beside W5.
    central.collectKnownSensors(list, true);
    list[extra.id] = extra;
    central.setSensorList(list);
    EXPECT_FALSE(central.requestConnection("1105-W5", true)) << "max number reached";
    VEX_WIRELESS_SENSOR_ENTRY entry;
    ASSERT_TRUE(central.getSensorInfo("1105-W5", entry));
    // A refused request must leave the desired flag unset, or the sensor would count as a fourth
    // one.
    EXPECT_FALSE(entry.requested);
}

// A candidate's load is its desired sensors: an aborted one still holds its place until a new
// scan, one being disconnected no longer does.
TEST(WirelessCentralRequests, TheAssignedCountIsTheDesiredSensors) {
    VEX_WIRELESS_STATE central;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> list;
    // W1 and W2 are requested and make the count 2. W3 is connected but no longer requested, and
    // W4 is aborted without being requested, so neither adds to it; all four count as known.
    const struct {
        const char* id;
        bool requested, connected, aborted;
    } entries[] = {{"1105-W1", true, true, false},
                   {"1105-W2", true, false, true},
                   {"1105-W3", false, true, false},
                   {"1105-W4", false, false, true}};
    for (const auto& e : entries) {
        VEX_WIRELESS_SENSOR_ENTRY entry;
        entry.id = e.id;
        entry.requested = e.requested;
        entry.connected = e.connected;
        entry.aborted = e.aborted;
        list[e.id] = entry;
    }
    central.setSensorList(list);
    EXPECT_EQ(central.desiredSensorCount(), 2u);
    EXPECT_EQ(central.knownSensorCount(), 4u);
    VEX_WIRELESS_SENSOR_ENTRY awaited;
    awaited.id = "1105-W8";
    ASSERT_TRUE(central.awaitSensor(awaited.id, awaited));
    EXPECT_FALSE(central.awaitSensor(awaited.id, awaited)) << "already awaited";
    // Awaiting a sensor reserves a place at once, before any scan has listed it: 2 becomes 3.
    EXPECT_EQ(central.desiredSensorCount(), 3u);
    EXPECT_EQ(central.knownSensorCount(), 4u) << "an awaited sensor is not in the scan list";
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> known;
    central.collectKnownSensors(known, true);
    EXPECT_EQ(known.count(awaited.id), 0u);
    // A lookup by id finds an awaited sensor although the known list leaves it out.
    EXPECT_TRUE(central.getSensorInfo(awaited.id, awaited));
}

// No scan runs here, so a true scan status can only come from the waiting start request. That
// makes getScanStatus the probe for whether the request is still queued.
TEST(WirelessCentralRequests, AConnectRequestForAListedSensorRemovesAWaitingStartScan) {
    VEX_WIRELESS_STATE central;
    int seconds = 0;
    central.requestStartScan();
    VEX_WIRELESS_SENSOR_ENTRY awaited;
    awaited.id = "1105-W7";
    ASSERT_TRUE(central.awaitSensor(awaited.id, awaited));
    EXPECT_TRUE(central.requestConnection(awaited.id, false));
    EXPECT_TRUE(central.getScanStatus(seconds)) << "an awaited sensor's request keeps the start request";
    VEX_WIRELESS_SENSOR_ENTRY listed;
    listed.id = "1105-W1";
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> list;
    // Reads the current list back before adding to it, since setSensorList is given a complete
    // list and not a single addition.
    central.collectKnownSensors(list, true);
    list[listed.id] = listed;
    central.setSensorList(list);
    EXPECT_TRUE(central.requestConnection(listed.id, true));
    EXPECT_FALSE(central.getScanStatus(seconds)) << "the start request was removed";
}

// The using-declarations make inherited members callable from the test without changing what they
// do.
class AwaitingCentral : public VEX_WIRELESS_STATE {
public:
    using VEX_WIRELESS_STATE::checkTimeouts;
    using VEX_WIRELESS_STATE::hasPendingAwaitedSensor;
};

// The clock goes to 29 seconds and then to 31, one step on each side of the limit. The abort is
// made by checkTimeouts, so it has to be called after each step. The aborted sensor can still be
// looked up, with its reason.
TEST(WirelessCentralRequests, AnAwaitedSensorNotListedWithin30SecondsIsAborted) {
    AwaitingCentral central;
    VEX_WIRELESS_SENSOR_ENTRY awaited;
    awaited.id = "1105-W7";
    ASSERT_TRUE(central.awaitSensor(awaited.id, awaited));
    EXPECT_TRUE(central.hasPendingAwaitedSensor()) << "holds a stop-scan request";
    AdvanceWirelessClock(std::chrono::seconds(29));
    central.checkTimeouts();
    VEX_WIRELESS_SENSOR_ENTRY entry;
    ASSERT_TRUE(central.getSensorInfo(awaited.id, entry));
    EXPECT_FALSE(entry.aborted);
    AdvanceWirelessClock(std::chrono::seconds(2));
    central.checkTimeouts();
    ASSERT_TRUE(central.getSensorInfo(awaited.id, entry));
    EXPECT_TRUE(entry.aborted);
    EXPECT_EQ(entry.abortReason, 3);
    EXPECT_FALSE(central.hasPendingAwaitedSensor()) << "the stop-scan request may go out";
}

class SelectingCentral : public VEX_WIRELESS_STATE {
public:
    using VEX_WIRELESS_STATE::processConnectRequests;
    using VEX_WIRELESS_STATE::toConnect;
    // The sensor must already be in the list, because the entry found is written to directly.
    void setInProgress(const std::string& id, bool inProgress) { findScanEntry(id)->bConnectRequestInProgress = inProgress; }
};

// A request in progress stops the selection before any target is collected. Once it is cleared the
// targets are filled in, yet the call still returns false because no adapter takes them; a false
// result alone does not mean that the targets are empty.
TEST(WirelessCentralRequests, NoSelectionIsMadeWhileAConnectRequestIsInProgress) {
    SelectingCentral central;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> list;
    // Indexing the map creates the entry. The virtual index set here is the number that later
    // appears in the targets.
    list["1105-W1"].virtualIndex = 1;
    list["1105-W1"].requested = true;
    list["1105-W2"].virtualIndex = 2;
    list["1105-W2"].requested = true;
    central.setSensorList(list);
    central.setInProgress("1105-W1", true);
    std::vector<int> targets;
    EXPECT_FALSE(central.processConnectRequests(targets));
    EXPECT_TRUE(targets.empty());
    central.setInProgress("1105-W1", false);
    EXPECT_FALSE(central.processConnectRequests(targets)) << "no adapter to accept it";
    EXPECT_EQ(targets, (std::vector<int>{1, 2}));
}

// The flag tells whether a is expected to be worse than b; the rule text is printed when a case
// fails.
struct RankCase {
    const char* rule;
    WirelessCentralCandidate a, b;
    bool worse;
};

// Slot comes before port here, the reverse of the FakeCentral constructor. A listed candidate is
// also marked as found.
WirelessCentralCandidate candidate(uint32_t slot, uint32_t port, bool listed, uint32_t assigned, uint32_t known,
                                   bool portUsed = false, bool handling = false) {
    WirelessCentralCandidate c;
    c.slot = slot;
    c.port = port;
    c.handling = handling;
    c.listed = listed;
    c.found = listed;
    c.assigned = assigned;
    c.known = known;
    c.portUsed = portUsed;
    return c;
}

// Where another rule is meant to decide, the slots mostly favour the losing side, so the slot
// cannot explain the result. In "more assigned", slot 0 with two sensors is worse than slot 2 with
// one. With equal ports the used flags are ignored, and when neither can connect only the slot
// counts.
TEST(WirelessCandidates, TheFirstApplyingRuleRanksTwoCentrals) {
    const RankCase cases[] = {
        {"handling wins even when full", candidate(2, 1, true, 3, 5, true, true), candidate(0, 0, true, 0, 0), false},
        {"full against one that can connect", candidate(0, 0, true, 3, 1), candidate(2, 1, true, 0, 1), true},
        {"more assigned", candidate(0, 0, true, 2, 1), candidate(2, 1, true, 1, 1), true},
        {"fewer assigned", candidate(2, 1, true, 0, 4), candidate(0, 0, true, 1, 1), false},
        {"more known", candidate(0, 0, true, 1, 3), candidate(2, 1, true, 1, 2), true},
        {"fewer known", candidate(2, 1, true, 1, 1), candidate(0, 0, true, 1, 2), false},
        {"own port used", candidate(0, 0, true, 0, 1, true), candidate(2, 1, true, 0, 1, false), true},
        {"other port used", candidate(2, 1, true, 0, 1, false), candidate(0, 0, true, 0, 1, true), false},
        {"same port: slot decides", candidate(1, 0, true, 0, 1, true), candidate(0, 0, true, 0, 1, false), true},
        {"lower slot", candidate(0, 0, true, 0, 1), candidate(2, 1, true, 0, 1), false},
        {"can connect, the other cannot", candidate(3, 1, true, 1, 1), candidate(0, 0, false, 0, 0), false},
        {"not listed against one that can", candidate(0, 0, false, 0, 0), candidate(2, 1, true, 2, 1), true},
        {"neither can: higher slot", candidate(2, 1, true, 3, 1), candidate(0, 0, false, 0, 0), true},
        {"neither can: lower slot", candidate(0, 0, false, 0, 0), candidate(2, 1, true, 3, 1), false},
    };
    // Each row is tried in one direction only, so the table holds the mirrored cases as rows of
    // their own.
    for (const auto& c : cases) EXPECT_EQ(isWorseCandidate(c.a, c.b), c.worse) << c.rule;
}

class ScanningCentral : public VEX_WIRELESS_STATE {
public:
    using VEX_WIRELESS_STATE::scanListReadDue;
    // Puts the central into a running scan whose list was last read at t, without an adapter.
    void scanStartedAt(std::chrono::steady_clock::time_point t) {
        scanRunning = true;
        lastScanRead = t;
    }
};

// A true answer also restarts the interval, so the order of the calls matters. After the read at 4
// seconds, 7 is only 3 seconds later and not due, while 8 is exactly 4 later and due.
TEST(WirelessCentralRequests, TheScanListIsReadAtMostEvery4Seconds) {
    ScanningCentral central;
    const auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(central.scanListReadDue(t + std::chrono::seconds(10))) << "no scan runs";
    central.scanStartedAt(t);
    EXPECT_FALSE(central.scanListReadDue(t + std::chrono::seconds(3)));
    EXPECT_TRUE(central.scanListReadDue(t + std::chrono::seconds(4)));
    EXPECT_FALSE(central.scanListReadDue(t + std::chrono::seconds(7)));
    EXPECT_TRUE(central.scanListReadDue(t + std::chrono::seconds(8)));
}

}  // namespace

// Positions go in the order the scan first listed the sensors; a released one holds -1 until
// the next sensor takes it; a sensor only awaited is not the adapter's to connect yet.
TEST(WirelessCentralRequests, TheSelectionFollowsTheScanListOrderAndReusesReleasedPositions) {
    // W2 is listed by a first call and W1 and W3 by a second one. A single call could not show the
    // order, because the map sorts its keys and would always put W1 first.
    SelectingCentral central;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> list;
    list["1105-W2"].virtualIndex = 2;
    central.setSensorList(list);
    list["1105-W1"].virtualIndex = 1;
    list["1105-W3"].virtualIndex = 3;
    central.setSensorList(list);
    VEX_WIRELESS_SENSOR_ENTRY elsewhere;
    elsewhere.virtualIndex = 4;
    ASSERT_TRUE(central.awaitSensor("1105-W9", elsewhere));

    std::vector<int> targets;
    EXPECT_FALSE(central.toConnect(targets)) << "the awaited sensor needs no adapter request";
    ASSERT_TRUE(central.requestConnection("1105-W1", true));
    ASSERT_TRUE(central.requestConnection("1105-W2", true));
    ASSERT_TRUE(central.toConnect(targets));
    // W2 comes first with index 2, although W1 was requested before it.
    EXPECT_EQ(targets, (std::vector<int>{2, 1}));
    ASSERT_TRUE(central.requestConnection("1105-W2", false));
    ASSERT_TRUE(central.toConnect(targets));
    // W1 keeps the second position; moving it up would change the place of a sensor that is still
    // wanted.
    EXPECT_EQ(targets, (std::vector<int>{-1, 1}));
    ASSERT_TRUE(central.requestConnection("1105-W3", true));
    ASSERT_TRUE(central.toConnect(targets));
    // W3 fills the gap left by W2 instead of being added at the end, so the list stays at two
    // positions.
    EXPECT_EQ(targets, (std::vector<int>{3, 1}));
}

// The switch is read once per process: each value is tried in a process of its own.
TEST(WirelessScanNeverEndsSwitch, IsOnForAnyValueButEmptyAndZero) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Only the exact text 0 switches it off among the digits: 00 counts as on.
    const struct {
        const char* value;  // null: not set
        int on;
    } cases[] = {{"1", 1}, {"yes", 1}, {"0", 0}, {"", 0}, {"00", 1}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(not set)");
        // The threadsafe style runs the test binary anew for the child, so no value read earlier
        // is carried over. The environment change stays in the child, and its exit code brings the
        // answer back: 1 for on, 0 for off.
        EXPECT_EXIT(
            {
                if (c.value)
                    ::setenv("VEX_TEST_SCAN_NEVER_ENDS", c.value, 1);
                else
                    ::unsetenv("VEX_TEST_SCAN_NEVER_ENDS");
                std::exit(isScanNeverEndsTest() ? 1 : 0);
            },
            ::testing::ExitedWithCode(c.on), "");
    }
}
