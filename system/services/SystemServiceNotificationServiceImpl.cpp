/*
 * Sends system events to clients over long-lived gRPC streams. Each handler registers a callback
 * with the manager; the callback queues events in the stream's StreamState, and the handler takes
 * them out and writes them. A stream must be tracked before it subscribes, and must unsubscribe
 * and be untracked before its handler returns. endStreams reaches the handlers through the tracked
 * states.
 */
#include "SystemServiceNotificationServiceImpl.h"

#include "logging/Logger.h"

#include <condition_variable>
#include <deque>
#include <mutex>

using korvane::logging::logInformation;
using korvane::logging::logWarning;
using korvane::system::service::SystemEventNotification;

// One open stream: the events queued for it by the press callbacks; ended by a stop.
struct SystemServiceNotificationServiceImpl::StreamState {
    // Guards queue and ended, and is the mutex that wake waits with.
    std::mutex mutex;
    // Only the stream's own handler waits here, so notify_one is enough.
    std::condition_variable wake;
    // Oldest event first; it has no upper limit and grows while the client reads slowly.
    std::deque<std::shared_ptr<SystemEventNotification>> queue;
    // Goes from false to true once and is not reset.
    bool ended = false;
};

bool SystemServiceNotificationServiceImpl::track(const std::shared_ptr<StreamState>& state) {
    std::lock_guard<std::mutex> lock(streamsMutex);
    // Test and insert share one lock with endStreams, so a stream is either in the list when that
    // walks it or refused here.
    if (streamsEnded) return false;
    openStreams.insert(state);
    return true;
}

void SystemServiceNotificationServiceImpl::untrack(const std::shared_ptr<StreamState>& state) {
    std::lock_guard<std::mutex> lock(streamsMutex);
    openStreams.erase(state);
}

void SystemServiceNotificationServiceImpl::endStreams() {
    std::lock_guard<std::mutex> lock(streamsMutex);
    streamsEnded = true;
    for (const auto& state : openStreams) {
        {
            // Setting the flag under the lock keeps the handler from testing it and falling asleep
            // in between, which would lose the wake-up until the idle deadline.
            std::lock_guard<std::mutex> streamLock(state->mutex);
            state->ended = true;
        }
        state->wake.notify_one();
    }
}

::grpc::Status SystemServiceNotificationServiceImpl::SystemEventNotificationStream(
    ::grpc::ServerContext* context, const google::protobuf::Empty* request,
    ::grpc::ServerWriter<SystemEventNotification>* writer) {
    logMessage("SystemServiceNotificationServiceImpl::SystemEventNotificationStream request: ", *request);
    auto state = std::make_shared<StreamState>();
    if (!track(state)) return ::grpc::Status(::grpc::StatusCode::UNAVAILABLE, "the service is stopping");
    // The callback holds its own share of state, so a push that is still running after the handler
    // has left finds a live queue.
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
    // Sent after the registration, so events raised once the client sees the metadata are already
    // being queued for it.
    writer->SendInitialMetadata();  // tells the client that it is subscribed

    std::unique_lock<std::mutex> lock(state->mutex);
    while (!context->IsCancelled() && !state->ended) {
        const auto deadline = std::chrono::steady_clock::now() + idleWakeUp;
        // The predicate covers spurious wake-ups and events queued before the wait. A cancellation
        // sends no notification, so an idle stream sees it at the deadline at the latest.
        state->wake.wait_until(lock, deadline,
                               [&] { return !state->queue.empty() || state->ended || context->IsCancelled(); });
        // Events still queued at this point are dropped with the state.
        if (context->IsCancelled() || state->ended) break;
        while (!state->queue.empty()) {
            const std::shared_ptr<SystemEventNotification> event = state->queue.front();
            state->queue.pop_front();
            logMessage("SystemEventNotificationStream – sending notification: ", *event);
            // Write can block on a slow client; without the lock the callback can go on queueing
            // meanwhile.
            lock.unlock();
            if (!writer->Write(*event)) {
                logMessage("SystemEventNotificationStream – Write failed, client disconnected", *event);
                manager->subscribers.unregisterCallback(id);
                untrack(state);
                return ::grpc::Status::OK;
            }
            lock.lock();
        }
    }
    // Released first because untrack takes streamsMutex, which must not be acquired while a
    // stream's mutex is held.
    lock.unlock();
    manager->subscribers.unregisterCallback(id);
    untrack(state);
    logWarning() << "SystemEventNotificationStream cancelled by client or server";
    logInformation() << "Unregistered notification callback, id=" << id;
    logMessage("SystemServiceNotificationServiceImpl::SystemEventNotificationStream response: ",
               google::protobuf::Empty());
    return ::grpc::Status::OK;
}
