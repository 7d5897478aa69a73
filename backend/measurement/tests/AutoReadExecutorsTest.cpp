/*
 * Feeds readings straight into the AutoRead executors and checks after how many of them a read
 * counts as settled. The factory-made executors for types 2 to 5 judge the readings themselves, so
 * these tests count updates and need no waiting. The BOD executor instead hands the read to a
 * probe, which is played here by a fake sensor manager with prepared HTTP replies. In both cases
 * Start comes first, then IsStable is asked until GetValue can deliver.
 */
#include "measurement/BodMeasurementExecutorAutoRead_impl.h"
#include "measurement/MeasurementExecutorFactory.h"

#include "FakeSensorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace korvane::measurement;
namespace vex = korvane::core::lib::measurement::vex;

namespace {

// The cast takes any number, which lets a test ask for a type that has no executor; the factory
// answers that with null.
std::unique_ptr<CStableMeasurementExecutor> executorOf(int type) {
    return MeasurementExecutorFactory::GetAutoReadExecutor(static_cast<vex::SensorType>(type));
}

// Uses EXPECT because gtest's fatal ASSERT macros cannot be used in a function that returns a
// value.
std::unique_ptr<CStableMeasurementExecutor> started(int type, const std::string& unit) {
    auto executor = executorOf(type);
    EXPECT_TRUE(executor && executor->Start(unit)) << type << " " << unit;
    return executor;
}

// The 1-based number of the first reading after which the executor reports stable; 0 when none does.
int firstStable(CStableMeasurementExecutor& executor, int readings, const std::function<MeasValue(int)>& reading) {
    // Stops at the first stable report, so the executor stays at exactly that reading and a
    // following GetValue returns the settled value.
    for (int i = 0; i < readings; ++i) {
        executor.Update(reading(i), 1000.0);
        if (executor.IsStable()) return i + 1;
    }
    return 0;
}

MeasValue steady(int) { return {100.0, 25.0}; }

}  // namespace

// The limit of 40 readings is well above the longest expected count of 20, so a result of 0 means
// the read does not settle rather than that it was cut short.
TEST(AutoReadExecutors, FirstStableReadingOfASteadySensor) {
    const struct {
        int type;
        const char* unit;
        int first;
    } cases[] = {{3, "\u00b5S", 15}, {2, "mbar", 20}, {2, "hPa", 20}, {4, "mV", 15}, {5, "FNU", 16}, {5, "NTU", 16}};
    for (const auto& c : cases) {
        auto executor = started(c.type, c.unit);
        EXPECT_EQ(firstStable(*executor, 40, steady), c.first) << c.type << " " << c.unit;
        MeasValue value{};
        EXPECT_TRUE(executor->GetValue(value));
        EXPECT_EQ(value.dValue, 100.0);
    }
}

// Units are matched by exact spelling: "hPa" starts an oxygen read, while "HPA" and "hpa" are
// refused.
TEST(AutoReadExecutors, RefusedUnitsAndTheUnfedValue) {
    const struct {
        int type;
        const char* unit;
    } refused[] = {{3, "\u00b5S/cm"}, {3, "uS"}, {3, "mS"}, {2, "HPA"}, {2, "hpa"}, {4, "mv"}, {5, "fnu"}, {5, ""}};
    for (const auto& r : refused) {
        auto executor = executorOf(r.type);
        EXPECT_FALSE(executor->Start(r.unit)) << r.type << r.unit;
        // Fed without a start, an executor never reports a settled reading.
        executor->Update({100.0, 25.0}, 1000.0);
        EXPECT_FALSE(executor->IsStable()) << r.type << r.unit;
    }
    for (int type : {2, 3, 4, 5}) {
        const char* unit = type == 2 ? "mbar" : type == 3 ? "\u00b5S" : type == 4 ? "mV" : "NTU";
        auto executor = started(type, unit);
        // Starts at 1, 1 so that the NaN values below prove GetValue wrote to it although it
        // returned false.
        MeasValue value{1, 1};
        EXPECT_FALSE(executor->GetValue(value)) << type;
        EXPECT_TRUE(std::isnan(value.dValue) && std::isnan(value.dTemperatureInDegC)) << type;
    }
    EXPECT_EQ(executorOf(7), nullptr);
}

// The limit is relative to the value. Each reading grows by a fixed factor: 0.4 % (1000, 1004,
// ...) settles at reading 15 like a steady sensor, 0.6 % (1000, 1006, ...) does not settle within
// 30.
TEST(AutoReadExecutors, ConductivityDriftPerReading) {
    const auto drifting = [](double perReading) {
        auto executor = started(3, "\u00b5S");
        return firstStable(*executor, 30, [&](int i) { return MeasValue{1000.0 * std::pow(1 + perReading, i), 25.0}; });
    };
    EXPECT_EQ(drifting(0.004), 15);
    EXPECT_EQ(drifting(0.006), 0);
}

TEST(AutoReadExecutors, RampsAndJumps) {
    auto oxygen = started(2, "mbar");
    // A step of only 0.1 adds up to 1.9 over a window of 20 readings, enough to keep oxygen
    // unsettled.
    EXPECT_EQ(firstStable(*oxygen, 40, [](int i) { return MeasValue{200.0 + 0.1 * i, 25.0}; }), 0);
    // An ORP temperature jumping by 5 °C between readings still passes its temperature window.
    auto orp = started(4, "mV");
    EXPECT_EQ(firstStable(*orp, 20, [](int i) { return MeasValue{250.0, i % 2 ? 30.0 : 25.0}; }), 15);
    // A NaN keeps the read unstable until it has slid out of the window.
    auto cond = started(3, "\u00b5S");
    // Reading 10 is NaN: the 10-reading value window holds it up to reading 19.
    EXPECT_EQ(firstStable(*cond, 40, [](int i) { return MeasValue{i == 9 ? NAN : 500.0, 25.0}; }), 20);
    auto turbidity = started(5, "FNU");
    EXPECT_EQ(firstStable(*turbidity, 40, [](int i) { return MeasValue{10.0 + 0.5 * i, 25.0}; }), 0);
}

// Runs the executor against a real VexBodSensor whose requests end at the fake server, so the
// tests can count what was sent.
class BodExecutor : public ::testing::Test {
protected:
    void SetUp() override {
        fake.plug("bod1", "Ralvix_Oxygen");
        fake.setRouteBody("/kelRalvik/measurement/doAutoread", 200, "");
        fake.setRouteBody("/kelRalvik/measurement/doCancel", 200, "");
        probe = std::make_shared<vex::VexBodSensor>(fake.client(), "bod1");
        executor.SetSensorContext(probe);
    }
    // Counts exact targets of this one sensor over the whole life of the server; nothing resets
    // the count between steps of a test.
    int requestsTo(const std::string& suffix) {
        int n = 0;
        for (const auto& r : fake.server.received())
            if (r.target == "/api/v1/sensors/bod1" + suffix) ++n;
        return n;
    }
    // Declaration order matters: members are destroyed in reverse, so the executor goes first and
    // can still send its cancel through the living probe to the living server.
    korvane::testing::FakeSensorManager fake;
    std::shared_ptr<vex::VexBodSensor> probe;
    BodMeasurementExecutorAutoRead_impl executor;
};

TEST_F(BodExecutor, HandsTheReadToTheProbe) {
    ASSERT_TRUE(executor.Start("mbar"));
    EXPECT_EQ(requestsTo("/kelRalvik/measurement/doAutoread"), 1);
    fake.setRouteBody("/kelRalvik/measurement/status", 200, R"({"payload":{"state":"AR_IN_PROGRESS"}})");
    EXPECT_FALSE(executor.IsStable());
    MeasValue value{1, 2};
    EXPECT_FALSE(executor.GetValue(value));
    // A refused GetValue leaves the caller's value alone here, unlike the executors above, which
    // overwrite it with NaN.
    EXPECT_EQ(value.dValue, 1);
    fake.setRouteBody("/kelRalvik/measurement/status", 200, R"({"payload":{"state":"AR_DONE"}})");
    fake.setRouteBody("/kelRalvik/measurement/autoreadResult", 200,
                      R"({"MeasureInfo":{"slot":"A","sensor":{"type":"Ralvix_Oxygen","uniqueId":"bod1"}},"parameters":[)"
                      R"({"name":"DissolvedOxygen","modes":[{"name":"PartialPressure","units":["mbar"],"values":[201.5]}]},)"
                      R"({"name":"Temperature","modes":[{"name":"Temperature","units":["\u00b0C"],"values":[21.5]}]}]})");
    // Stability follows the probe's current status on each call, so replacing the route is enough
    // to move the read on; AR_TIMEOUT below turns it unstable again.
    EXPECT_TRUE(executor.IsStable());
    ASSERT_TRUE(executor.GetValue(value));
    EXPECT_EQ(value.dValue, 201.5);
    EXPECT_EQ(value.dTemperatureInDegC, 21.5);
    fake.setRouteBody("/kelRalvik/measurement/status", 200, R"({"payload":{"state":"AR_TIMEOUT"}})");
    EXPECT_FALSE(executor.IsStable());
}

TEST_F(BodExecutor, DestroyedWhileTheProbeLivesCancelsTheRead) {
    {
        BodMeasurementExecutorAutoRead_impl scoped;
        scoped.SetSensorContext(probe);
        ASSERT_TRUE(scoped.Start("mbar"));
    }
    // Leaving the block ran the destructor, which is what sent the cancel.
    EXPECT_EQ(requestsTo("/kelRalvik/measurement/doCancel"), 1);
    {
        BodMeasurementExecutorAutoRead_impl orphan;
        // The executor does not keep the probe alive: the temporary pointer is the only owner, so
        // the probe is gone when this statement ends and Start has nothing to talk to.
        orphan.SetSensorContext(std::make_shared<vex::VexBodSensor>(fake.client(), "bod1"));  // gone at once
        EXPECT_FALSE(orphan.Start("mbar"));
        EXPECT_FALSE(orphan.IsStable());
    }
    // Still 1: the orphan's destructor sent no cancel for its vanished probe.
    EXPECT_EQ(requestsTo("/kelRalvik/measurement/doCancel"), 1);
    BodMeasurementExecutorAutoRead_impl unset;
    EXPECT_FALSE(unset.Start("mbar"));
}
