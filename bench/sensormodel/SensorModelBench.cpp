// Reading-change latency of the sensor model.
// The simulator runs in this process (one clock for both sides). Its sensors follow stairs:
// the value steps every SENSORMODEL_BENCH_STEP_MS at known instants. The port layer, the
// sensor states and the sensor objects run as in korvane-probelinkd; every sensor object is
// updated every 2 ms, and the time from each step to the first update that shows it is one
// sample. Three wired sensors and one wireless sensor (the adapters have four places, one of
// them taken by the wireless central), 200 changes in all.
#include "Simulator.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/StorePortFacade.h"
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessOperations.h"
#include "sensors/SensorManagerNeeds.h"
#include "store/SensorDataDirectory.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr double kLifecyclePeriodMs = 500.0;  // the life cycle's wait between two passes
constexpr int kChanges = 200;

// Stairs use the course's general fields in their own way: slope holds the height of a step and at
// holds the seconds between steps. main relies on step n coming n * seconds after the simulator's
// start.
korvane::sim::Course stairs(double start, double step, double seconds) {
    korvane::sim::Course c;
    c.kind = korvane::sim::Course::Kind::Stairs;
    c.value = start;
    c.slope = step;
    c.at = seconds;
    return c;
}

korvane::sim::SensorSpec sensor(const char* kind, const char* serial, const korvane::sim::Course& value) {
    korvane::sim::SensorSpec spec;
    // The defaults for the kind are filled in first; the serial and the course are set afterwards
    // so that they replace the default ones.
    korvane::sim::DefaultSensor(kind, spec);
    spec.serial = serial;
    spec.value = value;
    return spec;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last look after the timeout, so a condition that came true during the final sleep still
    // counts, and the condition is tested at least once even with a timeout of zero.
    return condition();
}

// Takes a copy, so the caller's order is kept. The rank is rounded to the nearest: for 200 values
// and p = 0.5, 0.5 * 199 + 0.5 = 100, so index 100. The vector must not be empty, since size() - 1
// would wrap around; main asks only for filled ones.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main() {
    const char* stepText = std::getenv("SENSORMODEL_BENCH_STEP_MS");
    const double stepSeconds = (stepText ? std::atof(stepText) : 1300.0) / 1000.0;
    char pattern[] = "/tmp/korvane-sensormodel-bench.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);

    korvane::sim::Scenario scenario;
    scenario.slots["A2"] = sensor("ph", "P1", stairs(0, 1, stepSeconds));
    scenario.slots["B1"] = sensor("cond", "C1", stairs(1000, 1, stepSeconds));
    scenario.slots["B2"] = sensor("turbidity", "T1", stairs(10, 1, stepSeconds));
    auto central = sensor("central", "Z1", {});
    central.wirelessSensors = {"WPH-SIM,W1,1105"};
    central.wirelessValue = stairs(0, 1, stepSeconds);
    scenario.slots["A1"] = central;
    korvane::sim::Simulator simulator(scenario, "", "");
    std::string error;
    // The zero point for all step instants, taken right before the start. Any gap between this
    // moment and the simulator's own zero shifts every sample by the same amount.
    const auto simStart = Clock::now();
    if (!simulator.start(error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    std::atomic<bool> stop{false};
    // From here on, each return has to set stop and join first: destroying a thread that is still
    // joinable ends the program.
    std::thread simThread([&] { simulator.run(stop); });
    const auto ptys = simulator.ptyPaths();
    // The simulator's pseudo terminals stand in for the two serial ports; the names are set before
    // the ports are opened.
    SetPortName(0, ptys.at(0));
    SetPortName(1, ptys.at(1));
    serialOpen(0, 38400);
    serialOpen(1, 38400);
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    VEX_Init({0, 1});

    const std::vector<std::string> ids{"1105-P1", "3001-C1", "9001-T1", "1105-W1"};
    std::vector<std::string> centrals;
    // A central that does not come up is not reported here. The wireless steps are skipped,
    // 1105-W1 stays missing, and the wait for all sensors below fails.
    const bool centralUp = waitFor([&] { VEX_GetCentralIds(centrals); return !centrals.empty(); }, 20s);
    CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), std::make_shared<WirelessSensorManagerNeeds>(), true);
    if (centralUp) {
        manager.StartScan();
        std::vector<std::string> known;
        waitFor([&] { return manager.GetWirelessSensorIds(known) && !known.empty(); }, 20s);
        manager.ConnectSensor("1105-W1");
    }
    const bool allUp = waitFor([&] {
        for (const auto& id : ids)
            if (!manager.GetSensor(id)) return false;
        return true;
    }, 40s);
    if (!allUp) {
        std::fprintf(stderr, "not every sensor came up\n");
        stop = true;
        simThread.join();
        return 1;
    }

    // value -> step index: each sensor's stairs start at a known value and rise by 1.
    const std::map<std::string, double> starts{{"1105-P1", 0}, {"3001-C1", 1000}, {"9001-T1", 10}, {"1105-W1", 0}};
    std::map<std::string, long> lastStep;
    std::map<std::string, std::vector<double>> perSensor;
    std::vector<double> all;
    // Four sensors stepping every 1.3 s need about 50 steps each, or 65 s, for 200 changes. The
    // limit is 200 * 1.3 / 2 + 60 = 190 s, so slow or lost steps have room.
    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(kChanges * stepSeconds / 2 + 60));
    while (static_cast<int>(all.size()) < kChanges && Clock::now() < deadline) {
        for (const auto& id : ids) {
            const auto object = manager.GetSensor(id);
            if (!object || !object->Update()) continue;
            // Rounding absorbs small deviations of the reading: 1012.98 on 3001-C1 is 12.98 above
            // its start and counts as step 13.
            const long step = std::lround(object->GetMeasurement() - starts.at(id));
            const auto seen = Clock::now();
            // The first reading of a sensor is stored as its own predecessor and so skipped by the
            // next line. It shows a step that may have come long before the sensor was up, so its
            // age is no latency.
            auto& previous = lastStep.try_emplace(id, step).first->second;
            if (step == previous) continue;
            previous = step;
            // Step 13 at 1.3 s per step is due 16.9 s after the start; seen at 17.2 s, it gives a
            // sample of 300 ms. If a step is missed, the jump counts as one change, timed from the
            // newest step.
            const auto changedAt = simStart + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(step * stepSeconds));
            const double ms = std::chrono::duration<double, std::milli>(seen - changedAt).count();
            perSensor[id].push_back(ms);
            all.push_back(ms);
        }
        // This pause bounds how finely a change can be timed, and adds up to about 2 ms to a
        // sample.
        std::this_thread::sleep_for(2ms);
    }

    std::printf("reading change -> sensor object, %zu changes (step every %.0f ms)\n", all.size(), stepSeconds * 1000);
    for (const auto& [id, values] : perSensor)
        std::printf("  %-8s %3zu changes  median %6.1f ms  worst %6.1f ms\n", id.c_str(), values.size(),
                    percentile(values, 0.5), *std::max_element(values.begin(), values.end()));
    // The aim is judged by the worst sample, not the median: 500 ms for the life cycle's period
    // plus 50 ms, so 550 ms.
    const double worst = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    std::printf("  all      median %.1f ms, worst %.1f ms; life-cycle period %.0f ms, aim worst <= %.0f ms: %s\n",
                all.empty() ? 0 : percentile(all, 0.5), worst, kLifecyclePeriodMs, kLifecyclePeriodMs + 50,
                worst <= kLifecyclePeriodMs + 50 ? "met" : "TARGET MISSED");

    // Taken down from the top: first the communication layer, then the ports it uses, and last the
    // simulator thread that serves their other end.
    VEX_DeinitAll();
    serialClose(0);
    serialClose(1);
    stop = true;
    simThread.join();
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
    // The exit status tells whether enough changes were seen. A missed latency aim is printed but
    // does not change it.
    return static_cast<int>(all.size()) < kChanges ? 1 : 0;
}
