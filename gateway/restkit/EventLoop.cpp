#include "restkit/EventLoop.h"

namespace korvane::restkit {

EventLoop::EventLoop(const char* name, Poco::Timespan every, Work onTick)
    : SocketReactor(every), tick(std::move(onTick)), thread(name) {
    thread.start(*this);
}

EventLoop::~EventLoop() {
    stop();
    wakeUp();
    thread.join();
}

void EventLoop::post(Work work) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(std::move(work));
    }
    wakeUp();
}

void EventLoop::at(std::chrono::steady_clock::time_point when, Work work) { timers.emplace(when, std::move(work)); }

void EventLoop::runPosted() {
    std::vector<Work> work;
    {
        std::lock_guard<std::mutex> lock(mutex);
        work.swap(posted);
    }
    for (auto& item : work) item();
    const auto now = std::chrono::steady_clock::now();
    while (!timers.empty() && timers.begin()->first <= now) {
        Work due = std::move(timers.begin()->second);
        timers.erase(timers.begin());
        due();
    }
    if (tick) tick();
}

void EventLoop::onTimeout() {
    runPosted();
    SocketReactor::onTimeout();
}

void EventLoop::onIdle() {
    runPosted();
    SocketReactor::onIdle();
}

void EventLoop::onBusy() {
    runPosted();
    SocketReactor::onBusy();
}

}  // namespace korvane::restkit
