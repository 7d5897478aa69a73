#include "restkit/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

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

}  // namespace korvane::restkit::test
