// Median latency of InitializePhCalibration on an idle run and on a run whose step task is
// measuring, and status queries per second in both cases, in alternated rounds in one process.
#include "AlternatedRounds.h"
#include "phcalibration/PhCalibrationManager.h"
#include "sensors/VexSensorManager.h"
#include "usermanagement/ActingUserCheck.h"

#include "calculation/ValueCurrency.h"
#include "dto/LiveDataRecords.h"
#include "logging/Logger.h"

#include <Poco/Message.h>
#include <Poco/ThreadPool.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace vex = korvane::core::lib::measurement::vex;
namespace cal = proto::korvane::ds::calibration;
using Clock = std::chrono::steady_clock;

// Readings that never settle, so a step keeps measuring.
class RestlessSensor : public vex::VexpHSensor {
public:
    using VexpHSensor::VexpHSensor;
    // Publishes a new record with one pH parameter per call. The voltage jumps by 100 mV from one
    // reading to the next, so no two readings in a row agree.
    vex::VexApiStatus refreshLiveData() override {
        ++reads;
        auto live = std::make_shared<korvane::tessaro::vex::dto::LiveDataDto>();
        korvane::tessaro::vex::dto::ParameterDto ph;
        ph.name = "pH";
        korvane::tessaro::vex::dto::ParameterModeDto voltage;
        voltage.name = "Voltage";
        voltage.unit = "mV";
        // flip starts false and is turned before it is used: the first reading is 50.0, the second
        // 150.0, the third 50.0 again.
        voltage.value = (flip = !flip) ? 50.0 : 150.0;
        ph.modes.push_back(voltage);
        live->parameters.push_back(ph);
        live->measuredAtMs = korvane::calculation::monotonicNowMs();
        SetLiveData(live);
        SetAvailability(1);
        return vex::VexApiStatus::kSuccess;
    }
    std::atomic<bool> flip{false};
    // Counts over the whole process, not per run. Atomic because startStep polls it while the step
    // task reads the sensor.
    std::atomic<long> reads{0};
};

// Computes nothing and leaves the result untouched, so the cost of a real calculation stays out of
// the figures.
class NoCalculator : public korvane::phcal::PhCalculator {
public:
    void ResetStatus() override {}
    std::int32_t OnUpdate(std::int32_t, float, float) override { return cal::kCalib_Step_Completed; }
    void GetResult(korvane::phcal::PhCalculatorResult&) override {}
    korvane::phcal::PhCalculatorPoint GetLastStep() override { return {}; }
};

// Returns an engaged optional holding false, which is a definite "off" and not an unknown setting.
class UserManagementOff : public korvane::usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// Holds one manager and sensor for all rounds. Each measurement leaves its run behind, and the
// next initialize() replaces it.
struct Bench {
    std::shared_ptr<RestlessSensor> sensor;
    std::shared_ptr<korvane::phcal::PhCalibrationManager> manager;
    proto::korvane::ds::phcal::PhCalibrationInitRequest request;

    // Does not wait for the new run to be ready; callers that need it poll state() until
    // kInitialized.
    void initialize() {
        proto::korvane::ds::phcal::PhCalibrationInitResponse response;
        manager->InitializePhCalibration(request, response);
    }
    // Asks through the same status call that statusPerSecond measures.
    cal::State state() {
        proto::korvane::ds::phcal::PhCalibrationStatusResponse status;
        manager->GetCurrentPhCalibrationStatus(status);
        return status.current_state();
    }
    // Returns once the step task has taken its first reading and waits for the next one, as a
    // measuring step does nearly all of the time (one reading per interval).
    void startStep() {
        // Taken before the start, as the counter carries on from earlier runs: with 7 readings so
        // far, the loop below waits for the eighth.
        const long before = sensor->reads.load();
        proto::korvane::ds::status::RequestStatus status;
        // The state alone would not do: a step can be in progress before its first reading, and
        // the call measured next would then meet a different moment of the step. So the loop waits
        // for the state and the counter.
        manager->StartPhCalibration(status);
        while (state() != cal::kCalibrating_StepInProgress || sensor->reads.load() == before) std::this_thread::yield();
    }
    // Microseconds of one InitializePhCalibration, after preparing the run it replaces.
    double timedInitialize(bool stepRunning) {
        // Preparation, kept outside the clock: a new run, ready, and with a measuring step if
        // asked for.
        initialize();
        while (state() != cal::kInitialized) std::this_thread::yield();
        if (stepRunning) startStep();
        const auto started = Clock::now();
        // The only call inside the timing. It replaces the run prepared above.
        initialize();
        return std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    }
    // Counts calls in a window of 200 ms and multiplies by 5 to get a second: 1 000 calls are
    // reported as 5 000. The clock is read before each call, an equal cost on both sides.
    double statusPerSecond() {
        const auto until = Clock::now() + std::chrono::milliseconds(200);
        long calls = 0;
        while (Clock::now() < until) {
            state();
            ++calls;
        }
        return calls * 5.0;
    }
};

}  // namespace

int main() {
    // Logged as the service logs (information and worse, to files), not to the console.
    const auto logs = std::filesystem::temp_directory_path() / "phcalibration_bench_logs";
    std::filesystem::create_directories(logs);
    korvane::logging::Logger::instance().initialize("phcalbench", logs.string(), false, Poco::Message::PRIO_INFORMATION,
                                                    Poco::Message::PRIO_INFORMATION, "10 M", "2", logs.string(), "");
    // A Poco pool throws when a task is started and no thread is free, so the default pool gets
    // room for 256 more before the first run.
    Poco::ThreadPool::defaultPool().addCapacity(256);
    auto sensors = std::make_shared<vex::VexSensorManager>(nullptr);
    Bench bench;
    bench.sensor = std::make_shared<RestlessSensor>(nullptr, "bench-ph");
    // The key must be the id given to set_sensorid below, as the request names the sensor only by
    // this string.
    sensors->add_sensor("bench-ph", bench.sensor);
    auto check = std::make_shared<korvane::usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
    // A constant lambda stands in for a live source of the 25.0, and the factory hands out a new
    // NoCalculator on each call.
    bench.manager = std::make_shared<korvane::phcal::PhCalibrationManager>(
        nullptr, nullptr, sensors, [] { return std::optional<double>(25.0); },
        [](const auto&) { return std::make_shared<NoCalculator>(); }, check,
        korvane::phcal::PhStepTiming{std::chrono::milliseconds(50), 1000000});
    bench.request.set_sensorid("bench-ph");
    bench.request.set_calibrationpoints(2);

    using korvane::bench::medianOfCallsUs;
    korvane::bench::alternatedRounds("InitializePhCalibration, step running against idle", 8,
                                     medianOfCallsUs(25, [&] { return bench.timedInitialize(true); }),
                                     medianOfCallsUs(25, [&] { return bench.timedInitialize(false); }),
                                     korvane::bench::noAim(), "us");
    // These figures are rates, so higher is better, unlike the latencies above. Both sides start a
    // run of their own, because the side before may have left the other kind behind.
    korvane::bench::alternatedRounds(
        "GetCurrentPhCalibrationStatus per second, step running against idle", 5,
        [&] {
            bench.initialize();
            while (bench.state() != cal::kInitialized) std::this_thread::yield();
            bench.startStep();
            return bench.statusPerSecond();
        },
        [&] {
            // Also replaces a run left measuring by the other side; without it the idle figure
            // would be taken beside a running step.
            bench.initialize();
            while (bench.state() != cal::kInitialized) std::this_thread::yield();
            return bench.statusPerSecond();
        },
        korvane::bench::noAim(), "calls/s");
    // Replaces the last run, so that no step is left measuring when the manager and the sensor are
    // destroyed.
    bench.initialize();
    return 0;
}
