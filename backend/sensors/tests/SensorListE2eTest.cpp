/*
 * Runs the sensor list against a simulated stack, from scripted slots through the HTTP client to
 * the sensor objects. The scenario fixes which sensors exist and when one disappears, control
 * commands change readings on the way, and the manager's updates are awaited by polling with time
 * limits.
 */
#include "SimulatedStack.h"

#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensorManager.h"

#include <cmath>

using namespace std::chrono_literals;
using namespace korvane::core::lib::measurement::vex;

namespace {

// The serials return as the end of the sensor ids, as in "1105-PH1". Both sensors must be listed
// before the removal takes effect, or the wait for two sensors fails.
const char* kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "B1": {"kind": "cond", "serial": "C1"}},
                            "faults": [{"type": "remove", "adapter": "B", "slot": 1, "at": 9}]})";

// Without live data the result is NAN, which fails any tolerance comparison, so a polling caller
// keeps waiting. The sensor must not be null.
double phValue(const SensorPtr& sensor) {
    const auto live = sensor->GetLiveData();
    return live ? findModeValue(*live, "pH", "pH", "") : NAN;
}

}  // namespace

class SensorListE2e : public korvane::testing::SimulatedStack {};

TEST_F(SensorListE2e, ListsTheSimulatedSensorsFollowsReadingsAndDropsAnUnpluggedOne) {
    startStack(kScenario);
    auto client = std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>(baseUrl(), 10000);
    auto manager = std::make_shared<VexSensorManager>(client);
    manager->StartUpdatingSensorlist();
    ASSERT_TRUE(eventually([&] { return manager->GetSensors().size() == 2; }, 15s)) << probelinkd->output();
    EXPECT_TRUE(std::dynamic_pointer_cast<VexpHSensor>(manager->GetSensor("1105-PH1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<VexConductivitySensor>(manager->GetSensor("3001-C1")));

    // -59.16 mV is one pH unit above neutral.
    EXPECT_EQ(control("sensor A1 value=-59.16,temperature=25"), "ok\n");
    EXPECT_TRUE(eventually([&] { return std::fabs(phValue(manager->GetSensor("1105-PH1")) - 8.0) < 0.05; }, 5s))
        << phValue(manager->GetSensor("1105-PH1"));
    // rfind with position 0 tests for a prefix. Slot B2 is not in the scenario, so a command for
    // it is refused.
    EXPECT_EQ(control("sensor A1 course=bogus").rfind("error: ", 0), 0u);
    EXPECT_EQ(control("sensor B2 value=1").rfind("error: ", 0), 0u);

    EXPECT_TRUE(eventually([&] { return manager->GetSensor("3001-C1") == nullptr; }, 15s));
    EXPECT_TRUE(manager->GetSensor("1105-PH1"));
    manager->StopUpdatingSensorlist();
    manager.reset();
}
