/*
 * Drives the simulated adapter with request texts and checks its replies, either as exact text or
 * through the same parsers that read a reply's fields. Time is an argument in seconds, not a
 * clock, so faults, restarts and value courses are tested without waiting. A scenario holds the
 * slots and faults; it is built from slot options, in code or from a JSON file, and then given to
 * an adapter. An empty result means the adapter stays silent, which differs from the refusal "?".
 * An adapter keeps state between calls, so the order of requests in a test matters.
 */
#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "SimAdapter.h"
#include "WirelessReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace korvane::sim;

namespace {
// All options go into one scenario. A bad option is reported with its error text, but the loop
// goes on with the next.
Scenario withSlots(std::initializer_list<const char*> slots) {
    Scenario scenario;
    std::string error;
    for (const char* slot : slots) EXPECT_TRUE(ParseSlotOption(slot, scenario, error)) << error;
    return scenario;
}
}  // namespace

// Request helpers and parsers count slots and sub-slots from 0 while the wire counts from 1, so
// slot 0 here is A1 and slot 1 is A2. Each reply is dereferenced at once, because no fault is set
// and silence is not expected.
TEST(SimAdapter, AnswersTheStartAndIdentityDialogue) {
    SimAdapter adapter('A', withSlots({"A1=ph:0:25", "A2=cond"}));
    EXPECT_EQ(*adapter.handle("A.2001\r\n", 0), "I.21#0.63.5\r\n");
    EXPECT_EQ(*adapter.handle("A.9201\r\n", 0), "!\r\n");
    SensorIdentity id;
    ASSERT_TRUE(ParseIdentityReply(0, 0, *adapter.handle(RequestIdentity(0, 0), 0), id));
    EXPECT_EQ(id.identifier, "1105-SIMA1");
    MeasurementReply m;
    ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 0), m));
    EXPECT_EQ(m.deviceClass, 1);
    EXPECT_FLOAT_EQ(m.temperature, 25.0f);
    std::vector<uint8_t> settings;
    bool valid = true;
    EXPECT_TRUE(ParseSettingsReply(1, 0, *adapter.handle(RequestSettings(1, 0), 0), 3, settings, valid));
    uint8_t record[192];
    bool present = false;
    EXPECT_TRUE(ParseCalibrationEntryReply(0, 0, *adapter.handle(RequestCalibrationEntry(0, 0, 0), 0), record, 160, present));
    EXPECT_TRUE(present);
    // A fresh pH sensor has a single calibration record, at index 0; asking for the next one is
    // refused, which is how a reader finds the end.
    EXPECT_EQ(*adapter.handle(RequestCalibrationEntry(0, 0, 1), 0), "?\r\n");
    std::vector<uint8_t> eeprom;
    EXPECT_TRUE(ParseEepromReadReply(0, 0, *adapter.handle(RequestReadEeprom(0, 0, 0x2a0, 96), 0), eeprom));
    // The reply must carry just as many bytes as were asked for.
    EXPECT_EQ(eeprom.size(), 96u);
    EXPECT_EQ(*adapter.handle("A.9999#1\r\n", 0), "?\r\n");
}

TEST(SimAdapter, EmptySlotAndSecondAdapterNumbering) {
    SimAdapter b('B', withSlots({"B1=oxygen"}));
    SensorIdentity id;
    // The adapter on UART B knows its slots as #1 and #2.
    ASSERT_TRUE(ParseIdentityReply(0, 0, *b.handle("A.9006#1\r\n", 0), id));
    // The class sits above the low 12 bits of the code: anything from 0x7000 to 0x7fff gives 7,
    // the oxygen class.
    EXPECT_EQ(id.deviceCode >> 12, 7);
    EXPECT_EQ(*b.handle("A.9006#2\r\n", 0), "?\r\n");
}

TEST(SimAdapter, InjectedFaults) {
    Scenario scenario = withSlots({"A1=ph"});
    // In the silence fault 10 is the start and 2 the duration, so it covers the seconds from 10 to
    // 12. The closing 1 is the number of uses: trailing spoils the first reply and leaves the
    // second whole.
    scenario.faults = {{"trailing", 'A', 0, 0, 0, 1}, {"wrongClass", 'A', 1, 0, 0, 1},
                       {"silence", 'A', 0, 10, 2, 1}, {"lostAfterCycle", 'A', 0, 0, 0, 1}};
    SimAdapter adapter('A', scenario);
    EXPECT_EQ(*adapter.handle("A.2001\r\n", 0), "I.21#0.63.5\r\nX");
    EXPECT_EQ(*adapter.handle("A.2001\r\n", 0), "I.21#0.63.5\r\n");
    MeasurementReply m;
    ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 1), m));
    // The reply still parses; only the class in it is wrong, so a reader must compare it with the
    // identity.
    EXPECT_NE(m.deviceClass, 1);
    // Second 11 lies inside the silence, 12.5 after it.
    EXPECT_FALSE(adapter.handle("A.2001\r\n", 11).has_value());
    EXPECT_TRUE(adapter.handle("A.2001\r\n", 12.5).has_value());
    adapter.powerCycle(20);
    EXPECT_FALSE(adapter.handle("A.2001\r\n", 20.5).has_value());
    // The hub still shows the port powered and connected, so the loss can't be seen there, only by
    // the missing replies.
    EXPECT_NE(adapter.hubStatus(21.5).find("power enable connect"), std::string::npos);
    EXPECT_FALSE(adapter.handle("A.2001\r\n", 22).has_value());  // lost until the next cycle
    // The fault was good for one power cycle, so the second one brings the adapter back.
    adapter.powerCycle(30);
    EXPECT_TRUE(adapter.handle("A.2001\r\n", 31.5).has_value());
}

// The dialogue has a fixed order: clear the selection, scan, read the list, stop the scan, select,
// then talk to the sensor on its sub-slot. In a selection 17 names the first listed sensor, 18 the
// second, and 0 leaves a place empty.
TEST(SimAdapter, CentralScansAndConnectsWirelessSensors) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseSlotOption("A2=central", scenario, error));
    scenario.slots["A2"].wirelessSensors = {"WPH-SIM,W1,1105"};
    SimAdapter adapter('A', scenario);
    EXPECT_EQ(*adapter.handle("A.9010#2,0,0,0\r\n", 0), "!\r\n");
    // Nothing is selected yet, so the sub-slot has no sensor to answer for.
    EXPECT_EQ(*adapter.handle("A.9006#2:2\r\n", 0), "?\r\n");
    EXPECT_EQ(*adapter.handle("A.9012#2\r\n", 0), "!\r\n");
    EXPECT_EQ(*adapter.handle("A.9206#2,1\r\n", 0), "I.9013#2:1-1,WPH-SIM,W1,1105\r\n");
    // The list has one entry; asking for a second gives an error code in place of an entry.
    EXPECT_EQ(*adapter.handle("A.9206#2,2\r\n", 0), "?-260\r\n");
    EXPECT_EQ(*adapter.handle("A.9010#2,17,0,0\r\n", 0), "I.9013#2:1\r\n");  // rejected while scanning
    EXPECT_EQ(*adapter.handle("A.9018#2\r\n", 0), "!\r\n");
    // 18 would be a second sensor, which this scan didn't find.
    EXPECT_EQ(*adapter.handle("A.9010#2,18,0,0\r\n", 0), "?-56\r\n");
    EXPECT_EQ(*adapter.handle("A.9010#2,17,0,0\r\n", 0), "!\r\n");
    SensorIdentity id;
    // Sub-slot 2 on the wire is index 1 here, since index 0 is the central itself. The identifier
    // joins the last and the middle field of the sensor's entry: 1105 and W1.
    ASSERT_TRUE(ParseIdentityReply(1, 1, *adapter.handle("A.9006#2:2\r\n", 0), id));
    EXPECT_EQ(id.identifier, "1105-W1");
    MeasurementReply m;
    EXPECT_TRUE(ParseMeasurementReply(1, 1, *adapter.handle("A.6400#2:2\r\n", 0), m));
    EXPECT_EQ(m.deviceClass, 1);
}

TEST(SimAdapter, CentralStatusBitsOfAMeasuringSensorAStuckScanAndARestart) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseSlotOption("A1=central", scenario, error));
    scenario.slots["A1"].wirelessSensors = {"WPH-SIM,W1,1105", "WPH-SIM,W2,1105"};
    // Four faults on one central: two key presses on one sensor, a read-only report on the other
    // and a scan that ignores its first stop.
    Fault key{"keyPress", 'A'}, longKey{"longKeyPress", 'A'}, readOnly{"readOnly", 'A'}, stuck{"scanStuck", 'A'};
    // Faults number the sensors from 1, so 2 is the sensor that the wire addresses as sub-slot 3.
    key.subSlot = 2;
    longKey.subSlot = 2;
    readOnly.subSlot = 1;
    // Two uses, so that the bit stays for one status reply more than the key bits do.
    readOnly.count = 2;
    scenario.faults = {key, longKey, readOnly, stuck};
    SimAdapter adapter('A', scenario);
    // Asking for the status has an effect: a reply that shows a fault's bit uses up one of its
    // counts, so each call below sees the next state.
    const auto statusWord = [&] {
        CentralStatus status;
        EXPECT_TRUE(ParseCentralStatusReply(0, 0, *adapter.handle("A.6400#1\r\n", 0), status));
        return status.statusWord;
    };
    EXPECT_EQ(*adapter.handle("A.9012#1\r\n", 0), "!\r\n");
    // The stop is acknowledged although the scan goes on, so the acknowledgement alone proves
    // nothing; the selection after it does.
    EXPECT_EQ(*adapter.handle("A.9018#1\r\n", 0), "!\r\n");
    EXPECT_EQ(*adapter.handle("A.9010#1,17,18,0\r\n", 0), "I.9013#1:1\r\n") << "the scan went on";
    // The stuck fault is used up by the first stop, so this second one really ends the scan and
    // the same selection is accepted.
    EXPECT_EQ(*adapter.handle("A.9018#1\r\n", 0), "!\r\n");
    EXPECT_EQ(*adapter.handle("A.9010#1,17,18,0\r\n", 0), "!\r\n");
    EXPECT_EQ(statusWord(), 0) << "nothing before the sensors measure";
    // Both sensors have to be measured before the central reports anything about them.
    for (int i = 0; i < 3; ++i) {
        adapter.handle("A.6400#1:2\r\n", 0);
        adapter.handle("A.6400#1:3\r\n", 0);
    }
    // The word is 0x0230: the two key bits and 0x0200 for read-only. The next reply keeps only
    // 0x0200, the third is 0.
    EXPECT_EQ(statusWord(), 0x0010 | 0x0020 | 0x0200) << "key and long key on sub-slot 2, read-only on 1";
    EXPECT_EQ(statusWord(), 0x0200);
    EXPECT_EQ(statusWord(), 0);
    EXPECT_EQ(*adapter.handle("A.9250#1\r\n", 0), "!\r\n");
    EXPECT_EQ(*adapter.handle("A.9006#1:2\r\n", 0), "?\r\n") << "a restart releases every sensor";
}

// Each of the three refusals is used up by one request, so the same selection sent four times is
// refused with three different codes and then accepted. The late sensor counts its 5 seconds from
// that acceptance at second 0: silent for measurements at 1, measuring at 6.
TEST(SimAdapter, SelectionRepliesOfACentralAndASensorThatInitialisesLate) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseSlotOption("A1=central", scenario, error));
    scenario.slots["A1"].wirelessSensors = {"WPH-SIM,W1,1105"};
    Fault busy{"centralBusy", 'A'}, notListed{"notListed", 'A'}, invalid{"selectionInvalid", 'A'},
        late{"wirelessUninitialised", 'A'};
    late.duration = 5;
    scenario.faults = {busy, notListed, invalid, late};
    SimAdapter adapter('A', scenario);
    for (const char* reply : {"?-57\r\n", "?-56\r\n", "?-1\r\n", "!\r\n"})
        EXPECT_EQ(*adapter.handle("A.9010#1,17,0,0\r\n", 0), reply);
    // Only the start of the reply is compared, as the point is that an identity comes at all while
    // measurements are still refused.
    EXPECT_EQ(adapter.handle("A.9006#1:2\r\n", 1)->compare(0, 6, "I.9010"), 0) << "its identity at once";
    EXPECT_EQ(*adapter.handle("A.6400#1:2\r\n", 1), "?\r\n") << "nothing else yet";
    EXPECT_NE(*adapter.handle("A.6400#1:2\r\n", 6), "?\r\n") << "measures once the duration is over";
}

TEST(SimScenario, CoursesAndFaultsFromAFile) {
    // mkdtemp writes the real name over the X characters, so the pattern must be a writable array
    // and not a literal.
    char pattern[] = "/tmp/korvane-scenario.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string file = dir + "/s.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before it is loaded.
    std::ofstream(file) << R"({"adapters": 1, "firmware": {"A": "0.56.0"},
        "slots": {"A1": {"kind": "oxygen", "serial": "O1",
                         "value": {"course": "ramp", "value": 100, "slope": 2},
                         "temperature": {"course": "step", "value": 20, "to": 30, "at": 5}},
                  "A2": {"kind": "turbidity", "value": {"course": "frozen", "value": 1.5}}},
        "faults": [{"type": "silence", "adapter": "A", "at": 1, "duration": 2}]})";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(LoadScenarioFile(file, scenario, error)) << error;
    EXPECT_EQ(scenario.adapters, 1);
    const SensorSpec& oxygen = scenario.slots.at("A1");
    // A ramp adds slope times seconds to its start: 100 + 2 * 10 = 120.
    EXPECT_DOUBLE_EQ(oxygen.value.valueAt(10), 120);
    // The step happens at second 5, so 4 still gives 20 and 6 gives 30.
    EXPECT_DOUBLE_EQ(oxygen.temperature.valueAt(4), 20);
    EXPECT_DOUBLE_EQ(oxygen.temperature.valueAt(6), 30);
    EXPECT_DOUBLE_EQ(scenario.slots.at("A2").value.valueAt(100), 1.5);
    SimAdapter adapter('A', scenario);
    EXPECT_EQ(*adapter.handle("A.2001\r\n", 0), "I.21#0.56.0\r\n");
    // The silence starts at 1 and lasts 2 seconds; second 2 lies within it.
    EXPECT_FALSE(adapter.handle("A.2001\r\n", 2).has_value());

    // Opening the file again drops the good scenario and leaves just a fault of an unknown type.
    std::ofstream(file) << R"({"faults": [{"type": "meltdown"}]})";
    Scenario bad;
    EXPECT_FALSE(LoadScenarioFile(file, bad, error));
    // The error has to name the word that was refused, so that its writer can find it in the file.
    EXPECT_NE(error.find("meltdown"), std::string::npos);
    EXPECT_FALSE(LoadScenarioFile(dir + "/missing.json", bad, error));
    // Neither an adapter letter C nor a sensor kind laser is known; each is refused by the option
    // parser.
    EXPECT_FALSE(ParseSlotOption("C1=ph", bad, error));
    EXPECT_FALSE(ParseSlotOption("A1=laser", bad, error));
    std::filesystem::remove_all(dir);
}

// The default oxygen kinds read as a settled sensor does: any two readings lie closer than the
// oxygen calibration's acceptance band (0.05 %), so a slope corrected on one reading is accepted on
// the next; a scenario's "noise" course still gives a noisier one.
TEST(SimScenario, DefaultOxygenReadingsStayInsideTheCalibrationBand) {
    for (const char* kind : {"oxygen", "bod", "oxygen2"}) {
        SensorSpec spec;
        ASSERT_TRUE(DefaultSensor(kind, spec)) << kind;
        // Lowest and highest are kept over 2000 readings a second apart, which covers any pair
        // among them and not just neighbours.
        double low = spec.value.valueAt(0), high = low;
        for (int second = 1; second < 2000; ++second) {
            low = std::min(low, spec.value.valueAt(second));
            high = std::max(high, spec.value.valueAt(second));
        }
        // With a low of 200 the high must stay below 200.1.
        EXPECT_LT(high / low, 1.0005) << kind << ": " << low << " to " << high;
    }
    Scenario scenario;
    std::string error;
    char pattern[] = "/tmp/korvane-scenario.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    std::ofstream(dir + "/s.json") << R"({"slots": {"A1": {"kind": "oxygen",
        "value": {"course": "noise", "value": 200, "amplitude": 0.3}}}})";
    ASSERT_TRUE(LoadScenarioFile(dir + "/s.json", scenario, error)) << error;
    double spread = 0;
    for (int second = 0; second < 200; ++second)
        spread = std::max(spread, std::abs(scenario.slots.at("A1").value.valueAt(second) - 200.0));
    // The counterpart: noise asked for in a file must leave the band. 0.1 of 200 is 0.05 %, and
    // the amplitude of 0.3 leaves room for more.
    EXPECT_GT(spread, 0.1);
    std::filesystem::remove_all(dir);
}

// Every write of a BOD probe's calibration steps is confirmed by the acknowledgement bit in
// the next measurement replies, so a reader that polls after each write sees its own.
TEST(SimAdapter, EachBodCalibrationWriteIsAcknowledged) {
    SimAdapter adapter('A', withSlots({"A1=bod"}));
    const std::pair<const char*, std::string> writes[] = {
        {"zero phase", RequestWriteZeroPhase(0, 0, 1.5f)},
        {"saturation", RequestWriteDoSat(0, 0, 93.8f)},
        {"air pressure", RequestWriteBaroPressure(0, 0, 952.0f)},
        {"uncalibrate", RequestUncalibrate(0, 0)},
    };
    // All four writes go to one adapter, so each also starts from the state the write before it
    // left behind.
    for (const auto& [name, request] : writes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(*adapter.handle(request, 0), "!\r\n");
        MeasurementReply m;
        ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 0), m));
        EXPECT_EQ(m.status & 0x2, 0x2u);
        // Shown for a few replies, then cleared.
        for (int reply = 1; reply <= 2; ++reply)
            ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 0), m));
        // This is the third reply since the write. The bit must be gone by now, or the next round
        // could take an old acknowledgement for its own.
        EXPECT_EQ(m.status & 0x2, 0u);
    }
}

// A new cap on an optical oxygen sensor: its factory record becomes the newest, the sensor
// reports the new cap until it is restarted, and the restarted sensor is found anew.
TEST(SimAdapter, AnOxygenSensorTakesANewCapAndIsFoundAnewAfterItsRestart) {
    SimAdapter adapter('B', withSlots({"B1=oxygen", "B2=ph"}));
    // Three orders that must be refused: a cap for a pH sensor, a serial of 13 characters where 11
    // are allowed, and a slope without a cap.
    EXPECT_EQ(adapter.setSensorCourse(2, "cap=CS-OTHER9", 0), "error: only an oxygen sensor has a cap to change\n");
    EXPECT_EQ(adapter.setSensorCourse(1, "cap=CS-TOO-LONG-1", 0), "error: a cap serial has 1 to 11 characters\n");
    EXPECT_EQ(adapter.setSensorCourse(1, "capSlope=0.97", 0), "error: capSlope goes with cap\n");
    ASSERT_EQ(adapter.setSensorCourse(1, "cap=CS-OTHER9,capSlope=0.97", 0), "ok\n");
    MeasurementReply m;
    ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 0), m));
    EXPECT_EQ(m.status & 0x2, 0x2u);
    uint8_t record[192];
    bool present = false;
    ASSERT_TRUE(
        ParseCalibrationEntryReply(0, 0, *adapter.handle(RequestCalibrationEntry(0, 0, 0), 0), record, 64, present));
    // The serial is zero-terminated text from byte 52; 11 characters and the zero just fill the 64
    // bytes asked for.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 52)), "CS-OTHER9");
    float slope = 0;
    // The slope is a float at byte 12. Copying the bytes avoids reading a float through a byte
    // pointer.
    std::memcpy(&slope, record + 12, 4);
    EXPECT_FLOAT_EQ(slope, 0.97f);
    // The cap of before is the next record.
    ASSERT_TRUE(
        ParseCalibrationEntryReply(0, 0, *adapter.handle(RequestCalibrationEntry(0, 0, 1), 0), record, 64, present));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 52)), "CS-SIM01");

    EXPECT_EQ(*adapter.handle(RequestRestart(0, 0), 10), "!\r\n");
    // Not fully read for a second, then the sensor as before.
    EXPECT_EQ(*adapter.handle(RequestIdentity(0, 0), 10.5), "I.9015#1,7\r\n");
    SensorIdentity id;
    ASSERT_TRUE(ParseIdentityReply(0, 0, *adapter.handle(RequestIdentity(0, 0), 11.5), id));
    // -1 means that no class is pending, so this is a full identity.
    EXPECT_EQ(id.pendingClass, -1);
    ASSERT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 11.5), m));
    // The restart also ends the report of the new cap.
    EXPECT_EQ(m.status & 0x2, 0u);
}
