/*
 * Checks how published events reach the queues of several subscribers. Each subscription has its
 * own filter and queue: publish() puts a filtered copy into each open one, and the reader takes
 * events out in order with waitPop(). The tests also cover how a subscription ends, through
 * closeAll(), through unsubscribe() or because its reader falls too far behind.
 */
#include "measurement/SensorEventBroadcaster.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace korvane::measurement;
namespace evpb = proto::korvane::ds::sensorevents;

namespace {

// Fills both the wireless fields and a sensor parameter whatever the type, so that a filter has
// something to remove from each event.
SensorEvent eventOf(evpb::SensorEventType type) {
    SensorEvent event;
    event.set_event_type(type);
    event.set_adapter_count(2);
    event.mutable_wireless_state()->set_adapter_count(2);
    auto* sensor = event.add_sensors();
    sensor->set_uuid("P1");
    sensor->add_parameters()->set_parameter_name("pH");
    return event;
}

}  // namespace

TEST(SensorEventBroadcaster, EachSubscriptionGetsItsOwnFilteredCopy) {
    SensorEventBroadcaster broadcaster;
    auto everything = broadcaster.subscribe({true, true});
    auto plain = broadcaster.subscribe({false, false});
    broadcaster.publish(eventOf(evpb::SENSOR_LIST_SNAPSHOT));
    broadcaster.publish(eventOf(evpb::WIRELESS_SCAN_UPDATE));
    broadcaster.publish(eventOf(evpb::SENSOR_DATA_UPDATE));

    SensorEvent event;
    // A timeout of 0 only takes what is already queued. publish() must therefore have queued the
    // events by the time it returns.
    ASSERT_TRUE(plain->waitPop(event, 0));
    EXPECT_EQ(event.event_type(), evpb::SENSOR_LIST_SNAPSHOT);
    EXPECT_FALSE(event.has_wireless_state());
    EXPECT_EQ(event.adapter_count(), 0);
    EXPECT_TRUE(event.sensors(0).parameters().empty());
    // The scan update was dropped for this subscription, so the second event here is the third one
    // published.
    ASSERT_TRUE(plain->waitPop(event, 0));
    EXPECT_EQ(event.event_type(), evpb::SENSOR_DATA_UPDATE);
    EXPECT_FALSE(plain->waitPop(event, 0));

    for (auto type : {evpb::SENSOR_LIST_SNAPSHOT, evpb::WIRELESS_SCAN_UPDATE, evpb::SENSOR_DATA_UPDATE}) {
        ASSERT_TRUE(everything->waitPop(event, 0));
        EXPECT_EQ(event.event_type(), type);
        EXPECT_EQ(event.sensors(0).parameters_size(), 1);
    }
}

TEST(SensorEventBroadcaster, WaitingClosingAndUnsubscribing) {
    SensorEventBroadcaster broadcaster;
    auto subscription = broadcaster.subscribe({true, true});
    SensorEvent event;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(subscription->waitPop(event, 200));
    // Allows 10 ms less than the timeout, for timer tolerance.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));

    // A subscription the broadcaster never handed out is ignored, and the count stays at 1.
    broadcaster.unsubscribe(std::make_shared<SensorEventBroadcaster::Subscription>(SubscriptionFilter{}));
    EXPECT_EQ(broadcaster.subscriptionCount(), 1u);
    broadcaster.closeAll();
    EXPECT_TRUE(subscription->isClosed());
    const auto closedAt = std::chrono::steady_clock::now();
    // On a closed subscription the call returns at once instead of using up its 1000 ms.
    EXPECT_FALSE(subscription->waitPop(event, 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::milliseconds(100));
    broadcaster.publish(eventOf(evpb::SENSOR_DATA_UPDATE));
    EXPECT_FALSE(subscription->waitPop(event, 0));
    broadcaster.unsubscribe(subscription);
    EXPECT_EQ(broadcaster.subscriptionCount(), 0u);
}

TEST(SensorEventBroadcaster, AFullQueueClosesOnlyItsSubscription) {
    SensorEventBroadcaster broadcaster;
    auto stalled = broadcaster.subscribe({true, true});
    auto reading = broadcaster.subscribe({true, true});
    SensorEvent event;
    for (size_t i = 0; i < SensorEventBroadcaster::kMaxQueuedEvents; ++i) {
        broadcaster.publish(eventOf(evpb::SENSOR_DATA_UPDATE));
        // Taking each event at once keeps this queue nearly empty while the other fills up to
        // exactly the limit.
        ASSERT_TRUE(reading->waitPop(event, 0));
    }
    EXPECT_FALSE(stalled->isClosed());
    // One event beyond the limit closes the stalled subscription. Its queued events are then no
    // longer handed out, while the other reader still gets this one.
    broadcaster.publish(eventOf(evpb::SENSOR_DATA_UPDATE));
    EXPECT_TRUE(stalled->isClosed());
    EXPECT_FALSE(stalled->waitPop(event, 0));
    EXPECT_FALSE(reading->isClosed());
    EXPECT_TRUE(reading->waitPop(event, 0));
}
