// Latency of a new reading from the simulator to the row of the touch interface's connected
// sensor model, against the sensor manager's own live data polled every 10 ms and a bare gRPC
// reader of the same stream, each for changes of its own in alternated rounds.

#include "AlternatedRounds.h"
#include "SimulatedBackend.h"

#include "frontend/sensors/SensorListController.h"
#include "sensors/VexSensors.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace evpb = proto::korvane::ds::sensorevents;
namespace vex = korvane::core::lib::measurement::vex;
namespace sensors = korvane::frontend::sensors;

namespace {

// Every change sets the simulated pH sensor to a voltage not used before, and the voltage in
// microvolts is the key by which the three ways recognise it. timedChange sends the change and
// hands key and start time to one of onRow, onBareReader or polled, which waits up to 5 s for that
// key. The bare reader collects arrivals on its own thread behind a mutex, while the controller's
// model moves on only as main runs Qt's event loop. Timing therefore starts only once the sensor
// is listed and has settled for two seconds.
constexpr int kChanges = 50;
const std::string kSensor = "1105-PH1";

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// Rounding to a whole number makes readings comparable with == although they reach the program as
// doubles by different paths: -98.5 mV becomes -98500 on each of them.
long microvolts(double mv) { return std::lround(mv * 1000); }

// The bare reader: notes when each voltage of the pH sensor first arrives.
class BareReader {
public:
    // The thread is started in the constructor's body, when all members exist, so it may use the
    // mutex and the map although they are declared after it. It captures this, which is why the
    // object must stay where it is until the destructor has joined the thread.
    explicit BareReader(grpc::korvane::measurement::MeasurementService::Stub& stub) {
        evpb::SensorStreamRequest request;
        request.set_include_live_data(true);
        request.set_include_wireless_events(true);
        reader = stub.StreamSensorEvents(&context, request);
        thread = std::thread([this] {
            evpb::SensorEvent event;
            while (reader->Read(&event)) {
                // The time is taken once per event, before the loops and the lock, so neither
                // searching the event nor waiting for arrival() to release the mutex counts as
                // latency.
                const auto at = Clock::now();
                for (const auto& sensor : event.sensors())
                    for (const auto& parameter : sensor.parameters())
                        for (const auto& mode : parameter.parameter_modes())
                            if (parameter.parameter_name() == "pH" && mode.mode_name() == "Voltage") {
                                std::lock_guard lock(mutex);
                                // emplace leaves an existing entry alone, so a value repeated by
                                // later events keeps the time of its first arrival.
                                arrivals.emplace(microvolts(mode.value()), at);
                            }
            }
            reader->Finish();
        });
    }
    ~BareReader() {
        // Read blocks until an event comes or the stream ends. Cancelling makes it return false,
        // which lets the thread leave its loop and call Finish; without it the join could wait
        // forever.
        context.TryCancel();
        thread.join();
    }
    // Gives the time at which the key first arrived, or nothing so far. A value that came before
    // the first question is still found, because arrivals are kept for the life of the reader.
    std::optional<Clock::time_point> arrival(long key) {
        std::lock_guard lock(mutex);
        const auto found = arrivals.find(key);
        if (found == arrivals.end()) return std::nullopt;
        return found->second;
    }

private:
    grpc::ClientContext context;
    std::unique_ptr<grpc::ClientReader<evpb::SensorEvent>> reader;
    std::thread thread;
    std::mutex mutex;
    std::map<long, Clock::time_point> arrivals;
};

// The sensor manager's live data, polled every 10 ms on a thread of its own.
std::optional<double> pollLiveData(const std::string& url, long key, Clock::time_point start) {
    // The start time comes from the caller, so making this client is part of the measured time, as
    // are the control command and each 10 ms sleep that passes before the value is seen.
    korvane::tessaro::vex::VexSensorManagerApiClient poller(url, 10000);
    while (Clock::now() - start < 5s) {
        vex::dto::LiveDataDto live;
        // A failed fetch counts as not seen yet and is tried again until the 5 s are over.
        // Comparing with the key also passes over an earlier change that is still being reported.
        if (poller.FetchLiveData(kSensor, live) == vex::VexApiStatus::kSuccess &&
            microvolts(vex::findModeValue(live, "pH", "Voltage", "mV")) == key)
            return ms(Clock::now() - start);
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    korvane::bench::SimulatedBackend backend("korvane-ui-model-bench");
    if (!backend.start(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})")) return 1;

    sensors::SensorListService service(std::make_unique<sensors::SensorEventStreamClient>(
        korvane::utils::grpc::makeClientChannel(backend.host->address()), sensors::SensorEventStreamClient::StreamConfig{}));
    sensors::SensorListController controller(&service, 4, sensors::SensorListController::defaultHandler, nullptr);
    service.start();
    // Declared after the backend and so destroyed before it: the stream is cancelled and its
    // thread joined while the backend object still exists.
    BareReader bare(*backend.stub);
    // The first listed sensor, or null while the list is empty. The pointer owns nothing, so
    // callers ask again after each run of the event loop instead of keeping it.
    const auto row = [&]() -> SensorAdapter* {
        const auto listed = controller.connectedSensorModel()->sensors();
        return listed.empty() ? nullptr : listed.front().get();
    };
    const auto listedBy = Clock::now() + 30s;
    while (!row() && Clock::now() < listedBy) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!row()) return 1;
    // Two more seconds of events after the sensor is listed, so that what follows its connection
    // is not mixed with the first timed change.
    const auto settle = Clock::now() + 2s;
    while (Clock::now() < settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    int change = 0, missed = 0;
    // A change made; seen(key, start) waits for it and gives its milliseconds (5 s when not seen).
    const auto timedChange = [&](const std::function<std::optional<double>(long, Clock::time_point)>& seen) {
        // Steps of 1.5 mV from -100: the first changes are -100, -98.5 and -97, with the keys
        // -100000, -98500 and -97000. The counter runs on through both comparisons, so no key
        // returns and an old reading can't pass for a new one.
        const double mv = -100.0 + change++ * 1.5;
        const long key = microvolts(mv);
        // Taken before the command is sent, so all three ways carry the cost of the control call
        // alike.
        const auto start = Clock::now();
        backend.control("sensor A1 course=constant,value=" + std::to_string(mv) + ",temperature=25");
        const auto took = seen(key, start);
        // A missed change enters the figures as 5000 ms and is also counted, so that the last line
        // of output shows whether timeouts are among them.
        if (!took) ++missed;
        return took.value_or(5000.0);
    };
    const auto onRow = [&](long key, Clock::time_point start) -> std::optional<double> {
        while (Clock::now() - start < 5s) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The row is compared after each run of the event loop, since the model changes while
            // events are processed. The null check comes first because the sensor may have left
            // the list in the meantime.
            if (row() && microvolts(row()->valueForMode("Voltage")) == key) return ms(Clock::now() - start);
        }
        return std::nullopt;
    };
    // The bare reader's time is the event's arrival on its stream; the events keep flowing meanwhile.
    const auto onBareReader = [&](long key, Clock::time_point start) -> std::optional<double> {
        while (Clock::now() - start < 5s) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The figure is the recorded arrival minus the start, not the moment this loop notices
            // it, so the loop's own pace adds nothing. Both times come from the steady clock and
            // can be subtracted across threads.
            if (const auto arrived = bare.arrival(key)) return ms(*arrived - start);
        }
        return std::nullopt;
    };
    const auto polled = [&](long key, Clock::time_point start) { return pollLiveData(backend.url, key, start); };
    using korvane::bench::medianOfCallsUs;
    korvane::bench::alternatedRounds("connected model row against a bare gRPC reader", 8,
                                     medianOfCallsUs(2, [&] { return timedChange(onRow); }),
                                     medianOfCallsUs(2, [&] { return timedChange(onBareReader); }),
                                     korvane::bench::noAim());
    korvane::bench::alternatedRounds("connected model row against the live data polled every 10 ms", 5,
                                     medianOfCallsUs(2, [&] { return timedChange(onRow); }),
                                     medianOfCallsUs(2, [&] { return timedChange(polled); }),
                                     korvane::bench::noAim());
    std::cout << "changes not seen within 5 s: " << missed << " of " << change << "\n";
    service.stop();
    return 0;
}
