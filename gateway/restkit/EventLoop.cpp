/*
 * Each round of run waits on epoll, hands the reports to their handlers and then lets runDue run
 * posted work, due timers and the tick, in that order. The posted work alone is shared between
 * threads under the mutex; the timers and the watched descriptors have no lock, so they must be
 * touched on the loop's thread. Every watch entry carries a generation that epoll hands back with
 * a report, which lets run drop reports meant for an earlier user of the same descriptor number.
 */
#include "restkit/EventLoop.h"

#include "logging/Logger.h"
#include "restkit/RepeatedWarnings.h"

#include <Poco/Exception.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <future>

namespace korvane::restkit {

namespace {

// Generation kept for the eventfd; watch takes its numbers modulo this value, so no watched
// descriptor gets it.
constexpr std::uint32_t WAKE = 0xffffffffu;

// Packs the generation into the high half and the descriptor into the low one: descriptor 5 of
// generation 2 gives 0x0000000200000005. run splits it again.
std::uint64_t key(int fd, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint32_t>(fd);
}

}  // namespace

EventLoop::EventLoop(const char* name, Poco::Timespan tickEvery, Work onTick)
    : tick(std::move(onTick)), every(tickEvery), thread(name) {
    epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = key(wakeFd, WAKE);
    // The destructor does not run when a constructor throws, so whatever was opened is closed
    // here.
    if (epollFd < 0 || wakeFd < 0 || ::epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) != 0) {
        if (epollFd >= 0) ::close(epollFd);
        if (wakeFd >= 0) ::close(wakeFd);
        throw Poco::IOException("event loop: no event descriptors");
    }
    thread.startFunc([this] { run(); });
}

EventLoop::~EventLoop() {
    // Set before the wake, so the woken loop sees it. The round under way still finishes, runDue
    // included, and the descriptors are closed only after the join.
    stopping = true;
    wake();
    thread.join();
    ::close(epollFd);
    ::close(wakeFd);
}

void EventLoop::post(Work work) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(std::move(work));
    }
    // The loop's own work runs at the end of this round, or the next one's wait does not sleep.
    if (Poco::Thread::current() == &thread) {
        selfPosted = true;
        return;
    }
    wake();
}

void EventLoop::call(Work work) {
    std::promise<void> done;
    // The lambda refers to this stack frame, which the wait below keeps alive. Called on the
    // loop's own thread, it would wait for work that only this thread can run.
    post([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

void EventLoop::wake() {
    // The eventfd adds up its writes until read, so several wakes before a round cost one event. A
    // write refused because the counter is full loses nothing: the descriptor is readable already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
}

EventLoop::Timers::iterator EventLoop::at(std::chrono::steady_clock::time_point when, Work work) {
    return timers.emplace(when, std::move(work));
}

void EventLoop::watch(int fd, bool writable, Handler handler, bool once) {
    auto found = watched.find(fd);
    // A descriptor closed while in the set left it: its number may name a new one now.
    if (found != watched.end() && !control(fd, false, writable, {found->second.generation, {}, once})) {
        watched.erase(found);
        found = watched.end();
    }
    if (found != watched.end()) {
        // A new object instead of an assignment into the old one, which run may be calling at this
        // moment.
        found->second.handler = std::make_shared<Handler>(std::move(handler));
        found->second.once = once;
        return;
    }
    // The remainder keeps the generation within 0 to 0xfffffffe; a counter of 0xffffffff gives 0.
    Watched entry{++generations % WAKE, std::make_shared<Handler>(std::move(handler)), once};
    if (!control(fd, true, writable, entry))
        throw Poco::IOException(std::string("event loop: cannot watch a descriptor: ") + std::strerror(errno));
    watched.emplace(fd, std::move(entry));
}

void EventLoop::rearm(int fd, bool writable) {
    const auto found = watched.find(fd);
    if (found == watched.end() || !control(fd, false, writable, found->second))
        throw Poco::IOException(std::string("event loop: cannot rearm a descriptor: ") + std::strerror(errno));
}

bool EventLoop::control(int fd, bool add, bool writable, const Watched& entry) {
    epoll_event event{};
    // EPOLLRDHUP reports a peer that has shut down its sending side, which run passes on as
    // readable.
    event.events = EPOLLIN | EPOLLRDHUP | (writable ? EPOLLOUT : 0u) | (entry.once ? EPOLLONESHOT : 0u);
    event.data.u64 = key(fd, entry.generation);
    return ::epoll_ctl(epollFd, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event) == 0;
}

void EventLoop::unwatch(int fd) {
    if (watched.erase(fd) == 0) return;
    ::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
}

void workFailed(const std::exception& failure) {
    // For a Poco exception what() gives just the class name; displayText adds the message.
    const auto* poco = dynamic_cast<const Poco::Exception*>(&failure);
    repeatedWarning("event loop: work failed")
        << "event loop: work failed: " << (poco ? poco->displayText() : std::string(failure.what()));
}

void EventLoop::runDue() {
    std::vector<Work> work;
    // Cleared before the items run: what they post sets it again and goes into the emptied vector,
    // so it runs in the next round, whose wait is then zero.
    selfPosted = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        work.swap(posted);
    }
    for (auto& item : work) runAlone(item);
    const auto now = std::chrono::steady_clock::now();
    while (!timers.empty() && timers.begin()->first <= now) {
        // Moved out and erased before it runs, so the work may set or cancel other timers without
        // disturbing this loop.
        Work due = std::move(timers.begin()->second);
        timers.erase(timers.begin());
        runAlone(due);
    }
    if (!tick || now < nextTick) return;
    nextTick = now + std::chrono::microseconds(every.totalMicroseconds());
    runAlone(tick);
}

void EventLoop::run() {
    std::array<epoll_event, 256> events;
    // At least 1, as an interval of 500 microseconds comes to 0 ms and would make epoll_wait
    // return at once every time. The wait is not shortened for a timer, which may therefore run up
    // to about a tick late.
    const int tickMs = std::max(1, static_cast<int>(every.totalMilliseconds()));
    while (!stopping) {
        // A loop with nothing watched and no timer sleeps until work is posted.
        const int wait = selfPosted ? 0 : watched.empty() && timers.empty() ? -1 : tickMs;
        const int count = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), wait);
        // A signal (EINTR) leaves count at -1: no event is handled, but runDue still gets its
        // turn.
        if (count < 0 && errno != EINTR) {
            logging::logError() << "event loop: epoll_wait failed: " << std::strerror(errno);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const epoll_event& event = events[static_cast<std::size_t>(i)];
            const int fd = static_cast<int>(event.data.u64 & 0xffffffffu);
            const auto generation = static_cast<std::uint32_t>(event.data.u64 >> 32);
            if (generation == WAKE) {
                std::uint64_t ignored = 0;
                [[maybe_unused]] const auto n = ::read(wakeFd, &ignored, sizeof ignored);
                continue;
            }
            const auto found = watched.find(fd);
            // An earlier handler of the same batch may have unwatched this descriptor, or closed
            // it and watched a new one under its number.
            if (found == watched.end() || found->second.generation != generation) continue;
            const std::shared_ptr<Handler> handler = found->second.handler;  // it may unwatch itself
            const Ready ready{(event.events & (EPOLLIN | EPOLLRDHUP)) != 0, (event.events & EPOLLOUT) != 0,
                              (event.events & (EPOLLERR | EPOLLHUP)) != 0};
            runAlone([&] { (*handler)(ready); });
        }
        runDue();
    }
}

}  // namespace korvane::restkit
