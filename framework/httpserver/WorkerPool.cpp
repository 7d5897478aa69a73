/*
 * Hands queued sockets to worker threads and decides when a worker is started, called or let go.
 * enqueue adds a socket, then either starts a worker, signals one waiting on its connection, or
 * relies on one waiting in run. The counts and the queue change only under the mutex, so each
 * decision sees both in step.
 */
#include "httpserver/WorkerPool.h"

#include "logging/Logger.h"

#include <Poco/Exception.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace korvane::httpserver {

WorkerPool::WorkerPool(Poco::ThreadPool& threads, Serve serve, int maxThreads, std::size_t maxQueued,
                       Poco::Timespan idleTime)
    : threads(threads),
      serve(std::move(serve)),
      maxThreads(std::max(1, maxThreads)),
      maxQueued(maxQueued),
      idleTime(std::max<Poco::Timespan::TimeDiff>(1, idleTime.totalMilliseconds())),
      callFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE)) {}

WorkerPool::~WorkerPool() {
    if (callFd >= 0) ::close(callFd);
}

bool WorkerPool::enqueue(const Poco::Net::StreamSocket& socket) {
    std::unique_lock<std::mutex> lock(mutex);
    if (stopped || queue.size() >= maxQueued) return false;
    queue.push_back(socket);
    bool startedOne = false;
    // A worker that was notified but has not yet woken still counts as waiting, and its request is
    // still queued: 2 queued with 1 waiting calls for one more worker.
    if (static_cast<int>(queue.size()) > waiting && running < maxThreads) {
        try {
            threads.start(*this, "http_worker");
            // The new worker blocks on the mutex at the top of run, so it is counted before it can
            // leave.
            ++running;
            ++started;
            startedOne = true;
        } catch (const Poco::Exception& e) {
            // The workers already running take the request in turn.
            logging::logWarning() << "http: no worker thread could be started: " << e.displayText();
        }
    }
    if (!startedOne && static_cast<int>(queue.size()) > waiting && onConnections > 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto ignored = ::write(callFd, &one, sizeof one);
    }
    lock.unlock();
    wake.notify_one();
    return true;
}

std::size_t WorkerPool::queued() {
    std::lock_guard<std::mutex> lock(mutex);
    return queue.size();
}

int WorkerPool::currentThreads() {
    std::lock_guard<std::mutex> lock(mutex);
    return running;
}

int WorkerPool::startedThreads() {
    std::lock_guard<std::mutex> lock(mutex);
    return started;
}

int WorkerPool::waitingThreads() {
    std::lock_guard<std::mutex> lock(mutex);
    return waiting;
}

bool WorkerPool::beginWait() {
    std::lock_guard<std::mutex> lock(mutex);
    // Checked under the same lock as enqueue: a request is either seen here or finds onConnections
    // already raised.
    if (stopped || !queue.empty() || callFd < 0) return false;
    ++onConnections;
    return true;
}

void WorkerPool::endWait() {
    std::lock_guard<std::mutex> lock(mutex);
    --onConnections;
}

bool WorkerPool::called() {
    uint64_t count = 0;
    return ::read(callFd, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

void WorkerPool::stop() {
    std::deque<Poco::Net::StreamSocket> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        // Swapped out so that the sockets are released after the mutex is.
        dropped.swap(queue);
    }
    wake.notify_all();
}  // the dropped connections close with their last copy

void WorkerPool::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (queue.empty() && !stopped) {
            ++waiting;
            const bool woken = wake.wait_for(lock, idleTime, [this] { return !queue.empty() || stopped; });
            --waiting;
            // The lock is held from this test to the decrement, so of three workers idling out
            // together two leave and the third sees running at 1.
            if (!woken && running > 1) break;  // idle for the idle time; one worker stays
            continue;
        }
        if (stopped) break;
        {
            Poco::Net::StreamSocket socket = queue.front();
            queue.pop_front();
            lock.unlock();
            // An exception leaving run would skip the decrement of running.
            try {
                serve(socket);
            } catch (const std::exception& e) {
                logging::logError() << "http: worker: " << e.what();
            } catch (...) {
                logging::logError() << "http: worker: unknown exception";
            }
        }  // closed here unless it went back to the gate
        lock.lock();
    }
    --running;
}

}  // namespace korvane::httpserver
