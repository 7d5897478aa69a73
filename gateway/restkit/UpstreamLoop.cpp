#include "restkit/UpstreamLoop.h"

#include "restkit/AbandonedExchanges.h"
#include "restkit/Router.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/NObserver.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace korvane::restkit {

namespace {

constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr auto MAX_IDLE = std::chrono::seconds(2);
constexpr std::size_t MAX_IDLE_PER_UPSTREAM = 16;

using Readable = Poco::NObserver<UpstreamLoop, Poco::Net::ReadableNotification>;
using Writable = Poco::NObserver<UpstreamLoop, Poco::Net::WritableNotification>;
using Failed = Poco::NObserver<UpstreamLoop, Poco::Net::ErrorNotification>;

}  // namespace

struct UpstreamLoop::Connection {
    Poco::Net::StreamSocket socket;
    UpstreamAnswer answer{Router::MAX_BODY_BYTES};
    Exchange exchange;
    Done done;
    std::size_t sent = 0;
    bool connecting = false;
    bool reused = false;
    bool writable = false;  // watched for writing
    Clock::time_point idleSince;
};

UpstreamLoop::UpstreamLoop(EventLoop& eventLoop) : loop(eventLoop) {}

UpstreamLoop::~UpstreamLoop() {
    for (auto& [fd, connection] : active) unwatch(*connection);
    for (auto& [upstream, connections] : kept)
        for (auto& connection : connections) unwatch(*connection);
}

std::size_t UpstreamLoop::idle() const {
    std::size_t count = 0;
    for (const auto& [upstream, connections] : kept) count += connections.size();
    return count;
}

void UpstreamLoop::start(Exchange exchange, Done done) {
    Owned connection = exchange.reusable ? takeIdle(exchange.host, exchange.port) : nullptr;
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
    loop.addEventHandler(connection.socket, Readable(*this, &UpstreamLoop::onReadable));
    loop.addEventHandler(connection.socket, Failed(*this, &UpstreamLoop::onError));
    if (writable && !connection.writable) loop.addEventHandler(connection.socket, Writable(*this, &UpstreamLoop::onWritable));
    if (!writable && connection.writable)
        loop.removeEventHandler(connection.socket, Writable(*this, &UpstreamLoop::onWritable));
    connection.writable = writable;
}

void UpstreamLoop::unwatch(Connection& connection) {
    loop.removeEventHandler(connection.socket, Readable(*this, &UpstreamLoop::onReadable));
    loop.removeEventHandler(connection.socket, Failed(*this, &UpstreamLoop::onError));
    if (connection.writable) loop.removeEventHandler(connection.socket, Writable(*this, &UpstreamLoop::onWritable));
    connection.writable = false;
}

UpstreamLoop::Connection* UpstreamLoop::find(const Poco::Net::Socket& socket) {
    const auto found = active.find(socket.impl()->sockfd());
    return found == active.end() ? nullptr : found->second.get();
}

void UpstreamLoop::onWritable(const Poco::AutoPtr<Poco::Net::WritableNotification>& notification) {
    if (Connection* connection = find(notification->socket())) send(*connection);
    expire();
}

void UpstreamLoop::onReadable(const Poco::AutoPtr<Poco::Net::ReadableNotification>& notification) {
    if (Connection* connection = find(notification->socket())) read(*connection);
    expire();
}

void UpstreamLoop::onError(const Poco::AutoPtr<Poco::Net::ErrorNotification>& notification) {
    if (Connection* connection = find(notification->socket()))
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
    if (owned->exchange.reusable && owned->answer.reusable()) {
        auto& idle = kept[{owned->exchange.host, owned->exchange.port}];
        if (idle.size() < MAX_IDLE_PER_UPSTREAM) {
            owned->idleSince = Clock::now();
            owned->exchange = {};
            idle.push_back(std::move(owned));
        }
    }
}

void UpstreamLoop::fail(Connection& connection, std::exception_ptr failure) {
    Owned owned = release(connection);
    Outcome outcome;
    outcome.failure = failure;
    finished.emplace_back(std::move(owned->done), std::move(outcome));
}

// An idle connection that nothing came on since its last answer; a stale one is closed.
UpstreamLoop::Owned UpstreamLoop::takeIdle(const std::string& host, uint16_t port) {
    const auto found = kept.find({host, port});
    if (found == kept.end()) return nullptr;
    auto& idle = found->second;
    const auto now = Clock::now();
    while (!idle.empty()) {
        Owned connection = std::move(idle.back());
        idle.pop_back();
        char byte = 0;
        const ssize_t n = ::recv(connection->socket.impl()->sockfd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (now - connection->idleSince < MAX_IDLE && n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return connection;
    }
    return nullptr;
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
