#include <gtest/gtest.h>

#include "gateway/UpstreamSlots.h"

#include <chrono>
#include <future>
#include <list>
#include <optional>
#include <thread>
#include <vector>

using korvane::gateway::UpstreamSlots;

namespace {

// Each target takes its share (4 of 8), one with an exchange under way leaves 2 for targets with
// none, and whatever held a refusal is told.
TEST(UpstreamSlots, ATargetTakesItsShareAndLeavesTheReserveToTargetsWithNone) {
    UpstreamSlots slots(UpstreamSlots::Settings{8, 4, 2, 8, std::chrono::milliseconds(0)});
    std::list<UpstreamSlots::Slot> held;  // gives any of them back
    struct Step {
        const char* target;
        bool taken;
        bool targetFull;  // of a refusal
        int underWay;
    };
    const Step steps[] = {
        {"A", true, false, 0}, {"A", true, false, 0}, {"A", true, false, 0}, {"A", true, false, 0},
        {"A", false, true, 4},   // its share
        {"B", true, false, 0}, {"B", true, false, 0},
        {"B", false, false, 6},  // two left for targets with none
        {"C", true, false, 0}, {"D", true, false, 0},
        {"E", false, false, 8},  // none left
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.target) + " after " + std::to_string(held.size()));
        UpstreamSlots::Slot slot = slots.take(step.target);
        EXPECT_EQ(static_cast<bool>(slot), step.taken);
        if (slot) {
            held.push_back(std::move(slot));
            continue;
        }
        EXPECT_EQ(slot.targetFull(), step.targetFull);
        EXPECT_EQ(slot.underWay(), step.underWay);
    }
    held.erase(held.begin());  // one of A's comes back: A, with three under way, may not take it; E may
    const UpstreamSlots::Slot again = slots.take("A");
    EXPECT_FALSE(again);
    EXPECT_FALSE(again.targetFull());
    EXPECT_TRUE(slots.take("E"));
    held.clear();
    for (int i = 0; i < 4; ++i) held.push_back(slots.take("A"));
    for (const auto& slot : held) EXPECT_TRUE(slot);
}

// A request waits a little for its target's slot, and only a few of one target wait: another
// target's request still finds a place to wait.
TEST(UpstreamSlots, AFewRequestsOfATargetWaitForItsSlot) {
    UpstreamSlots slots(UpstreamSlots::Settings{2, 1, 0, 2, std::chrono::milliseconds(400)});
    std::optional<UpstreamSlots::Slot> a(slots.take("A"));
    UpstreamSlots::Slot b = slots.take("B");
    ASSERT_TRUE(*a && b);
    auto waiter = std::async(std::launch::async, [&] { return static_cast<bool>(slots.take("A")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto at = std::chrono::steady_clock::now();
    EXPECT_FALSE(slots.take("A"));  // A has its one waiting already
    EXPECT_LT(std::chrono::steady_clock::now() - at, std::chrono::milliseconds(100));
    auto other = std::async(std::launch::async, [&] { return static_cast<bool>(slots.take("B")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    a.reset();
    EXPECT_TRUE(waiter.get());
    EXPECT_FALSE(other.get());  // waited its time beside A's waiter; B's one slot stayed taken
}

}  // namespace
