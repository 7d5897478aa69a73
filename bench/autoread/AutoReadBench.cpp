// One Update of each AutoRead executor against the bare degree-1 fitLine calls it makes over
// the same windows (the baseline), in alternated rounds.

#include "AlternatedRounds.h"
#include "calculation/DriftDetector.h"
#include "logging/Logger.h"
#include "measurement/MeasurementExecutorFactory.h"

#include <Poco/Message.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;
using korvane::calculation::DriftDetector;
using namespace korvane::measurement;

namespace {

// Both sides divide their elapsed time by this count, so the figures compare directly as
// nanoseconds per Update.
constexpr int kUpdates = 400000;
constexpr int kRounds = 7;

// Results go to a volatile so that the compiler cannot drop the timed loops as having no effect.
volatile float sink;

// Readings with a little noise so that every window is fitted for real.
MeasValue reading(int i) { return {100.0 + 0.01 * (i % 7), 25.0 + 0.001 * (i % 5)}; }

// Creating and starting the executor stays outside the clock. The clock stops after IsStable,
// whose single call is spread over the 400 000 updates.
double nsPerUpdate(int type, const char* unit) {
    auto executor = MeasurementExecutorFactory::GetAutoReadExecutor(
        static_cast<korvane::core::lib::measurement::vex::SensorType>(type));
    executor->Start(unit);
    const auto start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) executor->Update(reading(i), 1000.0);
    sink = executor->IsStable() ? 1.0f : 0.0f;
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kUpdates;
}

// The fits one Update makes: one per window, over full windows of the given sizes.
double nsPerFits(const std::vector<int>& windows) {
    float x[DriftDetector::kMaxWindow];
    float y[DriftDetector::kMaxWindow];
    // The abscissa is the sample's index: 0, 1, 2 and so on. A fit over w points reads the first w
    // entries, so no window may be longer than kMaxWindow.
    for (int i = 0; i < DriftDetector::kMaxWindow; ++i) x[i] = static_cast<float>(i);
    float c[2];
    const auto start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) {
        for (int w : windows) {
            // One slot is replaced per pass, wrapping at the window's length: with w = 15, i = 16
            // writes y[1].
            y[i % w] = static_cast<float>(reading(i).dValue);
            DriftDetector::fitLine(x, y, w, c, 1);
        }
        sink = c[1];
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kUpdates;
}


}  // namespace

int main() {
    const auto logs = std::filesystem::temp_directory_path() / "autoread_bench_logs";
    std::filesystem::create_directories(logs);
    korvane::logging::Logger::instance().initialize("autoreadbench", logs.string(), false, Poco::Message::PRIO_INFORMATION,
                                                    Poco::Message::PRIO_INFORMATION, "10 M", "2", logs.string(), "");
    const struct {
        const char* name;
        int type;
        const char* unit;
        // One bare fit is made per entry, so conductivity's pass makes two, over 10 and 15 points,
        // and turbidity's one. The list has to follow the fits the executor makes, or the ratio
        // compares unequal work.
        std::vector<int> windows;
    } executors[] = {{"conductivity", 3, "\u00b5S", {10, 15}},
                     {"optical oxygen", 2, "mbar", {20, 15}},
                     {"ORP", 4, "mV", {15, 15}},
                     {"turbidity", 5, "FNU", {15}}};
    for (const auto& e : executors) {
        korvane::bench::alternatedRounds(
            std::string(e.name) + " executor Update against its bare fitLine calls", kRounds,
            [&] { return nsPerUpdate(e.type, e.unit); }, [&] { return nsPerFits(e.windows); },
            korvane::bench::ratioAtMost(1.30), "ns");
    }
    // The logger writes into this directory, so it is shut down before the directory is removed.
    korvane::logging::Logger::instance().shutdown();
    std::filesystem::remove_all(logs);
    return 0;
}
