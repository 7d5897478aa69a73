#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "korvane_core_system_notification.grpc.pb.h"
#include "utils/grpc/StreamRunner.h"

class ISystemServiceNotificationClient {
public:
    using Callback = std::function<void(std::shared_ptr<proto::korvane::ds::systemservice::SystemEventNotification>)>;

    virtual ~ISystemServiceNotificationClient() = default;
    virtual bool SystemEventNotificationStream(Callback callback) = 0;
    virtual bool StopSystemEventNotificationStream() = 0;
};

// The system service's event stream (the power button). The blocking call keeps the stream
// open, reconnecting after a restart of the system service, until it is stopped.
//
// Threads: the interface's notification thread runs the stream call and the callback; any
// thread stops it. It owns the stub for one stream call and the runner. Locks: mutex lets one
// stream call run at a time; a stop goes through the runner, without it.
class SystemServiceNotificationClient final : public ISystemServiceNotificationClient {
public:
    SystemServiceNotificationClient();
    explicit SystemServiceNotificationClient(std::string address);

    // Delivers every notification to callback on the calling thread; returns true once stopped.
    bool SystemEventNotificationStream(Callback callback) override;
    // True when a stream call was running (also between attempts or before its stream opened).
    bool StopSystemEventNotificationStream() override;

private:
    grpc::Status session(grpc::ClientContext& context);

    std::mutex mutex;
    std::string address;
    Callback callback;
    std::unique_ptr<grpc::korvane::systemservice::notification::SystemServiceNotification::Stub> stub;
    korvane::utils::grpc::StreamRunner runner;
};
