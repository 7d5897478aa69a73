/*
 * Carries exchanges with upstreams on an event loop, with sockets that do not block. start takes a
 * kept connection or makes a new one, open puts it in `active` under its descriptor, and onReady
 * then drives send and read until finish, fail or expire takes it out again. Each of these may end
 * the exchange and destroy its connection, so code that goes on afterwards looks it up again by
 * descriptor. Failures wait in `finished` until flush tells them, while a complete answer is told
 * straight from finish.
 */
#include "restkit/UpstreamLoop.h"

#include "restkit/AbandonedExchanges.h"
#include "restkit/Router.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace korvane::restkit {

namespace {

constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr auto MAX_IDLE = std::chrono::seconds(2);
// Counted per host and port within one shard: with 4 shards, up to 4 * 64 = 256 idle connections
// to one upstream may be kept.
constexpr std::size_t MAX_IDLE_PER_UPSTREAM = 64;

}  // namespace

// Owned either by `active`, while its exchange is under way, or by a shard of Kept, while idle;
// release and take move it between them.
struct UpstreamLoop::Connection {
    Poco::Net::StreamSocket socket;
    UpstreamAnswer answer{Router::MAX_BODY_BYTES};
    Exchange exchange;
    Done done;
    // How many of exchange.bytes the socket has taken so far; send goes on from here after a
    // partial write.
    std::size_t sent = 0;
    bool connecting = false;
    // Set when the connection came from Kept; only then may retryOrFail send the request again.
    bool reused = false;
    // The loop whose set holds the socket, watched once: armed while under way, left unarmed
    // while kept, and so armed again without a system call of its own.
    const EventLoop* inSetOf = nullptr;
    Clock::time_point idleSince;
};

// At least one shard is made even when 0 is asked for, since take and keep reduce the shard number
// modulo parts.size().
UpstreamLoop::Kept::Kept(std::size_t shards) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, shards); ++i) parts.push_back(std::make_unique<Shard>());
}
// Defined here, where Connection is complete: the header only declares it, and destroying an Owned
// needs the whole type.
UpstreamLoop::Kept::~Kept() = default;

UpstreamLoop::Owned UpstreamLoop::Kept::take(const std::string& host, uint16_t port, std::size_t shard) {
    // Begins at the caller's shard and goes round: with 4 shards and shard 2, the order is 2, 3,
    // 0, 1.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (Owned connection = takeFrom(*parts[(shard + i) % parts.size()], host, port)) return connection;
    return nullptr;
}

// A stale connection is closed.
UpstreamLoop::Owned UpstreamLoop::Kept::takeFrom(Shard& shard, const std::string& host, uint16_t port) {
    // Each pass removes one connection from the shard, so the loop ends at a usable one or at an
    // empty list. One that fails the test below is closed at the end of its pass, after the lock
    // is released.
    for (;;) {
        Owned connection;
        {
            std::lock_guard<std::mutex> lock(shard.mutex);
            const auto found = shard.idle.find({host, port});
            if (found == shard.idle.end() || found->second.empty()) return nullptr;
            // The one kept last, and so the least likely to have gone stale.
            connection = std::move(found->second.back());
            found->second.pop_back();
        }
        char byte = 0;
        // Peeking leaves the stream as it is. 0 means the upstream closed, 1 a byte nobody asked
        // for; only "would block" shows a connection still open and quiet.
        const ssize_t n = ::recv(connection->socket.impl()->sockfd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (Clock::now() - connection->idleSince < MAX_IDLE && n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return connection;
    }
}

void UpstreamLoop::Kept::keep(Owned connection, std::size_t shard) {
    Shard& into = *parts[shard % parts.size()];
    std::lock_guard<std::mutex> lock(into.mutex);
    // The key comes from the exchange, so it must be read before the exchange is cleared below.
    auto& connections = into.idle[{connection->exchange.host, connection->exchange.port}];
    if (connections.size() >= MAX_IDLE_PER_UPSTREAM) return;
    connection->idleSince = Clock::now();
    // Frees the request's bytes and lets go of heldWhileServed, which an idle connection must not
    // hold on to.
    connection->exchange = {};
    connections.push_back(std::move(connection));
}

// Locks one shard after another, so while other loops take and keep, the sum need not match any
// single moment.
std::size_t UpstreamLoop::Kept::size() const {
    std::size_t count = 0;
    for (const auto& part : parts) {
        std::lock_guard<std::mutex> lock(part->mutex);
        for (const auto& [upstream, connections] : part->idle) count += connections.size();
    }
    return count;
}

UpstreamLoop::UpstreamLoop(EventLoop& eventLoop, std::shared_ptr<Kept> share, std::size_t ownShard)
    : loop(eventLoop), kept(share ? std::move(share) : std::make_shared<Kept>()), shard(ownShard) {}

// The handlers capture `this`, so they leave the loop before the members go.
UpstreamLoop::~UpstreamLoop() {
    for (auto& [fd, connection] : active) unwatch(*connection);
}

std::size_t UpstreamLoop::idle() const { return kept->size(); }

void UpstreamLoop::start(Exchange exchange, Done done) {
    Owned connection = exchange.reusable ? kept->take(exchange.host, exchange.port, shard) : nullptr;
    if (!connection) connection = std::make_unique<Connection>();
    // A new StreamSocket has no descriptor before it connects, so an initialized one can only have
    // come from Kept.
    connection->reused = static_cast<bool>(connection->socket.impl()->initialized());
    connection->exchange = std::move(exchange);
    connection->done = std::move(done);
    open(std::move(connection));
}

// Connects a new connection (without waiting) or sends over a kept one.
void UpstreamLoop::open(Owned owned) {
    Connection& connection = *owned;
    // A kept connection still carries the count of its last request.
    connection.sent = 0;
    connection.answer.begin(connection.exchange.headRequest);
    if (!connection.socket.impl()->initialized()) {
        try {
            connection.socket.connectNB(Poco::Net::SocketAddress(connection.exchange.host, connection.exchange.port));
            connection.socket.setNoDelay(true);
        } catch (const Poco::Exception&) {
            // Told once the loop runs: done is never called from within start.
            std::exception_ptr failure = std::current_exception();
            Outcome outcome;
            outcome.failure = failure;
            // The connection is not in `active` yet, so there is nothing to release; it goes with
            // `owned` on return.
            finished.emplace_back(std::move(connection.done), std::move(outcome));
            loop.post([this] { flush(); });
            return;
        }
        connection.connecting = true;
    }
    const poco_socket_t fd = connection.socket.impl()->sockfd();
    // Moving the pointer leaves the object where it is, so `connection` stays valid until
    // something releases it.
    active[fd] = std::move(owned);
    // A kept connection takes the request at once, as a rule.
    if (!connection.connecting) send(connection);
    // send may have failed the exchange or moved it to a new connection, leaving `connection`
    // dangling, hence the lookup by descriptor.
    if (Connection* still = find(fd)) arm(*still);
    if (!finished.empty()) loop.post([this] { flush(); });
}

// For the connection's next report: to write while its request is not all sent.
void UpstreamLoop::arm(Connection& connection) {
    const poco_socket_t fd = connection.socket.impl()->sockfd();
    // A connect under way reports its end as writable. Later, with 50000 of 70000 bytes sent,
    // writability is still asked for; at 70000 it no longer is.
    const bool writable = connection.connecting || connection.sent < connection.exchange.bytes.size();
    if (connection.inSetOf == &loop) return loop.rearm(fd, writable);
    // The handler holds the descriptor, not the connection, so it serves later exchanges over the
    // same socket too. A connection last watched by another loop comes through here as well, as
    // inSetOf names that one.
    loop.watch(fd, writable, [this, fd](const EventLoop::Ready& ready) { onReady(fd, ready); }, true);
    connection.inSetOf = &loop;
}

void UpstreamLoop::unwatch(Connection& connection) {
    if (connection.inSetOf == &loop) loop.unwatch(connection.socket.impl()->sockfd());
    connection.inSetOf = nullptr;
}

UpstreamLoop::Connection* UpstreamLoop::find(poco_socket_t fd) {
    const auto found = active.find(fd);
    return found == active.end() ? nullptr : found->second.get();
}

// As the connection is ready: its answer read, its request sent, or its failure told.
void UpstreamLoop::onReady(poco_socket_t fd, const EventLoop::Ready& ready) {
    // A connection under way says by its error whether it was made.
    if (Connection* connection = find(fd); connection && connection->connecting && (ready.writable || ready.failed))
        send(*connection);
    // Reading goes before writing, so that an answer already in is taken before a failing send can
    // end the exchange.
    if (Connection* connection = find(fd); connection && ready.readable) read(*connection);
    if (Connection* connection = find(fd); connection && ready.writable) send(*connection);
    // Comes last: a failed connect has by now been told with its own error by send, and an answer
    // that came before the failure has been read.
    if (Connection* connection = find(fd); connection && ready.failed)
        retryOrFail(*connection, std::make_exception_ptr(Poco::Net::NetException("upstream connection failed")));
    if (Connection* connection = find(fd)) arm(*connection);
    flush();
}

void UpstreamLoop::send(Connection& connection) {
    if (connection.connecting) {
        // The result of the connect started in open. A failure here goes to fail directly, as a
        // connection still connecting is a new one and has no retry.
        const int error = connection.socket.impl()->socketError();
        if (error != 0) {
            const std::string where = connection.exchange.host + ":" + std::to_string(connection.exchange.port);
            return fail(connection, std::make_exception_ptr(error == ECONNREFUSED
                                                                ? Poco::Net::ConnectionRefusedException(where)
                                                                : Poco::Net::NetException(where, error)));
        }
        connection.connecting = false;
    }
    const std::string& bytes = connection.exchange.bytes;
    while (connection.sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would by default end the process.
        const ssize_t n = ::send(connection.socket.impl()->sockfd(), bytes.data() + connection.sent,
                                 bytes.size() - connection.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            return retryOrFail(connection, std::make_exception_ptr(
                                               Poco::Net::NetException("upstream connection closed while sending")));
        connection.sent += static_cast<std::size_t>(n);
    }
}

void UpstreamLoop::read(Connection& connection) {
    // Shared by the thread's connections and overwritten by the next recv, so nothing may keep a
    // view into it.
    thread_local std::array<char, READ_CHUNK> chunk;
    try {
        for (;;) {
            const ssize_t n = ::recv(connection.socket.impl()->sockfd(), chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Poco::Net::ConnectionResetException("upstream connection");
            // End of stream is not a failure by itself: closed() decides whether it completes the
            // answer.
            const bool complete = n == 0 ? connection.answer.closed()
                                         : connection.answer.take(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
            if (complete) return finish(connection);
        }
    } catch (const Poco::Exception&) {
        retryOrFail(connection, std::current_exception());
    }
}

// A kept-alive connection the upstream had closed meanwhile gives no byte of answer: an
// idempotent request goes once more over a new one, within its deadline.
void UpstreamLoop::retryOrFail(Connection& connection, std::exception_ptr failure) {
    // The new connection's `reused` stays false, so a second failure ends the exchange. The moved
    // exchange keeps its `due`, so both attempts share one deadline.
    if (!connection.reused || connection.answer.begun()) return fail(connection, failure);
    // `owned` stays open until this returns, so the new socket cannot get the same descriptor
    // number and be mistaken for the old one by onReady's later lookups.
    Owned owned = release(connection);
    unwatch(*owned);
    auto fresh = std::make_unique<Connection>();
    fresh->exchange = std::move(owned->exchange);
    fresh->done = std::move(owned->done);
    open(std::move(fresh));
}

// The connection must be in `active`, as the lookup is not checked. References to it stay valid
// only as long as the returned pointer lives.
UpstreamLoop::Owned UpstreamLoop::release(Connection& connection) {
    const auto found = active.find(connection.socket.impl()->sockfd());
    Owned owned = std::move(found->second);
    active.erase(found);
    return owned;
}

void UpstreamLoop::finish(Connection& connection) {
    Owned owned = release(connection);
    Outcome outcome;
    outcome.body.swap(owned->answer.body());
    Done done = std::move(owned->done);
    // The head stays with its connection while done runs: keep that one aside until then.
    outcome.head = &owned->answer.head();
    // Called directly rather than through `finished`, because the outcome's head points into this
    // connection, which may be closed or taken by another loop afterwards.
    runAlone([&] { done(outcome); });
    // Kept in the loop's set, unarmed since its last report.
    if (owned->exchange.reusable && owned->answer.reusable()) return kept->keep(std::move(owned), shard);
    unwatch(*owned);
}

// Only queues the outcome, since it can run inside start by way of open and send; the caller sees
// to the flush.
void UpstreamLoop::fail(Connection& connection, std::exception_ptr failure) {
    Owned owned = release(connection);
    unwatch(*owned);
    Outcome outcome;
    outcome.failure = failure;
    finished.emplace_back(std::move(owned->done), std::move(outcome));
}

void UpstreamLoop::expire() {
    const auto now = Clock::now();
    // Collected first, because release erases from `active` and would invalidate the iterator of a
    // loop over it.
    std::vector<Connection*> late;
    for (auto& [fd, connection] : active)
        if (connection->exchange.due <= now) late.push_back(connection.get());
    for (Connection* connection : late) {
        const std::string within = " within " + std::to_string(connection->exchange.timeoutMs) + " ms";
        const bool headIn = connection->answer.headIn();
        // A reference of its own, so that what is held outlasts the exchange until it is handed
        // over below.
        std::shared_ptr<void> held = connection->exchange.heldWhileServed;
        const bool begun = connection->answer.begun();
        const bool sent = connection->sent == connection->exchange.bytes.size() && !connection->connecting;
        Owned owned = release(*connection);
        unwatch(*owned);
        // The upstream may still serve what it was sent: what is held stays held until it
        // answers or closes.
        if (held && sent && !begun) abandonedExchanges().keep(owned->socket, held);
        Outcome outcome;
        // Tells a cut-off answer from none at all: with a timeoutMs of 1500 and no head in, the
        // text is "no upstream answer within 1500 ms".
        outcome.failure = headIn ? std::make_exception_ptr(UnfinishedAnswerException("upstream answer not complete" + within))
                                 : std::make_exception_ptr(Poco::TimeoutException("no upstream answer" + within));
        finished.emplace_back(std::move(owned->done), std::move(outcome));
    }
    flush();
}

void UpstreamLoop::flush() {
    std::vector<std::pair<Done, Outcome>> calls;
    // A callback may start an exchange that fails at once and adds to `finished`; the swap keeps
    // that out of the list being walked. The new entry waits for the flush that open posts, and a
    // flush with nothing left does nothing.
    calls.swap(finished);
    for (auto& call : calls) runAlone([&] { call.first(call.second); });
}

}  // namespace korvane::restkit
