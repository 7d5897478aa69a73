/*
 * Passes sensor events from a publisher to waiting readers: publish pushes each event to the
 * listed subscriptions, which filter and queue it, and each reader takes its own with waitPop. A
 * close wakes the reader and stops further queueing.
 */
#include "measurement/SensorEventBroadcaster.h"

#include "helpers/SensorEventRules.h"

#include <algorithm>
#include <chrono>

namespace korvane::measurement {

bool SubscriptionFilter::apply(SensorEvent& event) const {
    proto::korvane::ds::sensorevents::SensorStreamRequest request;
    request.set_include_wireless_events(includeWirelessEvents);
    request.set_include_live_data(includeLiveData);
    auto filtered = korvane::vex::filterEventForSubscriber(event, request);
    if (!filtered) return false;
    event = std::move(*filtered);
    return true;
}

void SensorEventBroadcaster::Subscription::push(const SensorEvent& event) {
    // The filter changes the event in place and publish hands the same event to the other
    // subscriptions, so each works on a copy. Filtering comes before the lock to keep the reader's
    // wait short.
    SensorEvent copy = event;
    if (!filter.apply(copy)) return;
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        // With 300 events waiting, the next one is not queued: it closes the subscription and
        // empties the queue.
        if (queue.size() >= kMaxQueuedEvents) {
            // A client this far behind is dropped rather than let its queue grow.
            closed = true;
            queue.clear();
        } else {
            queue.push_back(std::move(copy));
        }
    }
    changed.notify_all();
}

bool SensorEventBroadcaster::Subscription::waitPop(SensorEvent& out, int timeoutMs) {
    // One fixed deadline for all rounds, so spurious wake-ups cannot stretch the wait beyond
    // timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex);
    while (queue.empty()) {
        // Tested only with an empty queue, so events queued before close() can still be popped.
        if (closed) return false;
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout && queue.empty()) return false;
    }
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}

void SensorEventBroadcaster::Subscription::close() {
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    changed.notify_all();
}

bool SensorEventBroadcaster::Subscription::isClosed() const {
    std::lock_guard lock(mutex);
    return closed;
}

std::shared_ptr<SensorEventBroadcaster::Subscription> SensorEventBroadcaster::subscribe(SubscriptionFilter filter) {
    auto subscription = std::make_shared<Subscription>(filter);
    std::lock_guard lock(mutex);
    subscriptions.push_back(subscription);
    return subscription;
}

void SensorEventBroadcaster::unsubscribe(const std::shared_ptr<Subscription>& subscription) {
    std::lock_guard lock(mutex);
    subscriptions.erase(std::remove(subscriptions.begin(), subscriptions.end(), subscription), subscriptions.end());
}

void SensorEventBroadcaster::publish(const SensorEvent& event) {
    // The lock is held across all pushes, so concurrent publishers cannot interleave and the
    // queues receive events in the same order.
    std::lock_guard lock(mutex);
    for (const auto& subscription : subscriptions) subscription->push(event);
}

void SensorEventBroadcaster::closeAll() {
    std::lock_guard lock(mutex);
    for (const auto& subscription : subscriptions) subscription->close();
}

std::size_t SensorEventBroadcaster::subscriptionCount() const {
    std::lock_guard lock(mutex);
    return subscriptions.size();
}

}  // namespace korvane::measurement
