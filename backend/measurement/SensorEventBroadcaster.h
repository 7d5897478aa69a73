#pragma once

#include "korvane_vex_sensor_events.pb.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane::measurement {

using SensorEvent = proto::korvane::ds::sensorevents::SensorEvent;

// What one stream takes of the events.
struct SubscriptionFilter {
    bool includeWirelessEvents = false;
    bool includeLiveData = false;
    // Strips the event in place; false when the stream does not take it.
    bool apply(SensorEvent& event) const;
};

// Hands every sensor event to every open stream, each through a queue of its own.
//
// Threads. The measurement manager's event thread publishes; each gRPC stream handler thread
// subscribes, waits on its own subscription and unsubscribes; stop() closes all. A subscription
// is shared by the broadcaster's list and its stream's handler, so either may drop it first.
// Locks: the broadcaster's mutex guards the list and is taken before a subscription's mutex
// (publish pushes under both); a subscription's mutex guards its queue and closed flag only.
class SensorEventBroadcaster {
public:
    // Events a stream may have waiting; one more closes that stream (its client resubscribes).
    static constexpr std::size_t kMaxQueuedEvents = 300;

    class Subscription {
    public:
        explicit Subscription(SubscriptionFilter filter) : filter(filter) {}
        void push(const SensorEvent& event);
        // The next event within the time-out; false when none came or the subscription is closed and empty.
        bool waitPop(SensorEvent& out, int timeoutMs);
        void close();
        bool isClosed() const;
        const SubscriptionFilter& subscriptionFilter() const { return filter; }

    private:
        const SubscriptionFilter filter;
        std::deque<SensorEvent> queue;
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool closed = false;
    };

    std::shared_ptr<Subscription> subscribe(SubscriptionFilter filter);
    void unsubscribe(const std::shared_ptr<Subscription>& subscription);
    void publish(const SensorEvent& event);
    void closeAll();
    std::size_t subscriptionCount() const;

private:
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Subscription>> subscriptions;
};

}  // namespace korvane::measurement
