#pragma once

#include "restkit/EventLoop.h"
#include "restkit/UpstreamAnswer.h"

#include <Poco/Net/StreamSocket.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::restkit {

// One event loop's exchanges with upstreams, none of which waits: a connection is made, written
// and read as the loop reports it ready, each answer read by UpstreamAnswer, and the kept-alive
// connections go to Kept (a few per upstream, none reused after 2 s idle or once anything came
// on it unasked). A kept connection is written at once, without waiting for a report. The rules are the blocking proxy's: the whole exchange ends by
// its deadline, checked on the loop's tick; an exchange given up before any byte of its answer
// came hands its connection and what is held for it to AbandonedExchanges; an idempotent
// request whose kept-alive connection turns out closed (no byte of answer) goes once more over a
// new one.
//
// Threads: the loop's own only (start, the handlers and the tick). Owns its connections.
class UpstreamLoop {
public:
    using Clock = std::chrono::steady_clock;

    struct Exchange {
        std::string host;
        uint16_t port = 0;
        std::string bytes;  // the request, head and body
        bool headRequest = false;
        bool reusable = false;  // idempotent: over a kept-alive connection, and sent again once
        Clock::time_point due;
        int32_t timeoutMs = 0;  // for the failure's text
        std::shared_ptr<void> heldWhileServed;
    };
    // The answer (head valid during the call) or, with failure set, what the blocking proxy
    // throws for the same fault.
    struct Outcome {
        const UpstreamHead* head = nullptr;
        std::string body;
        std::exception_ptr failure;
    };
    using Done = std::function<void(Outcome&)>;
    struct Connection;
    using Owned = std::unique_ptr<Connection>;

    // Kept-alive connections shared by loops: a loop reuses one it left itself, else one any
    // other loop left, and opens one only when none is left, so that the connections open to an
    // upstream are never more than the exchanges under way at once. Each loop keeps its own in a
    // shard of its own, so that loops seldom wait for each other. Threads: any. Locks: each
    // shard's mutex guards its connections.
    class Kept {
    public:
        explicit Kept(std::size_t shards = 1);
        ~Kept();
        // A connection to host:port idle for less than 2 s that nothing came on since, from
        // `shard` first.
        Owned take(const std::string& host, uint16_t port, std::size_t shard);
        void keep(Owned connection, std::size_t shard);
        std::size_t shards() const { return parts.size(); }
        std::size_t size() const;

    private:
        struct Shard {
            mutable std::mutex mutex;
            std::map<std::pair<std::string, uint16_t>, std::vector<Owned>> idle;
        };
        Owned takeFrom(Shard& shard, const std::string& host, uint16_t port);
        std::vector<std::unique_ptr<Shard>> parts;
    };

    // With no share, the loop keeps its connections for itself; with one, in its `shard`.
    explicit UpstreamLoop(EventLoop& loop, std::shared_ptr<Kept> kept = nullptr, std::size_t shard = 0);
    // Closes its connections; exchanges still under way are dropped without their call.
    ~UpstreamLoop();
    UpstreamLoop(const UpstreamLoop&) = delete;
    UpstreamLoop& operator=(const UpstreamLoop&) = delete;

    // `done` is called once, on the loop, never from within start.
    void start(Exchange exchange, Done done);
    // Ends the exchanges past their deadline; the loop's tick.
    void expire();
    std::size_t underWay() const { return active.size(); }
    std::size_t idle() const;

private:

    void open(Owned connection);
    void send(Connection& connection);
    void read(Connection& connection);
    void arm(Connection& connection);
    void finish(Connection& connection);
    void fail(Connection& connection, std::exception_ptr failure);
    void retryOrFail(Connection& connection, std::exception_ptr failure);
    Owned release(Connection& connection);
    void unwatch(Connection& connection);
    void flush();

    void onReady(poco_socket_t fd, const EventLoop::Ready& ready);
    Connection* find(poco_socket_t fd);

    EventLoop& loop;
    std::map<poco_socket_t, Owned> active;
    std::shared_ptr<Kept> kept;
    std::size_t shard;
    std::vector<std::pair<Done, Outcome>> finished;  // called after the handler that ended them
};

}  // namespace korvane::restkit
