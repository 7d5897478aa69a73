// AutoRead of steady simulated sensors through gRPC: the time from START to AUTOREAD_FINISHED
// against the window's length times the live-data period measured in the same run.

#include "SimulatedBackend.h"

#include <map>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace vex = korvane::core::lib::measurement::vex;
namespace arpb = proto::korvane::ds::autoread;

namespace {

// The slots and kinds here have to agree with kKinds, and main waits for as many sensors as are
// listed, four.
const char* kScenario = R"({"slots": {"A1": {"kind": "cond", "serial": "C1"}, "A2": {"kind": "oxygen", "serial": "O1"},
                                     "B1": {"kind": "orp", "serial": "R1"}, "B2": {"kind": "turbidity", "serial": "T1"}}})";

// Per kind: slot, steady reading, readings until the first stable verdict.
const struct {
    const char* name;
    int kind;
    const char* slot;
    const char* steady;
    int window;
} kKinds[] = {{"conductivity", 3, "A1", "value=1413,course=constant,temperature=25", 15},
              {"optical oxygen", 2, "A2", "value=200,course=constant,temperature=25", 20},
              {"ORP", 4, "B1", "value=220,course=constant,temperature=25", 15},
              {"turbidity", 5, "B2", "value=1.5,course=constant,temperature=25", 16}};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The mean time between two live-data refreshes of the sensor as the backend sees them.
double liveDataPeriod(const vex::SensorPtr& sensor, int refreshes) {
    // The data present on entry only serves for comparison. The clock starts at the first change
    // seen, so the partly elapsed period before it is left out: for 5 refreshes the loop waits for
    // 6 changes and divides the time between the first and the last by 5.
    auto last = sensor->GetLiveData();
    Clock::time_point first{};
    int seen = 0;
    while (seen <= refreshes) {
        const auto live = sensor->GetLiveData();
        if (live != last) {
            last = live;
            if (seen == 0) first = Clock::now();
            ++seen;
        }
        std::this_thread::sleep_for(2ms);
    }
    return seconds(Clock::now() - first) / refreshes;
}

}  // namespace

int main() {
    korvane::bench::SimulatedBackend backend("korvane-autoread-bench");
    if (!backend.start(kScenario)) return 1;
    auto& sensors = backend.sensors;
    auto& stub = backend.stub;
    const auto deadline = Clock::now() + 20s;
    while (sensors->GetSensors().size() < 4 && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
    std::map<int, vex::SensorPtr> byKind;
    for (const auto& sensor : sensors->GetSensors()) byKind[korvane::vex::sensorKindCode(sensor->GetSensorType())] = sensor;
    // The sensors get constant readings before any AutoRead starts, so that a drifting value does
    // not lengthen the time to a stable verdict.
    for (const auto& k : kKinds) backend.control(std::string("sensor ") + k.slot + " " + k.steady);
    // The conductivity sensor's period stands for all four kinds.
    const double period = liveDataPeriod(byKind[3], 5);

    std::map<std::string, Clock::time_point> started;
    std::map<std::string, double> finished;
    for (const auto& k : kKinds) {
        arpb::AutoReadCmdRequest request;
        request.set_uuid(byKind[k.kind]->GetId());
        request.set_command(arpb::AUTOREAD_CMD_START);
        arpb::AutoReadCmdReply reply;
        grpc::ClientContext context;
        stub->AutoReadCommand(&context, request, &reply);
        // Taken once the reply is back, so the START call itself is not counted.
        started[request.uuid()] = Clock::now();
    }
    // Gives up 60 s after the start of the sensor whose id sorts first in the map.
    while (finished.size() < started.size() && Clock::now() - started.begin()->second < 60s) {
        arpb::AutoReadStateResp state;
        grpc::ClientContext context;
        stub->AutoReadCheckState(&context, {}, &state);
        // Only the first sighting of FINISHED is timed. The state is polled with 10 ms pauses, so
        // a finish is seen slightly late.
        for (const auto& s : state.auto_read())
            if (s.status() == arpb::AUTOREAD_FINISHED && !finished.count(s.uuid()))
                finished[s.uuid()] = seconds(Clock::now() - started[s.uuid()]);
        std::this_thread::sleep_for(10ms);
    }
    std::printf("live-data period: %.3f s\n", period);
    std::printf("%-16s %8s %12s %10s %8s   (aim: at most 1.10)\n", "sensor", "window", "START->FIN s", "window s", "ratio");
    bool met = true;
    for (const auto& k : kKinds) {
        const std::string id = byKind[k.kind]->GetId();
        // A sensor that never finished gets NAN, which makes its ratio NAN too; the comparison
        // with 1.1 is then false, so the run counts as missed.
        const double took = finished.count(id) ? finished[id] : NAN;
        // With a window of 15 and a period of 1 s, 16 s gives 1.067 and meets the aim, while 17 s
        // gives 1.133 and misses it.
        const double ratio = took / (k.window * period);
        met = met && ratio <= 1.1;
        std::printf("%-16s %8d %12.3f %10.3f %8.3f\n", k.name, k.window, took, k.window * period, ratio);
    }
    std::printf("%s\n", met ? "aim met" : "TARGET MISSED");
    return 0;
}
