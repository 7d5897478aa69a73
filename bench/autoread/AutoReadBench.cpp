// One Update of each AutoRead executor against the bare degree-1 fitLine calls it makes over
// the same windows (the baseline, same run).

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

constexpr int kUpdates = 400000;
constexpr int kRounds = 7;

volatile float sink;

// Readings with a little noise so that every window is fitted for real.
MeasValue reading(int i) { return {100.0 + 0.01 * (i % 7), 25.0 + 0.001 * (i % 5)}; }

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
    for (int i = 0; i < DriftDetector::kMaxWindow; ++i) x[i] = static_cast<float>(i);
    float c[2];
    const auto start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) {
        for (int w : windows) {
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
        std::vector<int> windows;
    } executors[] = {{"conductivity", 3, "\u00b5S", {10, 15}},
                     {"optical oxygen", 2, "mbar", {20, 15}},
                     {"ORP", 4, "mV", {15, 15}},
                     {"turbidity", 5, "FNU", {15}}};
    std::printf("%-16s %14s %16s %8s   (aim: at most 1.30)\n", "executor", "Update ns", "bare fitLine ns", "ratio");
    bool met = true;
    for (const auto& e : executors) {
        // The best of interleaved rounds, so that a busy moment of the machine hits both alike.
        double update = 1e30, fits = 1e30;
        for (int round = 0; round < kRounds; ++round) {
            update = std::min(update, nsPerUpdate(e.type, e.unit));
            fits = std::min(fits, nsPerFits(e.windows));
        }
        const double ratio = update / fits;
        met = met && ratio <= 1.3;
        std::printf("%-16s %14.1f %16.1f %8.2f\n", e.name, update, fits, ratio);
    }
    std::printf("%s\n", met ? "aim met" : "aim missed");
    korvane::logging::Logger::instance().shutdown();
    std::filesystem::remove_all(logs);
    return 0;
}
