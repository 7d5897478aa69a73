/*
 * Runs a job repeatedly on one thread, steered by flags that the loop tests between runs while it
 * sleeps on a condition variable. A stop is final, since start does nothing once stopped is set.
 */
#include "measurement/PeriodicWorker.h"

#include "logging/Logger.h"

namespace korvane::measurement {

PeriodicWorker::PeriodicWorker(std::string workerName, std::chrono::milliseconds interval, std::function<void()> job)
    : name(std::move(workerName)), period(interval), work(std::move(job)) {}

PeriodicWorker::~PeriodicWorker() { stop(); }

void PeriodicWorker::start() {
    std::lock_guard lock(threadMutex);
    if (running || stopped) return;
    running = true;
    thread = std::thread([this] { loop(); });
}

void PeriodicWorker::wake() {
    {
        std::lock_guard lock(threadMutex);
        wakeRequested = true;
    }
    woken.notify_all();
}

void PeriodicWorker::stop() {
    {
        std::lock_guard lock(threadMutex);
        running = false;
        stopped = true;
    }
    woken.notify_all();
    // A stop called from inside the job skips the join, because a thread cannot join itself.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

void PeriodicWorker::loop() {
    std::unique_lock lock(threadMutex);
    while (running) {
        // Cleared before the run, not after it: a wake that arrives during the work stays set, so
        // the wait below returns at once.
        wakeRequested = false;
        lock.unlock();
        // A run that throws is logged; the worker goes on with the next one.
        try {
            work();
        } catch (const std::exception& e) {
            logging::logError() << name << " failed: " << e.what();
        } catch (...) {
            logging::logError() << name << " failed with an unknown exception";
        }
        lock.lock();
        woken.wait_for(lock, period, [this] { return !running || wakeRequested; });
    }
}

}  // namespace korvane::measurement
