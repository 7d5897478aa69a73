#pragma once

#include <Poco/Net/SocketReactor.h>
#include <Poco/Thread.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace korvane::restkit {

// One event thread: Poco's SocketReactor, with work handed to it from other threads (post), work
// at a time (at), and a tick for deadlines, run at least every `tick` and after every round of
// events.
//
// Threads: post from any thread; everything else, and every handler, on the loop's own thread.
// Locks: mutex guards the posted work.
class EventLoop : public Poco::Net::SocketReactor {
public:
    using Work = std::function<void()>;

    EventLoop(const char* name, Poco::Timespan tick, Work onTick);
    // Stops the thread; posted work not yet run is dropped.
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void post(Work work);
    // On the loop's thread: work run at the first tick at or after `when` (steady clock).
    void at(std::chrono::steady_clock::time_point when, Work work);

protected:
    void onTimeout() override;
    void onIdle() override;
    void onBusy() override;

private:
    void runPosted();

    Work tick;
    Poco::Thread thread;
    std::mutex mutex;
    std::vector<Work> posted;
    std::multimap<std::chrono::steady_clock::time_point, Work> timers;  // the loop's thread only
};

}  // namespace korvane::restkit
