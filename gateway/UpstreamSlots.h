#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::gateway {

// Bounds the exchanges under way with one upstream, so that an upstream that holds its answers
// holds only the workers given to it and every other route keeps its own. A request takes a
// slot for its exchange, counted to its target (a sensor, a list). A target takes free slots
// while it is alone, but one with an exchange under way leaves `reserve` slots to targets with
// none, so that a target whose answers are held never holds the last slots. When no slot is
// free for it a request waits, at most until its deadline; a slot given back goes to the
// waiting target with the fewest under way (the longest waiting of them first). Waiting places
// are bounded (each holds a worker; there are enough for the connections a busy instrument
// serves): when all are taken, a request of a target with fewer waiting takes the place of the
// latest waiter of the target with the most, which is refused; otherwise it is refused at once,
// so that no other route's worker waits on the upstream's behalf. A request that gives up its
// exchange before any answer came keeps its slot until the upstream answers or closes it
// (restkit's AbandonedExchanges), so that the slots bound what the upstream has under way; such
// a given-up slot counts to its own target, and a target holding `givenUp` of them is stalled:
// it takes no new slot (its requests, waiting or new, are refused at once) until one ends, and
// never the reserve, so that a target that does not answer holds no slot the others need.
//
// A request served by an event loop waits without a thread: it is given its slot, or told its
// refusal, by a call (takeLater), and its loop ends its wait at the deadline (withdraw).
//
// Threads: the gateway's request workers and event loops. Locks: mutex guards the counts, the
// targets and the waiters; each waiter is woken by its own condition when it is given a slot or
// its place, a given slot's after the lock is let go (so the woken worker does not wait on it at
// once); a loop's call is made after the lock is let go too.
class UpstreamSlots {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        // Exchanges under way at the same time, in all, and so the connections the event loops
        // keep open: three quarters of the sensor manager's 128 connection threads, a quarter
        // left to its other clients.
        int exchanges = 96;
        int reserve = 2;     // left free by a target with one under way, for targets with none
        int waiters = 256;   // requests waiting for a slot at the same time, in all
        int givenUp = 4;     // given-up exchanges outstanding that stall their target
    };

    // Why a request got no slot.
    enum class Refusal {
        None,        // it has one
        TimedOut,    // none came to it before its deadline
        Displaced,   // its place went to a request of a target with fewer waiting
        NoPlace,     // every waiting place was taken, by its own target's requests the most
        Stalled,     // its target holds `givenUp` exchanges the upstream has not answered
    };

    class Slot;
    // Takes a loop's request's slot, or its refusal.
    using Given = std::function<void(Slot)>;

private:
    struct Target;
    using Targets = std::map<std::string, Target>;
    // One waiting request; shared with whoever wakes it, which may do so after it has gone.
    struct Waiter {
        enum class State { Waiting, Given, Refused };
        std::condition_variable woken;
        State state = State::Waiting;
        Refusal why = Refusal::None;  // of a refused one
        std::uint64_t ticket = 0;  // the order of arrival
        Given given;               // a loop's request: called instead of woken
        Targets::iterator target{};
    };
    struct Target {
        int taken = 0;
        int givenUp = 0;  // of those taken, exchanges given up before their answer
        std::deque<std::shared_ptr<Waiter>> queue;  // oldest first
        int present = 0;            // waiters that have not yet woken: the entry stays for them
    };
    using Woken = std::vector<std::shared_ptr<Waiter>>;  // given a slot, to be woken after the lock
    // Loops' requests with their slot or refusal, to be called after the lock.
    using Calls = std::vector<std::pair<Given, Slot>>;

public:
    // Gives its slot back when it goes. An empty one tells what held.
    class Slot {
    public:
        Slot(Slot&& other) noexcept
            : owner(other.owner), target(other.target), abandoned(other.abandoned), ofTarget(other.ofTarget),
              busy(other.busy), why(other.why), waited(other.waited) {
            other.owner = nullptr;
        }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;
        ~Slot();
        explicit operator bool() const { return owner != nullptr; }
        // Its exchange was given up before any answer came, and the slot stays held until the
        // upstream answers or closes it: counted to its target's given-up ones until it goes.
        // Threads: the one that holds the slot.
        void giveUp();

        // Of a refused request: why, whether its target had exchanges under way (else none, and
        // the upstream's slots held), how many of those were under way, and how many requests
        // were waiting in all.
        Refusal refusal() const { return why; }
        bool targetFull() const { return ofTarget; }
        int underWay() const { return busy; }
        int waiting() const { return waited; }

    private:
        friend class UpstreamSlots;
        Slot(UpstreamSlots* owner, Targets::iterator target) : owner(owner), target(target) {}
        Slot(Refusal why, bool targetFull, int underWay, int waiting)
            : ofTarget(targetFull), busy(underWay), why(why), waited(waiting) {}

        UpstreamSlots* owner = nullptr;
        Targets::iterator target{};
        bool abandoned = false;
        bool ofTarget = false;
        int busy = 0;
        Refusal why = Refusal::None;
        int waited = 0;
    };

    UpstreamSlots();
    explicit UpstreamSlots(Settings settings);

    // A taken slot for target, or an empty one when none came to it before the deadline.
    Slot take(const std::string& target, Clock::time_point deadline);
    // As take, without waiting: `given` is called once, with the slot or the refusal; here when a
    // slot is free or no place to wait is, else later on the thread that gives a slot back or
    // takes the waiting place, or in withdraw. Returns the request's ticket while it waits, else 0.
    // Every request still waiting is withdrawn before the slots go.
    std::uint64_t takeLater(const std::string& target, Given given);
    // Ends the wait of a loop's request at its deadline: `given` is called here with the refusal
    // (Refusal::TimedOut). False when the request was given its slot or displaced already.
    bool withdraw(const std::string& target, std::uint64_t ticket);
    const Settings& limits() const { return settings; }

private:
    bool mayTake(const Target& target) const;
    bool takeFree(Targets::iterator target);
    bool placeToWait(Targets::iterator target, Calls& calls);
    Slot refuse(Targets::iterator target, Refusal why);
    void give(Targets::iterator target, bool abandoned);
    void giveUp(Targets::iterator target);
    void refuseWaiters(Targets::iterator target, Refusal why, Woken& woken, Calls& calls);
    void handOut(Woken& woken, Calls& calls);
    void forgetIdle(Targets::iterator target);
    // Makes the calls, outside the lock.
    static void run(Calls& calls);

    const Settings settings;
    std::mutex mutex;
    Targets targets;  // those with an exchange under way or a request waiting
    int taken = 0;
    int waiting = 0;
    std::uint64_t arrivals = 0;
};

}  // namespace korvane::gateway
