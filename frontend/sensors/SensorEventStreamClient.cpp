/*
 * Reads sensor events from a gRPC stream and hands them to the owner's thread. StreamRunner calls
 * session() for each attempt and attemptEnded() after it; both pass their results through post(),
 * so signals and isConnected stay on the owning thread.
 */
#include "frontend/sensors/SensorEventStreamClient.h"

#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QMetaObject>

namespace korvane::frontend::sensors {

using proto::korvane::ds::sensorevents::SensorEvent;
using proto::korvane::ds::sensorevents::SensorStreamRequest;

SensorEventStreamClient::SensorEventStreamClient(std::shared_ptr<grpc::Channel> channel, StreamConfig config,
                                                 QObject* parent)
    : QObject(parent),
      channel(std::move(channel)),
      config(config),
      runner(
          std::chrono::milliseconds(config.initialBackoffMs), std::chrono::milliseconds(config.maxBackoffMs),
          [this](grpc::ClientContext& context, std::uint64_t run) { return session(context, run); },
          [this](const grpc::Status& status, bool running) { attemptEnded(status, running); }) {
    // Events may cross threads in queued connections of eventReceived(), which need the type
    // registered at run time.
    qRegisterMetaType<SensorEvent>();
}

SensorEventStreamClient::SensorEventStreamClient(QObject* parent)
    : SensorEventStreamClient(utils::grpc::makeClientChannel(utils::grpc::backendTarget()), StreamConfig{}, parent) {}

// Ends the worker while the channel and configuration it uses still exist.
SensorEventStreamClient::~SensorEventStreamClient() { stop(); }

void SensorEventStreamClient::start() { runner.start(); }

void SensorEventStreamClient::stop() {
    runner.stop();
    // Set directly, because a disconnect posted by the ended run may be discarded by the check in
    // post().
    setConnected(false);
}

template <class Task>
void SensorEventStreamClient::post(std::uint64_t run, Task task) {
    QMetaObject::invokeMethod(
        this,
        [this, run, task = std::move(task)]() mutable {
            // Checked when the task runs, not when it is queued: an event posted under run 3 is
            // dropped if run 4 is current by then.
            if (runner.currentRun() == run) task();
        },
        Qt::QueuedConnection);
}

grpc::Status SensorEventStreamClient::session(grpc::ClientContext& context, std::uint64_t run) {
    const auto stub = grpc::korvane::measurement::MeasurementService::NewStub(channel);
    SensorStreamRequest request;
    request.set_include_wireless_events(config.includeWirelessEvents);
    request.set_include_live_data(config.includeLiveData);
    const auto reader = stub->StreamSensorEvents(&context, request);
    SensorEvent event;
    // The connection counts as up only with the first event, so a stream that ends before one
    // never reports connected.
    if (reader->Read(&event)) {
        post(run, [this] { setConnected(true); });
        do {
            // Captures a copy, since the next Read() overwrites event before the queued task may
            // have run.
            post(run, [this, event] { emit eventReceived(event); });
        } while (reader->Read(&event));
    }
    // Read() has returned false by now, so Finish() yields the final status of the stream.
    return reader->Finish();
}

void SensorEventStreamClient::attemptEnded(const grpc::Status& status, bool running) {
    if (running) {
        logging::logWarning() << "SensorEventStreamClient: sensor event stream ended ("
                              << static_cast<int>(status.error_code()) << " " << status.error_message()
                              << "), reconnecting";
    }
    post(runner.currentRun(), [this] { setConnected(false); });
}

void SensorEventStreamClient::setConnected(bool connected) {
    if (isConnected == connected) return;
    isConnected = connected;
    emit connectedChanged(connected);
}

}  // namespace korvane::frontend::sensors
