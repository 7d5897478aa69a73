#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/TerminationState.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace std::chrono_literals;

// Runs alone in its binary: the termination it requests is for good.
TEST(TerminationState, SignalWakesEveryWaiterAndEndsTimedWaits) {
    auto& state = GetTerminationState();
    EXPECT_FALSE(state.isSet());
    EXPECT_FALSE(state.waitFor(50ms));
    ExecuteOutcome timedOut = ExecuteWithTimeout([] { return false; }, 150);
    EXPECT_EQ(timedOut, ExecuteOutcome::Timeout);

    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] { WaitForTermination(state); });
    std::thread deadline([&] { EXPECT_TRUE(state.waitFor(10s)); });
    std::thread poller([&] { EXPECT_EQ(ExecuteWithTimeout([] { return false; }, 10000), ExecuteOutcome::Terminated); });
    std::this_thread::sleep_for(100ms);  // the three are waiting, as a rule, when the signal comes
    std::raise(SIGTERM);
    waiter.join();
    deadline.join();
    poller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(state.isSet());
    std::raise(SIGINT);  // a second signal changes nothing
    WaitForTermination(state);
    EXPECT_TRUE(state.isSet());
}
