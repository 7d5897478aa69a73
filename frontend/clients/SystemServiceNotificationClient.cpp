/*
 * Listens to the system service's event stream and passes each notification to a callback.
 * SystemEventNotificationStream stores the callback and stub, then stays in runner.run(), which
 * drives session with a context for each stream. StopSystemEventNotificationStream asks the runner
 * to end.
 */
#include "frontend/clients/SystemServiceNotificationClient.h"

#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

using korvane::logging::logTrace;
using proto::korvane::ds::systemservice::SystemEventNotification;

namespace {
constexpr std::chrono::milliseconds kInitialBackoff{500};
constexpr std::chrono::milliseconds kMaxBackoff{10000};
}  // namespace

SystemServiceNotificationClient::SystemServiceNotificationClient()
    : SystemServiceNotificationClient(korvane::utils::grpc::systemServiceTarget()) {}

SystemServiceNotificationClient::SystemServiceNotificationClient(std::string address)
    : address(std::move(address)),
      runner(
          kInitialBackoff, kMaxBackoff, [this](grpc::ClientContext& context, std::uint64_t) { return session(context); },
          [](const grpc::Status&, bool) {}) {}

bool SystemServiceNotificationClient::SystemEventNotificationStream(Callback onNotification) {
    logTrace() << "Starting SystemEventNotificationStream.";
    // Held for the whole run, so a second caller waits until the first stream ends. The callback
    // must not start the stream again.
    std::lock_guard<std::mutex> lock(mutex);
    callback = std::move(onNotification);
    // The callback and stub must be set before run, because session uses both.
    stub = grpc::korvane::systemservice::notification::SystemServiceNotification::NewStub(
        korvane::utils::grpc::makeClientChannel(address));
    runner.run();
    stub.reset();
    return true;
}

// Takes no lock, since waiting for the mutex would mean waiting for the very run it should end.
bool SystemServiceNotificationClient::StopSystemEventNotificationStream() { return runner.requestStop(); }

grpc::Status SystemServiceNotificationClient::session(grpc::ClientContext& context) {
    auto reader = stub->SystemEventNotificationStream(&context, google::protobuf::Empty());
    SystemEventNotification notification;
    // Read blocks for the next message and returns false once the stream ends or fails; Finish
    // then tells which.
    while (reader->Read(&notification)) {
        logTrace() << "SystemEventNotificationStream received.";
        // Passes on a copy, because the next Read reuses notification and the callback may keep
        // what it received.
        callback(std::make_shared<SystemEventNotification>(notification));
    }
    logTrace() << "SystemEventNotificationStream ended.";
    return reader->Finish();
}
