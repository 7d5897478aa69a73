#include "SystemServiceNotificationServiceImpl.h"

#include "logging/Logger.h"

#include <condition_variable>
#include <deque>
#include <mutex>

using korvane::logging::logInformation;
using korvane::logging::logWarning;
using korvane::system::service::SystemEventNotification;

namespace {

// One open stream: the events queued for it by the press callbacks.
struct StreamState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<SystemEventNotification>> queue;
};

}  // namespace

::grpc::Status SystemServiceNotificationServiceImpl::SystemEventNotificationStream(
    ::grpc::ServerContext* context, const google::protobuf::Empty* request,
    ::grpc::ServerWriter<SystemEventNotification>* writer) {
    logMessage("SystemServiceNotificationServiceImpl::SystemEventNotificationStream request: ", *request);
    auto state = std::make_shared<StreamState>();
    const std::uint64_t id = manager->subscribers.registerCallback(
        [this, state](std::shared_ptr<SystemEventNotification> event) {
            logMessage("SystemEventNotificationStream callback – received notification: ", *event);
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->queue.push_back(std::move(event));
            }
            state->wake.notify_one();
        });
    logInformation() << "Registered notification callback, id=" << id;
    writer->SendInitialMetadata();  // tells the client that it is subscribed

    std::unique_lock<std::mutex> lock(state->mutex);
    while (!context->IsCancelled()) {
        const auto deadline = std::chrono::steady_clock::now() + idleWakeUp;
        state->wake.wait_until(lock, deadline, [&] { return !state->queue.empty() || context->IsCancelled(); });
        if (context->IsCancelled()) break;
        while (!state->queue.empty()) {
            const std::shared_ptr<SystemEventNotification> event = state->queue.front();
            state->queue.pop_front();
            logMessage("SystemEventNotificationStream – sending notification: ", *event);
            lock.unlock();
            if (!writer->Write(*event)) {
                logMessage("SystemEventNotificationStream – Write failed, client disconnected", *event);
                manager->subscribers.unregisterCallback(id);
                return ::grpc::Status::OK;
            }
            lock.lock();
        }
    }
    lock.unlock();
    manager->subscribers.unregisterCallback(id);
    logWarning() << "SystemEventNotificationStream cancelled by client or server";
    logInformation() << "Unregistered notification callback, id=" << id;
    logMessage("SystemServiceNotificationServiceImpl::SystemEventNotificationStream response: ",
               google::protobuf::Empty());
    return ::grpc::Status::OK;
}
