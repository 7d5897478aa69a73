#pragma once

#include <Poco/Net/StreamSocket.h>
#include <Poco/Runnable.h>
#include <Poco/ThreadPool.h>
#include <Poco/Timespan.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace korvane::httpserver {

// The queue of complete requests and the worker threads that serve them, with the limits of
// Poco's TCPServerDispatcher (maxThreads, maxQueued, threadIdleTime). Unlike that dispatcher,
// whose thread leaves as soon as the queue is empty (so that a steady stream of requests
// starts a thread for nearly every one), a worker that has served a request waits for the next
// one, and leaves only after the idle time; a thread is started only when the queue holds more
// requests than there are waiting workers.
//
// Threads: the acceptor enqueues; the workers run on the server's Poco thread pool, which it only
// points to. Locks: mutex guards the queue and the counts; wake calls a waiting worker.
class WorkerPool : public Poco::Runnable {
public:
    using Serve = std::function<void(Poco::Net::StreamSocket&)>;

    WorkerPool(Poco::ThreadPool& threads, Serve serve, int maxThreads, std::size_t maxQueued, Poco::Timespan idleTime);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the pool is stopped or its queue is full; the socket is then not kept.
    bool enqueue(const Poco::Net::StreamSocket& socket);
    std::size_t queued();
    // Workers that have not yet left, serving or waiting.
    int currentThreads();
    // Workers started since construction.
    int startedThreads();
    // Workers waiting for a request.
    int waitingThreads();
    // A worker that has served a request may wait on its connection for the next one while
    // nothing is queued: beginWait says whether it may, and a request queued meanwhile that finds
    // no waiting worker makes waitFd readable for one of those waiting on their connections, which
    // takes the call with called() and leaves its connection to serve the queue.
    bool beginWait();
    void endWait();
    int waitFd() const { return callFd; }
    bool called();
    // Drops what is queued and lets every worker leave once its request is served.
    void stop();

    void run() override;

private:
    Poco::ThreadPool& threads;
    const Serve serve;
    const int maxThreads;
    const std::size_t maxQueued;
    const std::chrono::milliseconds idleTime;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Poco::Net::StreamSocket> queue;
    int running = 0;
    int started = 0;
    int waiting = 0;
    int onConnections = 0;  // workers waiting on their connection
    int callFd = -1;
    bool stopped = false;
};

}  // namespace korvane::httpserver
