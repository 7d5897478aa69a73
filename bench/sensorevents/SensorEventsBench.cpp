// Latency of a new reading from the simulator to the gRPC SENSOR_DATA_UPDATE that carries it,
// against the sensor manager's own live data polled every 10 ms (the baseline, same run), and
// the fan-out of the data updates to 50 concurrent streams.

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
    std::vector<double> grpcLatency, baseline, afterManager;
    // Each change at a random moment of the backend's 1 s poll, not right after the last arrival.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> pause(0, 999);
    for (int change = 0; change < kChanges; ++change) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        const double mv = -100.0 + change * 1.5;
        const long key = std::lround(mv * 1000);
        const auto start = Clock::now();
        backend.control("sensor A1 course=constant,value=" + std::to_string(mv) + ",temperature=25");
        bool seen = false;
        while (Clock::now() - start < 5s) {
            if (!seen) {
                vex::dto::LiveDataDto live;
                if (poller.FetchLiveData("1105-PH1", live) == vex::VexApiStatus::kSuccess &&
                    std::lround(vex::findModeValue(live, "pH", "Voltage", "mV") * 1000) == key) {
                    baseline.push_back(ms(Clock::now() - start));
                    seen = true;
                }
            }
            {
                std::lock_guard lock(mutex);
                const auto found = firstVoltage.find(key);
                if (found != firstVoltage.end()) {
                    grpcLatency.push_back(ms(found->second - start));
                    // From the moment the sensor manager shows the change to its arrival on the stream.
                    if (seen) afterManager.push_back(grpcLatency.back() - baseline.back());
                    break;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
    }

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
        for (int i = 0; i < 200; ++i) {
            broadcaster.publish(event);
            korvane::measurement::SensorEvent out;
            for (auto& s : subs) s->waitPop(out, 0);
        }
        return ms(Clock::now() - start) / 200;
    };
    const double one = publishTime(1), fifty = publishTime(kStreams);

    std::cout << "changes: " << grpcLatency.size() << " of " << kChanges << "\n"
              << "gRPC data update: median " << percentile(grpcLatency, 0.5) << " ms, p99 " << percentile(grpcLatency, 0.99) << " ms\n"
              << "sensor manager live data (10 ms polling): median " << percentile(baseline, 0.5) << " ms, p99 "
              << percentile(baseline, 0.99) << " ms\n"
              << "stream after the sensor manager: median " << percentile(afterManager, 0.5) << " ms, p99 "
              << percentile(afterManager, 0.99) << " ms over " << afterManager.size()
              << " changes (aim p99 within the backend's 1000 ms poll plus 50 ms)\n"
              << "fan-out to " << kStreams << " streams: last after first, median " << percentile(spread, 0.5) << " ms, p99 "
              << percentile(spread, 0.99) << " ms over " << spread.size() << " updates\n"
              << "publish of one snapshot-sized event: 1 subscriber " << one << " ms, " << kStreams << " subscribers " << fifty << " ms\n";

    streams.clear();
    return 0;
}
