// Latency of a new reading from the simulator to the gRPC SENSOR_DATA_UPDATE that carries it,
// against the sensor manager's own live data polled every 10 ms for another change, in alternated
// rounds of five changes each, and the fan-out of the data updates to 50 concurrent streams.

#include "AlternatedRounds.h"

#include <optional>
#include "SimulatedBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace evpb = proto::korvane::ds::sensorevents;
namespace vex = korvane::core::lib::measurement::vex;

namespace {

constexpr int kChanges = 100;
constexpr int kStreams = 50;

double voltageOf(const google::protobuf::RepeatedPtrField<proto::korvane::ds::sensorsmessages::Parameter>& parameters) {
    for (const auto& p : parameters)
        if (p.parameter_name() == "pH")
            for (const auto& m : p.parameter_modes())
                if (m.mode_name() == "Voltage") return m.value();
    return NAN;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5))];
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One stream, reading on its own thread; calls onEvent for each event.
struct Stream {
    grpc::ClientContext context;
    std::unique_ptr<grpc::ClientReader<evpb::SensorEvent>> reader;
    std::thread thread;
    Stream(grpc::korvane::measurement::MeasurementService::Stub& stub,
           std::function<void(const evpb::SensorEvent&, Clock::time_point)> onEvent) {
        evpb::SensorStreamRequest request;
        request.set_include_live_data(true);
        reader = stub.StreamSensorEvents(&context, request);
        thread = std::thread([this, onEvent] {
            evpb::SensorEvent event;
            while (reader->Read(&event)) onEvent(event, Clock::now());
            reader->Finish();
        });
    }
    ~Stream() {
        context.TryCancel();
        thread.join();
    }
};

}  // namespace

int main() {
    korvane::bench::SimulatedBackend backend("korvane-events-bench");
    if (!backend.start(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})")) return 1;
    const std::string& url = backend.url;
    auto& sensors = backend.sensors;
    auto& measurement = backend.measurement;
    auto& stub = backend.stub;
    // Each stream notes when it first saw each data update (by its time stamp) and each voltage.
    std::mutex mutex;
    std::map<int64_t, std::vector<Clock::time_point>> arrivals;
    std::map<long, Clock::time_point> firstVoltage;  // voltage in µV -> first arrival on stream 0
    std::vector<std::unique_ptr<Stream>> streams;
    for (int i = 0; i < kStreams; ++i)
        streams.push_back(std::make_unique<Stream>(*stub, [&, i](const evpb::SensorEvent& e, Clock::time_point at) {
            if (e.event_type() != evpb::SENSOR_DATA_UPDATE || e.sensors_size() == 0) return;
            std::lock_guard lock(mutex);
            arrivals[e.timestamp_ms()].push_back(at);
            const double v = voltageOf(e.sensors(0).parameters());
            if (i == 0 && !std::isnan(v)) firstVoltage.emplace(std::lround(v * 1000), at);
        }));
    while (sensors->GetSensors().empty()) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(2s);

    korvane::tessaro::vex::VexSensorManagerApiClient poller(url, 10000);
    // Each change at a random moment of the backend's 1 s poll, not right after the last arrival.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> pause(0, 999);
    int change = 0;
    int seenChanges = 0;
    // A change made and waited for until seenAt(key) gives the moment it was seen (up to 5 s);
    // the milliseconds from the change to that moment.
    using SeenAt = std::function<std::optional<Clock::time_point>(long)>;
    const auto timedChange = [&](const SeenAt& seenAt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        const double mv = -100.0 + change++ * 1.5;
        const long key = std::lround(mv * 1000);
        const auto start = Clock::now();
        backend.control("sensor A1 course=constant,value=" + std::to_string(mv) + ",temperature=25");
        while (Clock::now() - start < 5s) {
            if (const auto at = seenAt(key)) {
                ++seenChanges;
                return ms(*at - start);
            }
            std::this_thread::sleep_for(10ms);
        }
        return ms(Clock::now() - start);
    };
    // The stream's moment is its event's arrival, noted by the stream's reader.
    const SeenAt onStream = [&](long key) -> std::optional<Clock::time_point> {
        std::lock_guard lock(mutex);
        const auto found = firstVoltage.find(key);
        if (found == firstVoltage.end()) return std::nullopt;
        return found->second;
    };
    const SeenAt polled = [&](long key) -> std::optional<Clock::time_point> {
        vex::dto::LiveDataDto live;
        if (poller.FetchLiveData("1105-PH1", live) == vex::VexApiStatus::kSuccess &&
            std::lround(vex::findModeValue(live, "pH", "Voltage", "mV") * 1000) == key) {
            return Clock::now();
        }
        return std::nullopt;
    };
    using korvane::bench::medianOfCallsUs;
    // The aim: the stream at most the backend's 1000 ms poll plus 50 ms after the sensor manager.
    korvane::bench::alternatedRounds("gRPC data update against the sensor manager's live data polled every 10 ms",
                                     kChanges / 10, medianOfCallsUs(5, [&] { return timedChange(onStream); }),
                                     medianOfCallsUs(5, [&] { return timedChange(polled); }),
                                     korvane::bench::ratioAtMost(1.0, 1050.0));

    std::vector<double> spread;
    {
        std::lock_guard lock(mutex);
        for (const auto& [stamp, times] : arrivals)
            if (times.size() == kStreams)
                spread.push_back(ms(*std::max_element(times.begin(), times.end()) - *std::min_element(times.begin(), times.end())));
    }

    // Publishing one data update to 1 and to 50 subscriptions.
    auto publishTime = [&](int subscribers) {
        korvane::measurement::SensorEventBroadcaster broadcaster;
        std::vector<std::shared_ptr<korvane::measurement::SensorEventBroadcaster::Subscription>> subs;
        for (int i = 0; i < subscribers; ++i) subs.push_back(broadcaster.subscribe({true, true}));
        const auto event = measurement->getSnapshotEvent();
        const auto start = Clock::now();
        for (int i = 0; i < 40; ++i) {
            broadcaster.publish(event);
            korvane::measurement::SensorEvent out;
            for (auto& s : subs) s->waitPop(out, 0);
        }
        return ms(Clock::now() - start) / 40;
    };

    std::cout << "changes seen: " << seenChanges << " of " << kChanges << "\n"
              << "fan-out to " << kStreams << " streams: last after first, median " << percentile(spread, 0.5) << " ms, p99 "
              << percentile(spread, 0.99) << " ms over " << spread.size() << " updates\n";
    korvane::bench::alternatedRounds("publish of one snapshot-sized event to 50 subscribers, against 1", 5,
                                     [&] { return publishTime(kStreams); }, [&] { return publishTime(1); },
                                     korvane::bench::noAim());

    streams.clear();
    return 0;
}
