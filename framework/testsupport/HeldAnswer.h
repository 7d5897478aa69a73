#pragma once

// A fake service's switch that keeps its answers waiting until the test releases them. It guards
// its state with the fake's own mutex, so that a call records its request and waits under the one
// lock, and the fake's other calls go on while it waits.
#include <condition_variable>
#include <mutex>

namespace korvane::testsupport {

// Threads: the fake's handler threads wait; the test holds and releases. It only points to the
// fake's mutex, which guards its state too.
class HeldAnswer {
public:
    explicit HeldAnswer(std::mutex& guard) : mutex(guard) {}

    void hold() {
        std::lock_guard<std::mutex> lock(mutex);
        held = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    // The calls waiting now.
    int waiting() {
        std::lock_guard<std::mutex> lock(mutex);
        return waitingCalls;
    }

    // Returns once not held; `lock` holds the fake's mutex and is let go while waiting.
    void waitWhileHeld(std::unique_lock<std::mutex>& lock) {
        ++waitingCalls;
        released.wait(lock, [this] { return !held; });
        --waitingCalls;
    }

private:
    std::mutex& mutex;
    std::condition_variable released;
    bool held = false;
    int waitingCalls = 0;
};

}  // namespace korvane::testsupport
