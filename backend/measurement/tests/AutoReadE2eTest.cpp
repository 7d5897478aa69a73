// AutoRead of every simulated sensor kind through the measurement service's gRPC calls.
#include "MeasurementServiceFixture.h"

#include <cmath>
#include <map>

using namespace std::chrono_literals;

namespace {

// Slots and kinds here must match kSensors below, which pairs A1 with code 3, A2 with 2, B1 with 4
// and B2 with 5.
const char* kFourKinds = R"({"slots": {"A1": {"kind": "cond", "serial": "C1"}, "A2": {"kind": "oxygen", "serial": "O1"},
                                       "B1": {"kind": "orp", "serial": "R1"}, "B2": {"kind": "turbidity", "serial": "T1"}}})";

// Slot of each simulated kind and its steady reading.
const struct {
    const char* slot;
    int kind;
    // Both texts are the tail of a control command, sent as "sensor A1 value=1413,...".
    const char* steady;
    const char* ramp;  // well beyond the kind's drift limit per reading
} kSensors[] = {{"A1", 3, "value=1413,course=constant,temperature=25", "course=ramp,slope=20"},
                {"A2", 2, "value=200,course=constant,temperature=25", "course=ramp,slope=1"},
                {"B1", 4, "value=220,course=constant,temperature=25", "course=ramp,slope=1"},
                {"B2", 5, "value=1.5,course=constant,temperature=25", "course=ramp,slope=1"}};

}  // namespace

// Adds two lookups to the service fixture. Each call asks the service again, so a result is a
// snapshot and has to be polled or kept by the test.
class AutoRead : public MeasurementService {
protected:
    // Sensor id by kind code, once all four are listed.
    std::map<int, std::string> listedIds() {
        // Keyed by kind code, so two sensors of one kind would collapse into one entry. A size of
        // 4 therefore means four different kinds, not just four sensors.
        std::map<int, std::string> ids;
        for (const auto& sensor : sensors->GetSensors())
            ids[korvane::vex::sensorKindCode(sensor->GetSensorType())] = sensor->GetId();
        return ids;
    }
    std::map<std::string, arpb::AUTOREAD_STATUS> states() {
        std::map<std::string, arpb::AUTOREAD_STATUS> result;
        const auto reply = autoReadState();
        for (const auto& state : reply.auto_read()) result[state.uuid()] = state.status();
        return result;
    }
};

TEST_F(AutoRead, EveryKindFinishesOnSteadyReadingsAndKeepsRunningOnARamp) {
    startAll(kFourKinds);
    // Sensors show up some time after the start, hence the polling; on a timeout the output of
    // probelinkd is printed with the failure.
    ASSERT_TRUE(eventually([&] { return listedIds().size() == 4; }, 20s)) << probelinkd->output();
    const auto ids = listedIds();
    for (const auto& s : kSensors) {
        // The steady course is set before any read starts, so the expected 20 readings are not
        // delayed by whatever the simulator delivered earlier.
        ASSERT_EQ(control(std::string("sensor ") + s.slot + " " + s.steady), "ok\n") << s.slot;
        ASSERT_TRUE(ids.count(s.kind)) << s.kind;
    }
    for (const auto& [kind, id] : ids)
        EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, id).status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL) << kind;
    // One reading a second: the oxygen window of 20 readings is the longest.
    ASSERT_TRUE(eventually([&] { return autoReadState().allfinished(); }, 35s));
    for (const auto& [id, status] : states()) EXPECT_EQ(status, arpb::AUTOREAD_FINISHED) << id;

    // On a ramp no reading settles.
    ASSERT_EQ(autoRead(arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD, "").status(), arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_SUCCESSFUL);
    // The ramps are in place before the new starts, as a read begun on the steady course could
    // collect settled readings first.
    for (const auto& s : kSensors) ASSERT_EQ(control(std::string("sensor ") + s.slot + " " + s.ramp), "ok\n");
    for (const auto& [kind, id] : ids)
        EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_START, id).status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL) << kind;
    std::this_thread::sleep_for(22s);  // beyond every window
    // One snapshot serves both checks. The size check matters because the loop below would pass
    // without a single comparison if the reply were empty.
    const auto ramped = states();
    EXPECT_EQ(ramped.size(), 4u);
    for (const auto& [id, status] : ramped) EXPECT_EQ(status, arpb::AUTOREAD_RUNNING) << id;
    EXPECT_FALSE(autoReadState().allfinished());
}

// Unlike the other kinds, the read runs inside the probe, so the test follows the probe's own
// state through the sensor manager as well as the service's replies.
TEST_F(AutoRead, ABodProbeRunsItsOwnReadAndIsCancelledOnStop) {
    startAll(R"({"slots": {"A1": {"kind": "bod", "serial": "B1"}}})");
    ASSERT_TRUE(eventually([&] { return listedIds().count(6) == 1; }, 20s)) << probelinkd->output();
    const std::string id = listedIds()[6];
    korvane::tessaro::vex::VexSensorManagerApiClient probe(baseUrl(), 5000);
    // Fetches anew on each call and ignores the fetch status; a failed fetch simply leaves a state
    // that the polls below do not accept, and they try again.
    const auto probeState = [&] {
        korvane::tessaro::vex::dto::BodAutoReadStatusDto status;
        probe.FetchBodAutoReadStatus(id, status);
        return status.state;
    };
    ASSERT_EQ(autoRead(arpb::AUTOREAD_CMD_START, id).status(), arpb::AUTOREAD_CMD_START_SUCCESSFUL);
    // AR_DONE is accepted too, since the probe may finish before a poll catches it in progress.
    EXPECT_TRUE(eventually([&] { return probeState() == "AR_IN_PROGRESS" || probeState() == "AR_DONE"; }, 5s))
        << probeState();
    EXPECT_EQ(autoRead(arpb::AUTOREAD_CMD_STOP, id).status(), arpb::AUTOREAD_CMD_STOP_SUCCESSFUL);
    // The cancel is looked for at the probe itself, with time for it to take effect after the stop
    // was acknowledged.
    EXPECT_TRUE(eventually([&] { return probeState() == "IDLE"; }, 5s)) << probeState();
    EXPECT_EQ(autoReadState().auto_read_size(), 0);
}

// The sensor manager's own conductivity arithmetic on the shared module: 1413 µS at 25 °C with the
// default cell constant 0.475 1/cm and non-linear compensation to 25 °C.
TEST_F(AutoRead, TheSensorManagersLiveConductivitySalinityAndTds) {
    startAll(R"({"slots": {"A1": {"kind": "cond", "serial": "C1"}}})");
    ASSERT_TRUE(eventually([&] { return listedIds().count(3) == 1; }, 20s)) << probelinkd->output();
    const std::string id = listedIds()[3];
    ASSERT_EQ(control("sensor A1 value=1413,course=constant,temperature=25"), "ok\n");
    korvane::tessaro::vex::VexSensorManagerApiClient client(baseUrl(), 5000);
    korvane::tessaro::vex::dto::CondSettingsDto settings;
    ASSERT_EQ(client.FetchCondSettings(id, settings), korvane::core::lib::measurement::vex::VexApiStatus::kSuccess);
    // Searches only the "Conductivity" parameter; an empty unit matches any unit. A missing mode
    // gives NaN, which fails every comparison, so the poll below goes on and a later EXPECT_NEAR
    // cannot pass by accident.
    const auto modeValue = [](const korvane::tessaro::vex::dto::LiveDataDto& live, const std::string& mode,
                              const std::string& unit) {
        for (const auto& p : live.parameters)
            if (p.name == "Conductivity")
                for (const auto& m : p.modes)
                    if (m.name == mode && (unit.empty() || m.unit == unit)) return m.value;
        return static_cast<double>(NAN);
    };
    korvane::tessaro::vex::dto::LiveDataDto live;
    // live is emptied before each fetch so that no parameters of an earlier attempt remain. The
    // snapshot that ends the poll is the one the checks below read.
    ASSERT_TRUE(eventually([&] {
        live = {};
        return client.FetchLiveData(id, live) == korvane::core::lib::measurement::vex::VexApiStatus::kSuccess &&
               std::fabs(modeValue(live, "Conductance", "") - 1413.0) < 1e-3;
    }, 5s));
    // At 25 °C the compensation to 25 °C changes nothing, which leaves conductance times cell
    // constant: 1413 * 0.475 = 671.175.
    EXPECT_NEAR(modeValue(live, "Conductivity", "\u00b5S/cm"), 671.175, 1e-3);
    EXPECT_NEAR(modeValue(live, "SAL", ""), 0.25746, 5e-4);  // as the live data rounds it
    // The factor comes from the sensor's settings fetched above, so the check holds for whatever
    // factor is configured.
    EXPECT_NEAR(modeValue(live, "TDS", ""), 671.175 * settings.TDSFactor, 1e-3);
}
