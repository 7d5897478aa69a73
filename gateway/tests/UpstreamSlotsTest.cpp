#include <gtest/gtest.h>

#include "gateway/UpstreamSlots.h"

#include <chrono>
#include <future>
#include <list>
#include <optional>
#include <thread>
#include <vector>

using korvane::gateway::UpstreamSlots;
using namespace std::chrono_literals;

namespace {

UpstreamSlots::Clock::time_point in(std::chrono::milliseconds wait) { return UpstreamSlots::Clock::now() + wait; }

// Lets the waiters started before it queue up.
void settle() { std::this_thread::sleep_for(200ms); }

// A target alone takes every slot but the reserve; a target with none takes from the reserve,
// one with some does not; whatever held a refusal is told.
TEST(UpstreamSlots, ATargetAloneTakesAllButTheReserveWhichGoesToTargetsWithNone) {
    UpstreamSlots slots(UpstreamSlots::Settings{10, 2, 8});
    std::list<UpstreamSlots::Slot> held;  // gives any of them back
    struct Step {
        const char* target;
        bool taken;
        bool targetFull;  // of a refusal
        int underWay;
    };
    std::vector<Step> steps(8, {"A", true, false, 0});  // one target alone with 8 takers gets 8
    steps.insert(steps.end(), {
                                  {"A", false, true, 8},    // the rest is the reserve
                                  {"B", true, false, 0},    // a target with none takes from it
                                  {"B", false, true, 1},    // a target with one does not
                                  {"C", true, false, 0},
                                  {"D", false, false, 10},  // none left
                              });
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.target) + " after " + std::to_string(held.size()));
        UpstreamSlots::Slot slot = slots.take(step.target, in(0ms));
        EXPECT_EQ(static_cast<bool>(slot), step.taken);
        if (slot) {
            held.push_back(std::move(slot));
            continue;
        }
        EXPECT_EQ(slot.targetFull(), step.targetFull);
        EXPECT_EQ(slot.underWay(), step.underWay);
    }
    held.erase(held.begin());  // one of A's comes back: A, with seven under way, may not take it; D may
    EXPECT_FALSE(slots.take("A", in(0ms)));
    EXPECT_TRUE(slots.take("D", in(0ms)));
    held.clear();
    for (int i = 0; i < 8; ++i) held.push_back(slots.take("B", in(0ms)));
    for (const auto& slot : held) EXPECT_TRUE(slot);
}

// A slot given back goes to the waiting target with the fewest under way, whichever waited
// longer; a wait ends at the caller's deadline.
TEST(UpstreamSlots, TwoTargetsShareWhileTheyWaitAndAWaitEndsAtItsDeadline) {
    UpstreamSlots slots(UpstreamSlots::Settings{4, 0, 8});
    std::list<UpstreamSlots::Slot> a;
    for (int i = 0; i < 3; ++i) a.push_back(slots.take("A", in(0ms)));
    UpstreamSlots::Slot b = slots.take("B", in(0ms));
    ASSERT_TRUE(b);
    for (const auto& slot : a) ASSERT_TRUE(slot);
    auto waitingA = std::async(std::launch::async, [&] { return slots.take("A", in(10s)); });
    settle();
    auto waitingB = std::async(std::launch::async, [&] { return slots.take("B", in(10s)); });
    settle();
    a.pop_front();  // A has two under way, B one: B's waiter has it
    UpstreamSlots::Slot givenB = waitingB.get();
    EXPECT_TRUE(givenB);
    EXPECT_EQ(waitingA.wait_for(100ms), std::future_status::timeout);
    a.pop_front();  // A one, B two: A's
    const UpstreamSlots::Slot givenA = waitingA.get();
    EXPECT_TRUE(givenA);

    const auto at = UpstreamSlots::Clock::now();
    const UpstreamSlots::Slot late = slots.take("C", in(300ms));  // all four taken meanwhile
    EXPECT_FALSE(late);
    EXPECT_GE(UpstreamSlots::Clock::now() - at, 300ms);
    EXPECT_FALSE(late.targetFull());
    EXPECT_EQ(late.underWay(), 4);
}

// A target whose answers are held keeps the others going: they take the reserve at once, and
// when the waiting places are all taken by its requests one of another target takes the place of
// its latest waiter, which is refused at once.
TEST(UpstreamSlots, AHeldTargetLeavesSlotsAndWaitingPlacesToOthers) {
    UpstreamSlots slots(UpstreamSlots::Settings{2, 1, 2});
    std::optional<UpstreamSlots::Slot> hung(slots.take("A", in(0ms)));
    ASSERT_TRUE(*hung);
    auto first = std::async(std::launch::async, [&] { return slots.take("A", in(10s)); });
    settle();
    auto second = std::async(std::launch::async, [&] { return slots.take("A", in(10s)); });
    settle();
    std::optional<UpstreamSlots::Slot> b(slots.take("B", in(0ms)));
    EXPECT_TRUE(*b);
    const auto at = UpstreamSlots::Clock::now();
    auto c = std::async(std::launch::async, [&] { return slots.take("C", in(10s)); });
    const UpstreamSlots::Slot displaced = second.get();
    EXPECT_LT(UpstreamSlots::Clock::now() - at, 5s);
    EXPECT_FALSE(displaced);
    EXPECT_EQ(displaced.refusal(), UpstreamSlots::Refusal::Displaced);
    EXPECT_TRUE(displaced.targetFull());
    EXPECT_EQ(displaced.underWay(), 1);
    settle();
    b.reset();  // C has none under way, A one: C's
    const UpstreamSlots::Slot givenC = c.get();
    EXPECT_TRUE(givenC);
    EXPECT_EQ(first.wait_for(100ms), std::future_status::timeout);  // A keeps the reserve free
    hung.reset();
    EXPECT_TRUE(first.get());
}

// Many readers of the default settings, each taking a slot, holding it for a moment and giving it
// back, beside readers of a target whose exchanges never end: a healthy target's readers are all
// served within their time-out, alone or sharing; a hung target's waiters are refused at their
// deadline (its share taken and no wait outlasting the bound) while the others go on at once.
TEST(UpstreamSlots, ReadersOfHealthyTargetsAreAllServedBesideAHungOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> healthy;  // target, readers
        int hungWaiters;                                    // readers of a target holding its share
    };
    const std::vector<Case> cases = {
        {"one target alone", {{"A", 128}}, 0},
        {"two targets share", {{"A", 64}, {"B", 64}}, 0},
        {"the most connections served", {{"A", 200}, {"B", 56}}, 0},
        {"a hung target beside", {{"B", 16}, {"L", 16}}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpstreamSlots slots;
        const auto limits = slots.limits();
        std::list<UpstreamSlots::Slot> hung;
        std::vector<std::future<UpstreamSlots::Slot>> hungWaiters;
        if (c.hungWaiters > 0) {
            for (int i = 0; i < limits.exchanges - limits.reserve; ++i) hung.push_back(slots.take("H", in(0ms)));
            for (const auto& slot : hung) ASSERT_TRUE(slot);
            for (int i = 0; i < c.hungWaiters; ++i)
                hungWaiters.push_back(std::async(std::launch::async, [&] { return slots.take("H", in(1500ms)); }));
            settle();
        }
        std::vector<std::future<std::pair<bool, std::chrono::steady_clock::duration>>> readers;
        for (const auto& [target, count] : c.healthy)
            for (int r = 0; r < count; ++r)
                readers.push_back(std::async(std::launch::async, [&slots, name = target] {
                    const auto at = UpstreamSlots::Clock::now();
                    bool served = true;
                    for (int read = 0; read < 5; ++read) {
                        const UpstreamSlots::Slot slot = slots.take(name, in(5000ms));
                        served = served && slot;
                        std::this_thread::sleep_for(2ms);  // the exchange
                    }
                    return std::make_pair(served, UpstreamSlots::Clock::now() - at);
                }));
        for (auto& reader : readers) {
            const auto [served, took] = reader.get();
            EXPECT_TRUE(served);
            if (c.hungWaiters > 0) EXPECT_LT(took, 1000ms);  // not behind the hung target's waiters
        }
        for (auto& waiter : hungWaiters) {
            const UpstreamSlots::Slot refused = waiter.get();
            EXPECT_FALSE(refused);
            EXPECT_EQ(refused.refusal(), UpstreamSlots::Refusal::TimedOut);
            EXPECT_EQ(refused.underWay(), limits.exchanges - limits.reserve);
        }
    }
}

// What an event loop's request was called with; the call also takes a slot of another target,
// which it could not while the slots' lock were held.
struct LoopRequest {
    UpstreamSlots& slots;
    std::optional<UpstreamSlots::Slot> slot{};
    std::optional<UpstreamSlots::Slot> other{};
    std::thread::id calledOn{};
    UpstreamSlots::Given call() {
        return [this](UpstreamSlots::Slot given) {
            calledOn = std::this_thread::get_id();
            other.emplace(slots.take("other", in(0ms)));
            slot.emplace(std::move(given));
        };
    }
};

// Targets that never answer, their readers each taking a slot per round and giving its exchange
// up, the slot kept as the upstream is still serving it: each stalls once it holds `givenUp`
// given-up exchanges (its readers refused at once, whatever their deadline), so that every other
// target and the list still take their slots at once, however many targets stall.
TEST(UpstreamSlots, TargetsThatNeverAnswerStallAndLeaveTheOthersTheirTurn) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> silent;  // target, readers at once
        int heldAtMost;                                   // by all of them, once stalled
    };
    const UpstreamSlots::Settings limits;
    const std::vector<Case> cases = {
        {"one with many readers", {{"S", 16}}, 16},
        {"three with one each beside one with many", {{"S", 16}, {"T1", 1}, {"T2", 1}, {"T3", 1}}, 16 + 3 * limits.givenUp},
        {"given-up reads piling up", {{"T1", 1}}, limits.givenUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpstreamSlots slots;
        std::list<UpstreamSlots::Slot> givenUp;  // the upstream never answers them
        for (int round = 0; round < 30; ++round)
            for (const auto& [target, readers] : c.silent) {
                std::list<UpstreamSlots::Slot> taken;
                for (int r = 0; r < readers; ++r) {
                    const auto at = UpstreamSlots::Clock::now();
                    UpstreamSlots::Slot slot = slots.take(target, in(10s));
                    if (slot) {
                        taken.push_back(std::move(slot));
                        continue;
                    }
                    EXPECT_EQ(slot.refusal(), UpstreamSlots::Refusal::Stalled);
                    EXPECT_LT(UpstreamSlots::Clock::now() - at, 1s);
                }
                for (auto& slot : taken) slot.giveUp();
                givenUp.splice(givenUp.end(), taken);
            }
        EXPECT_EQ(static_cast<int>(givenUp.size()), c.heldAtMost);
        std::list<UpstreamSlots::Slot> healthy;
        for (int r = 0; r < 64; ++r) healthy.push_back(slots.take("A", in(0ms)));
        healthy.push_back(slots.take("/api/v1/sensors", in(0ms)));
        for (const auto& slot : healthy) EXPECT_TRUE(slot);
        // The given-up exchanges answered at last: their targets take slots again.
        givenUp.clear();
        for (const auto& [target, readers] : c.silent) EXPECT_TRUE(slots.take(target, in(0ms)));
    }
}

// A target's waiters are refused at once when it stalls; the reserve goes to no stalled target.
TEST(UpstreamSlots, AStalledTargetsWaitersAreRefusedAtOnce) {
    UpstreamSlots slots(UpstreamSlots::Settings{4, 1, 8, 2});
    std::list<UpstreamSlots::Slot> held;
    for (int i = 0; i < 3; ++i) held.push_back(slots.take("S", in(0ms)));
    for (const auto& slot : held) ASSERT_TRUE(slot);
    auto waiter = std::async(std::launch::async, [&] { return slots.take("S", in(10s)); });
    LoopRequest onLoop{slots};
    settle();
    for (auto& slot : held) slot.giveUp();
    const auto at = UpstreamSlots::Clock::now();
    const UpstreamSlots::Slot refused = waiter.get();
    EXPECT_LT(UpstreamSlots::Clock::now() - at, 5s);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refusal(), UpstreamSlots::Refusal::Stalled);
    EXPECT_TRUE(slots.take("B", in(0ms)));  // the reserve is another target's
    EXPECT_EQ(slots.takeLater("S", onLoop.call()), 0u);
    ASSERT_TRUE(onLoop.slot);
    EXPECT_EQ(onLoop.slot->refusal(), UpstreamSlots::Refusal::Stalled);
    held.clear();
    EXPECT_TRUE(slots.take("S", in(0ms)));
}

// A loop's request is given a free slot at once, and otherwise the slot given back first, by a
// call on the thread that gives it back, after the lock; blocking waiters and loops' requests
// share the slots in one order.
TEST(UpstreamSlots, ALoopsRequestIsGivenItsSlotByACall) {
    UpstreamSlots slots(UpstreamSlots::Settings{3, 0, 8});
    LoopRequest atOnce{slots};
    EXPECT_EQ(slots.takeLater("A", atOnce.call()), 0u);
    ASSERT_TRUE(atOnce.slot && *atOnce.slot);
    ASSERT_TRUE(atOnce.other && *atOnce.other);
    std::optional<UpstreamSlots::Slot> other(slots.take("B", in(0ms)));
    ASSERT_TRUE(*other);  // A, "other" and B: all three taken

    LoopRequest later{slots};
    const std::uint64_t ticket = slots.takeLater("A", later.call());
    EXPECT_NE(ticket, 0u);
    auto blocked = std::async(std::launch::async, [&] { return slots.take("A", in(10s)); });
    settle();
    EXPECT_FALSE(later.slot);
    std::thread giver([&] { other.reset(); });  // B's comes back: the loop's request waited longer
    const auto giverId = giver.get_id();
    giver.join();
    ASSERT_TRUE(later.slot);
    EXPECT_TRUE(*later.slot);
    EXPECT_EQ(later.calledOn, giverId);
    EXPECT_FALSE(*later.other);  // none free, but no deadlock either
    EXPECT_FALSE(slots.withdraw("A", ticket));  // given already
    EXPECT_EQ(blocked.wait_for(100ms), std::future_status::timeout);
    atOnce.slot.reset();
    EXPECT_TRUE(blocked.get());
}

// A loop's request waits until its loop withdraws it at its deadline, or until its place goes to
// a request of a target with fewer waiting; either way it is called once, with its refusal.
TEST(UpstreamSlots, ALoopsRequestIsRefusedByACallWhenWithdrawnOrDisplaced) {
    UpstreamSlots slots(UpstreamSlots::Settings{1, 0, 2});
    std::optional<UpstreamSlots::Slot> hung(slots.take("A", in(0ms)));
    ASSERT_TRUE(*hung);
    LoopRequest timedOut{slots}, first{slots}, displaced{slots}, b{slots};
    const std::uint64_t ticket = slots.takeLater("A", timedOut.call());
    ASSERT_NE(ticket, 0u);
    EXPECT_TRUE(slots.withdraw("A", ticket));
    ASSERT_TRUE(timedOut.slot);
    EXPECT_FALSE(*timedOut.slot);
    EXPECT_EQ(timedOut.slot->refusal(), UpstreamSlots::Refusal::TimedOut);
    EXPECT_TRUE(timedOut.slot->targetFull());
    EXPECT_EQ(timedOut.slot->underWay(), 1);
    EXPECT_FALSE(slots.withdraw("A", ticket));

    EXPECT_NE(slots.takeLater("A", first.call()), 0u);
    EXPECT_NE(slots.takeLater("A", displaced.call()), 0u);
    EXPECT_NE(slots.takeLater("B", b.call()), 0u);  // both places were A's: its latest gives way
    ASSERT_TRUE(displaced.slot);
    EXPECT_EQ(displaced.slot->refusal(), UpstreamSlots::Refusal::Displaced);
    EXPECT_FALSE(first.slot);
    EXPECT_FALSE(b.slot);
    hung.reset();  // A and B have none under way: A's waited longer
    ASSERT_TRUE(first.slot);
    EXPECT_TRUE(*first.slot);
    EXPECT_FALSE(b.slot);
    first.slot.reset();
    ASSERT_TRUE(b.slot);
    EXPECT_TRUE(*b.slot);
}

}  // namespace
