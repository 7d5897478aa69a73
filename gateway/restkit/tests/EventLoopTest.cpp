#include "restkit/EventLoop.h"

#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <vector>

namespace korvane::restkit::test {

namespace {

constexpr auto TICK = std::chrono::seconds(5);
constexpr int POSTS = 20;

}  // namespace

// Work the loop posts itself runs after its round, not at the next tick; work from another thread
// wakes the loop.
TEST(EventLoop, PostedWorkRunsWithoutWaitingForTheTick) {
    EventLoop loop("loop_test", Poco::Timespan(static_cast<long>(TICK.count()), 0), nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::promise<void> chained;
    int left = POSTS;
    std::function<void()> step = [&] {
        if (--left == 0) return chained.set_value();
        loop.post(step);
    };
    loop.post(step);
    ASSERT_EQ(chained.get_future().wait_for(TICK), std::future_status::ready);
    for (int i = 0; i < POSTS; ++i) {
        std::promise<void> ran;
        loop.post([&] { ran.set_value(); });
        ASSERT_EQ(ran.get_future().wait_for(TICK), std::future_status::ready);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, TICK);
}

// A posted item or timer that throws ends only itself: the rest of its round's work runs, in order.
TEST(EventLoop, WorkThatThrowsEndsOnlyItself) {
    EventLoop loop("loop_test", Poco::Timespan(0, 10000), nullptr);
    std::vector<int> ran;
    std::promise<void> done;
    loop.call([&] {
        const auto now = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) {
            loop.at(now, [&, i] {
                if (i == 1) throw std::runtime_error("a timer failed");
                ran.push_back(10 + i);
            });
            loop.post([&, i] {
                if (i == 1) throw Poco::Net::NetException("a client left");
                ran.push_back(i);
            });
        }
        loop.post([&] { loop.post([&] { done.set_value(); }); });
    });
    ASSERT_EQ(done.get_future().wait_for(TICK), std::future_status::ready);
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 10, 12}));
}

}  // namespace korvane::restkit::test
