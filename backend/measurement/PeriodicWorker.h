#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::measurement {

// One piece of work run again and again on a thread of its own: at once after the start, then a
// period after the end of each run, or at once when woken (a wake during a run starts the next run
// right after it). A run that waits on the sensor manager holds up nothing but this worker.
//
// Threads: start, wake and stop from any thread; the work on the worker's own thread. Ownership:
// the thread and the work are owned. Locks: threadMutex guards the flags only, never held during a run.
class PeriodicWorker {
public:
    PeriodicWorker(std::string name, std::chrono::milliseconds period, std::function<void()> work);
    ~PeriodicWorker();
    PeriodicWorker(const PeriodicWorker&) = delete;
    PeriodicWorker& operator=(const PeriodicWorker&) = delete;

    void start();
    void wake();
    // Returns once the running work has ended; the worker is not started again.
    void stop();

private:
    void loop();

    const std::string name;
    const std::chrono::milliseconds period;
    const std::function<void()> work;
    std::mutex threadMutex;
    std::condition_variable woken;
    bool running = false;
    bool stopped = false;
    bool wakeRequested = false;
    std::thread thread;
};

}  // namespace korvane::measurement
