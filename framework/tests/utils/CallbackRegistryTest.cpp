/*
 * Pins the rules of a callback registry: ids count up from one and stay retired after removal, a
 * notification runs the callbacks still stored, and an exception from a callback travels to the
 * notifier. The last test holds two notifications inside a callback to show that they overlap
 * while a registration has to wait.
 */
#include "utils/CallbackRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

using korvane::utils::CallbackRegistry;
using Registry = CallbackRegistry<std::function<void(int)>>;

TEST(CallbackRegistry, IdsStartAtOneAndAreNeverReused) {
    Registry registry;
    EXPECT_EQ(registry.registerCallback([](int) {}), 1u);
    EXPECT_EQ(registry.registerCallback([](int) {}), 2u);
    registry.unregisterCallback(1);
    // Removing id 1 twice and removing the unknown id 42 must both be harmless, and none of it may
    // hand an id back: the next one is 3, not 1.
    registry.unregisterCallback(1);
    registry.unregisterCallback(42);
    EXPECT_EQ(registry.registerCallback([](int) {}), 3u);
}

TEST(CallbackRegistry, NotifyReachesEveryStoredCallbackOnceAndNotTheRemovedOnes) {
    Registry registry;
    registry.notify(1);  // empty: nothing happens
    int sum = 0;
    registry.registerCallback([&](int value) { sum += value; });
    // The weights tell who ran: for the value 2 the kept callbacks add 2 and 20, and this one
    // would add 200.
    const auto removed = registry.registerCallback([&](int value) { sum += 100 * value; });
    registry.registerCallback([&](int value) { sum += 10 * value; });
    registry.unregisterCallback(removed);
    registry.notifyAll(2);
    EXPECT_EQ(sum, 22);
}

TEST(CallbackRegistry, SharedArgumentsAreCopiedForEachCallback) {
    CallbackRegistry<std::function<void(std::shared_ptr<int>)>> registry;
    long seen = 0;
    registry.registerCallback([&](std::shared_ptr<int> value) { seen += value.use_count(); });
    registry.registerCallback([&](std::shared_ptr<int> value) { seen += value.use_count(); });
    registry.notify(std::make_shared<int>(1));
    EXPECT_EQ(seen, 4);  // the caller's reference and the callback's own, twice
}

TEST(CallbackRegistry, ThrowingCallbackReachesTheCallerAndReleasesTheLock) {
    Registry registry;
    registry.registerCallback([](int) { throw std::runtime_error("boom"); });
    EXPECT_THROW(registry.notify(1), std::runtime_error);
    // Registers from another thread, where a lock still held after the throw would block.
    auto other = std::async(std::launch::async, [&] { return registry.registerCallback([](int) {}); });
    EXPECT_EQ(other.get(), 2u);

    Registry empty;
    // An empty function is accepted here and throws only once it is called.
    empty.registerCallback(std::function<void(int)>());
    EXPECT_THROW(empty.notify(1), std::bad_function_call);
}

TEST(CallbackRegistry, NotificationsRunSideBySideAndRegistrationWaitsForThem) {
    Registry registry;
    std::atomic<int> inside{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    registry.registerCallback([&](int) {
        ++inside;
        released.wait();
    });
    std::thread first([&] { registry.notify(1); });
    std::thread second([&] { registry.notify(2); });
    while (inside.load() < 2) std::this_thread::yield();  // both hold the lock shared at once
    auto registration = std::async(std::launch::async, [&] { return registry.registerCallback([](int) {}); });
    EXPECT_EQ(registration.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Has to come before the joins, since both threads wait inside the callback until then.
    release.set_value();
    first.join();
    second.join();
    EXPECT_EQ(registration.get(), 2u);
}
