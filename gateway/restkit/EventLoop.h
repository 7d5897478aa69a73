#pragma once

#include <Poco/Thread.h>
#include <Poco/Timespan.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace korvane::restkit {

// One event thread on an epoll set of its own: descriptors watched for readiness (watch), work
// handed to it from other threads (post), work at a time (at), and a tick for deadlines, run
// about every `tick` (after the round of events at or past it) while a descriptor is watched or
// a timer set; a loop with neither sleeps until work is posted. Work posted from another thread
// wakes the loop through an eventfd; the loop's own runs after its round of events. Each handler,
// posted item, timer and tick runs on its own: what one throws is logged (summarised when it
// repeats) and the others run.
//
// Threads: post from any thread; everything else, and every handler, on the loop's own thread.
// Locks: mutex guards the posted work. Owns its epoll set and eventfd, not the descriptors.
// Runs one piece of a loop's work (a handler, a posted item, a timer, a completion): what it
// throws is logged by workFailed, summarised when it repeats, and ends only that piece.
void workFailed(const std::exception& failure);
template <class Work>
void runAlone(Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        workFailed(e);
    }
}

class EventLoop {
public:
    using Work = std::function<void()>;
    struct Ready {
        bool readable = false;
        bool writable = false;
        bool failed = false;  // an error or hang-up on the descriptor
    };
    using Handler = std::function<void(const Ready&)>;

    EventLoop(const char* name, Poco::Timespan tick, Work onTick);
    // Stops the thread; posted work not yet run is dropped.
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void post(Work work);
    // From another thread: posts the work and waits until it has run.
    void call(Work work);
    using Timers = std::multimap<std::chrono::steady_clock::time_point, Work>;
    // On the loop's thread: work run at the first round at or after `when` (steady clock); the
    // timer stays valid until it runs or is cancelled.
    Timers::iterator at(std::chrono::steady_clock::time_point when, Work work);
    // On the loop's thread: a timer that has not run yet does not.
    void cancel(Timers::iterator timer) { timers.erase(timer); }
    // On the loop's thread: `handler` is told of fd's readiness to read (and to write, when
    // asked) until unwatch; watching it again replaces both. A report for a descriptor watched
    // anew since it was made is not given. Watched `once`, the descriptor is told of one report
    // and then left in the set unarmed until rearm: a descriptor that moves between waits and
    // work costs one system call a wait.
    void watch(int fd, bool writable, Handler handler, bool once = false);
    // On the loop's thread: arms a descriptor watched once for its next report, with its handler.
    void rearm(int fd, bool writable);
    // Whether fd is in this loop's set (armed or not).
    bool watching(int fd) const { return watched.count(fd) != 0; }
    void unwatch(int fd);

private:
    struct Watched {
        std::uint32_t generation;
        std::shared_ptr<Handler> handler;
        bool once;
    };
    bool control(int fd, bool add, bool writable, const Watched& entry);
    void run();
    void runDue();
    void wake();

    Work tick;
    Poco::Timespan every;
    int epollFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::vector<Work> posted;
    // The loop's thread only.
    Timers timers;
    std::chrono::steady_clock::time_point nextTick;
    bool selfPosted = false;  // work posted on the loop's thread since the last run of posted work
    std::unordered_map<int, Watched> watched;
    std::uint32_t generations = 0;
    Poco::Thread thread;
};

}  // namespace korvane::restkit
