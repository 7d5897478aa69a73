#include "restkit/UpstreamLoop.h"

#include "restkit/AbandonedExchanges.h"
#include "restkit/Router.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace korvane::restkit {

namespace {

constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr auto MAX_IDLE = std::chrono::seconds(2);
constexpr std::size_t MAX_IDLE_PER_UPSTREAM = 64;

}  // namespace

struct UpstreamLoop::Connection {
    Poco::Net::StreamSocket socket;
    UpstreamAnswer answer{Router::MAX_BODY_BYTES};
    Exchange exchange;
    Done done;
    std::size_t sent = 0;
    bool connecting = false;
    bool reused = false;
    bool watched = false;
    bool writable = false;  // watched for writing
    Clock::time_point idleSince;
};

UpstreamLoop::Kept::Kept() = default;
UpstreamLoop::Kept::~Kept() = default;

// A stale connection is closed.
UpstreamLoop::Owned UpstreamLoop::Kept::take(const std::string& host, uint16_t port) {
    for (;;) {
        Owned connection;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = idle.find({host, port});
            if (found == idle.end() || found->second.empty()) return nullptr;
            connection = std::move(found->second.back());
            found->second.pop_back();
        }
        char byte = 0;
        const ssize_t n = ::recv(connection->socket.impl()->sockfd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (Clock::now() - connection->idleSince < MAX_IDLE && n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return connection;
    }
}

void UpstreamLoop::Kept::keep(Owned connection) {
    std::lock_guard<std::mutex> lock(mutex);
    auto& connections = idle[{connection->exchange.host, connection->exchange.port}];
    if (connections.size() >= MAX_IDLE_PER_UPSTREAM) return;
    connection->idleSince = Clock::now();
    connection->exchange = {};
    connections.push_back(std::move(connection));
}

std::size_t UpstreamLoop::Kept::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::size_t count = 0;
    for (const auto& [upstream, connections] : idle) count += connections.size();
    return count;
}

UpstreamLoop::UpstreamLoop(EventLoop& eventLoop, std::shared_ptr<Kept> share)
    : loop(eventLoop), kept(share ? std::move(share) : std::make_shared<Kept>()) {}

UpstreamLoop::~UpstreamLoop() {
    for (auto& [fd, connection] : active) unwatch(*connection);
}

std::size_t UpstreamLoop::idle() const { return kept->size(); }

void UpstreamLoop::start(Exchange exchange, Done done) {
    Owned connection = exchange.reusable ? kept->take(exchange.host, exchange.port) : nullptr;
    if (!connection) connection = std::make_unique<Connection>();
    connection->reused = static_cast<bool>(connection->socket.impl()->initialized());
    connection->exchange = std::move(exchange);
    connection->done = std::move(done);
    open(std::move(connection));
}

// Connects a new connection (without waiting) or sends over a kept one.
void UpstreamLoop::open(Owned owned) {
    Connection& connection = *owned;
    connection.sent = 0;
    connection.answer.begin(connection.exchange.headRequest);
    const poco_socket_t fd = connection.socket.impl()->initialized() ? connection.socket.impl()->sockfd() : -1;
    if (fd < 0) {
        try {
            connection.socket.connectNB(Poco::Net::SocketAddress(connection.exchange.host, connection.exchange.port));
            connection.socket.setNoDelay(true);
        } catch (const Poco::Exception&) {
            // Told once the loop runs: done is never called from within start.
            std::exception_ptr failure = std::current_exception();
            Outcome outcome;
            outcome.failure = failure;
            finished.emplace_back(std::move(connection.done), std::move(outcome));
            loop.post([this] { expire(); });
            return;
        }
        connection.connecting = true;
    }
    const poco_socket_t key = connection.socket.impl()->sockfd();
    active[key] = std::move(owned);
    watch(connection, true);
}

void UpstreamLoop::watch(Connection& connection, bool writable) {
    if (connection.watched && connection.writable == writable) return;
    const poco_socket_t fd = connection.socket.impl()->sockfd();
    loop.watch(fd, writable, [this, fd](const EventLoop::Ready& ready) { onReady(fd, ready); });
    connection.watched = true;
    connection.writable = writable;
}

void UpstreamLoop::unwatch(Connection& connection) {
    if (connection.watched) loop.unwatch(connection.socket.impl()->sockfd());
    connection.watched = false;
    connection.writable = false;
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
    if (Connection* connection = find(fd); connection && ready.readable) read(*connection);
    if (Connection* connection = find(fd); connection && ready.writable) send(*connection);
    if (Connection* connection = find(fd); connection && ready.failed)
        retryOrFail(*connection, std::make_exception_ptr(Poco::Net::NetException("upstream connection failed")));
    expire();
}

void UpstreamLoop::send(Connection& connection) {
    if (connection.connecting) {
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
        const ssize_t n = ::send(connection.socket.impl()->sockfd(), bytes.data() + connection.sent,
                                 bytes.size() - connection.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            return retryOrFail(connection, std::make_exception_ptr(
                                               Poco::Net::NetException("upstream connection closed while sending")));
        connection.sent += static_cast<std::size_t>(n);
    }
    watch(connection, false);
}

void UpstreamLoop::read(Connection& connection) {
    thread_local std::array<char, READ_CHUNK> chunk;
    try {
        for (;;) {
            const ssize_t n = ::recv(connection.socket.impl()->sockfd(), chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Poco::Net::ConnectionResetException("upstream connection");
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
    if (!connection.reused || connection.answer.begun()) return fail(connection, failure);
    Owned owned = release(connection);
    auto fresh = std::make_unique<Connection>();
    fresh->exchange = std::move(owned->exchange);
    fresh->done = std::move(owned->done);
    open(std::move(fresh));
}

UpstreamLoop::Owned UpstreamLoop::release(Connection& connection) {
    unwatch(connection);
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
    done(outcome);
    if (owned->exchange.reusable && owned->answer.reusable()) kept->keep(std::move(owned));
}

void UpstreamLoop::fail(Connection& connection, std::exception_ptr failure) {
    Owned owned = release(connection);
    Outcome outcome;
    outcome.failure = failure;
    finished.emplace_back(std::move(owned->done), std::move(outcome));
}

void UpstreamLoop::expire() {
    const auto now = Clock::now();
    std::vector<Connection*> late;
    for (auto& [fd, connection] : active)
        if (connection->exchange.due <= now) late.push_back(connection.get());
    for (Connection* connection : late) {
        const std::string within = " within " + std::to_string(connection->exchange.timeoutMs) + " ms";
        const bool headIn = connection->answer.headIn();
        std::shared_ptr<void> held = connection->exchange.heldWhileServed;
        const bool begun = connection->answer.begun();
        const bool sent = connection->sent == connection->exchange.bytes.size() && !connection->connecting;
        Owned owned = release(*connection);
        // The upstream may still serve what it was sent: what is held stays held until it
        // answers or closes.
        if (held && sent && !begun) abandonedExchanges().keep(owned->socket, held);
        Outcome outcome;
        outcome.failure = headIn ? std::make_exception_ptr(UnfinishedAnswerException("upstream answer not complete" + within))
                                 : std::make_exception_ptr(Poco::TimeoutException("no upstream answer" + within));
        finished.emplace_back(std::move(owned->done), std::move(outcome));
    }
    std::vector<std::pair<Done, Outcome>> calls;
    calls.swap(finished);
    for (auto& [done, outcome] : calls) done(outcome);
}

}  // namespace korvane::restkit
