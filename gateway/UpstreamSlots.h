#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace korvane::gateway {

// Bounds the exchanges under way with one upstream, so that an upstream that holds its answers
// holds only the workers given to it and every other route keeps its own. A request takes a
// slot for its exchange, in the share of its target (a sensor, a list): one target takes at
// most perTarget slots, and a target with one under way leaves reserve slots free for the
// targets with none, so that a target that holds its answers costs its own callers only. When
// its target or the upstream has no slot free a request may wait a little for one, but only a
// few requests wait at the same time (at most perTarget of one target): the rest are refused
// at once, so that no other route's worker waits on the upstream's behalf.
//
// Threads: the gateway's request workers. Locks: mutex guards the counts; freed wakes the waiters.
class UpstreamSlots {
public:
    struct Settings {
        int exchanges = 8;                       // exchanges under way at the same time, in all
        int perTarget = 4;                       // of them for one target
        int reserve = 2;                         // left free by a target with one under way
        int waiters = 8;                         // requests waiting for a slot at the same time
        std::chrono::milliseconds maxWait{500};  // how long one of them waits
    };

private:
    struct Target {
        int taken = 0;
        int waiting = 0;
    };
    using Targets = std::map<std::string, Target>;

public:
    // Gives its slot back when it goes. An empty one tells the bound that held.
    class Slot {
    public:
        Slot(Slot&& other) noexcept
            : owner(other.owner), target(other.target), ofTarget(other.ofTarget), busy(other.busy) {
            other.owner = nullptr;
        }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;
        ~Slot();
        explicit operator bool() const { return owner != nullptr; }

        // Of a refused request: whether its target's share held (else the upstream's), and
        // how many exchanges of that share were under way.
        bool targetFull() const { return ofTarget; }
        int underWay() const { return busy; }

    private:
        friend class UpstreamSlots;
        Slot(UpstreamSlots* owner, Targets::iterator target) : owner(owner), target(target) {}
        Slot(bool targetFull, int underWay) : ofTarget(targetFull), busy(underWay) {}

        UpstreamSlots* owner = nullptr;
        Targets::iterator target{};
        bool ofTarget = false;
        int busy = 0;
    };

    UpstreamSlots();
    explicit UpstreamSlots(Settings settings);

    // A taken slot for target, or an empty one when none came free in time.
    Slot take(const std::string& target);
    const Settings& limits() const { return settings; }

private:
    bool mayTake(const Target& target) const;
    Slot refuse(Targets::iterator target);
    void give(Targets::iterator target);
    void forgetIdle(Targets::iterator target);

    const Settings settings;
    std::mutex mutex;
    std::condition_variable freed;
    Targets targets;  // those with an exchange under way or a request waiting
    int taken = 0;
    int waiting = 0;
};

}  // namespace korvane::gateway
