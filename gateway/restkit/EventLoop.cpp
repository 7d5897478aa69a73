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

void EventLoop::runPosted() {
    std::vector<Work> work;
    {
        std::lock_guard<std::mutex> lock(mutex);
        work.swap(posted);
    }
    for (auto& item : work) item();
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
