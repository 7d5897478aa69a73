#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

#include "korvane_measurement_service.grpc.pb.h"
#include "utils/grpc/StreamRunner.h"

Q_DECLARE_METATYPE(proto::korvane::ds::sensorevents::SensorEvent)

namespace korvane::frontend::sensors {

// Keeps the backend's sensor event stream open on a worker thread while started, reconnecting
// with a growing pause, and emits every event on the thread that owns the object.
class SensorEventStreamClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    struct StreamConfig {
        bool includeWirelessEvents = true;
        bool includeLiveData = true;
        std::int64_t initialBackoffMs = 500;
        std::int64_t maxBackoffMs = 10000;
    };

    SensorEventStreamClient(std::shared_ptr<grpc::Channel> channel, StreamConfig config, QObject* parent = nullptr);
    explicit SensorEventStreamClient(QObject* parent = nullptr);
    ~SensorEventStreamClient() override;

    void start();
    // Blocks until the worker has ended; no event of the stopped stream is emitted afterwards.
    void stop();

    bool connected() const { return isConnected; }

signals:
    void eventReceived(proto::korvane::ds::sensorevents::SensorEvent event);
    void connectedChanged(bool connected);

private:
    grpc::Status session(grpc::ClientContext& context, std::uint64_t run);
    void attemptEnded(const grpc::Status& status, bool running);
    // Runs task on the owning thread unless the run it belongs to has ended by then.
    template <class Task>
    void post(std::uint64_t run, Task task);
    void setConnected(bool connected);

    std::shared_ptr<grpc::Channel> channel;
    StreamConfig config;
    bool isConnected = false;
    korvane::utils::grpc::StreamRunner runner;
};

}  // namespace korvane::frontend::sensors
