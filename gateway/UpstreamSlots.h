#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace korvane::gateway {

// Bounds the exchanges under way with one upstream, so that an upstream that holds its answers
// holds only the workers given to it and every other route keeps its own. A request takes a
// slot for its exchange; when every slot is taken it may wait a little for one, but only a few
// requests wait at the same time: the rest are refused at once, so that no other route's worker
// waits on the upstream's behalf.
//
// Threads: the gateway's request workers. Locks: mutex guards the counts; freed wakes a waiter.
class UpstreamSlots {
public:
    struct Settings {
        int exchanges = 8;                         // exchanges under way at the same time
        int waiters = 4;                        // requests waiting for a slot at the same time
        std::chrono::milliseconds maxWait{500};  // how long one of them waits
    };

    // Gives its slot back when it goes.
    class Slot {
    public:
        explicit Slot(UpstreamSlots* owner) : owner(owner) {}
        Slot(Slot&& other) noexcept : owner(other.owner) { other.owner = nullptr; }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;
        ~Slot();
        explicit operator bool() const { return owner != nullptr; }

    private:
        UpstreamSlots* owner;
    };

    UpstreamSlots();
    explicit UpstreamSlots(Settings settings);

    // A taken slot, or an empty one when none came free in time.
    Slot take();
    const Settings& limits() const { return settings; }

private:
    void give();

    const Settings settings;
    std::mutex mutex;
    std::condition_variable freed;
    int taken = 0;
    int waiting = 0;
};

}  // namespace korvane::gateway
