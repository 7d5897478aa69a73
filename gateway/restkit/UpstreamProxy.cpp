#include "restkit/UpstreamProxy.h"

#include "httpserver/PlainHead.h"
#include "restkit/AbandonedExchanges.h"
#include "logging/Logger.h"
#include "restkit/Router.h"
#include "restkit/UpstreamAnswer.h"

#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <sys/socket.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace korvane::restkit {

namespace {

bool forwarded(std::string_view name) {
    static constexpr std::array<std::string_view, 10> dropped = {
        "connection", "keep-alive", "proxy-authenticate", "proxy-authorization", "te", "trailer", "transfer-encoding",
        "upgrade", "x-user-id", "x-user-roles"};
    return std::none_of(dropped.begin(), dropped.end(),
                        [&](std::string_view entry) { return httpserver::sameName(name, entry); });
}

bool withheld(const ProxyTarget& target, std::string_view name) {
    return target.withheld && std::any_of(target.withheld->begin(), target.withheld->end(), [&](std::string_view entry) {
               return httpserver::sameName(name, entry);
           });
}

// Host, port and path of a base URL, parsed once per thread while the URL stays the same.
struct Upstream {
    std::string url;
    std::string host;
    Poco::UInt16 port = 0;
    std::string path;
};

const Upstream& upstreamOf(const std::string& url) {
    thread_local Upstream last;
    if (last.url != url || last.url.empty()) {
        const Poco::URI base(url);
        last = {url, base.getHost(), base.getPort(), base.getPath()};
    }
    return last;
}

void appendHeader(std::string& bytes, const std::string& name, const std::string& value) {
    bytes.append(name).append(": ").append(value).append("\r\n");
}

std::string joinedPath(std::string base, std::string_view subPath) {
    if (base.empty()) base = "/";
    if (subPath.empty()) return base;
    const bool baseSlash = base.back() == '/';
    const bool subSlash = subPath.front() == '/';
    if (baseSlash && subSlash) subPath.remove_prefix(1);
    else if (!baseSlash && !subSlash) base += '/';
    return base + std::string(subPath);
}

std::string upstreamQuery(const Request& request) {
    if (!request.queryString.empty()) return "?" + request.queryString;
    std::string query;
    for (const auto& [name, value] : request.query) {
        std::string encodedName, encodedValue;
        Poco::URI::encode(name, "", encodedName);
        Poco::URI::encode(value, "", encodedValue);
        query += (query.empty() ? "?" : "&") + encodedName + "=" + encodedValue;
    }
    return query;
}

// Poco's client session's time-outs, for a target that sets none.
const Poco::Timespan DEFAULT_CONNECT_TIMEOUT(30, 0);
const Poco::Timespan DEFAULT_IO_TIMEOUT(60, 0);

// When an exchange must have ended: its start and the target's time-out. Without a time-out
// each connect, send and read is bounded by the client's defaults instead.
class Deadline {
public:
    Deadline(std::chrono::steady_clock::time_point start, int32_t timeoutMs)
        : timed(timeoutMs > 0), ms(timeoutMs), due(start + std::chrono::milliseconds(timeoutMs)) {}

    // What is left for one wait (the default when untimed); zero once it has passed.
    Poco::Timespan left(Poco::Timespan untimed) const {
        if (!timed) return untimed;
        const auto rest = std::chrono::duration_cast<std::chrono::microseconds>(due - std::chrono::steady_clock::now());
        return Poco::Timespan(std::max<Poco::Timespan::TimeDiff>(0, rest.count()));
    }
    int32_t timeoutMs() const { return ms; }
    bool isTimed() const { return timed; }

private:
    bool timed;
    int32_t ms;
    std::chrono::steady_clock::time_point due;
};

// One HTTP/1.1 connection to an upstream. A request goes out in one send; the answer is read
// by UpstreamAnswer as it comes. The connect and every send and read wait only for what is left
// of the exchange's deadline, so that the whole exchange ends within it: a send that need not
// wait sets no time-out, and the receive time-out is set again only when what is set exceeds
// what is left (or is far below it). A failure is thrown as Poco's client throws it: no answer
// at all on the connection as NoMessageException, a malformed, cut-off or oversized answer as
// MessageException, the deadline passed as TimeoutException (UnfinishedAnswerException once
// the answer's head was in).
class UpstreamConnection {
public:
    UpstreamConnection(const std::string& host, Poco::UInt16 port, const Deadline& deadline) : deadline(&deadline) {
        socket.connect(Poco::Net::SocketAddress(host, port), waitLeft(DEFAULT_CONNECT_TIMEOUT));
        socket.setNoDelay(true);
    }

    // Sends the request's bytes and reads its answer within the deadline: the head into
    // head(), the whole (de-chunked) body into `body`. A HEAD request's answer has no body.
    void exchange(const std::string& request, bool headRequest, std::string& body, const Deadline& due) {
        deadline = &due;
        answer.begin(headRequest);
        for (std::size_t sent = sendNow(request); sent < request.size();) {
            socket.setSendTimeout(waitLeft(DEFAULT_IO_TIMEOUT));
            int n = 0;
            try {
                n = socket.sendBytes(request.data() + sent, static_cast<int>(request.size() - sent), MSG_NOSIGNAL);
            } catch (const Poco::TimeoutException&) {
                late();
            }
            if (n <= 0) throw Poco::Net::NetException("upstream connection closed while sending");
            sent += static_cast<std::size_t>(n);
        }
        for (;;) {
            const std::string_view bytes = receive();
            if (bytes.empty() ? answer.closed() : answer.take(bytes)) break;
        }
        body.swap(answer.body());
    }

    // The head of the last answer.
    const UpstreamHead& head() const { return answer.head(); }

    // Whether the last answer left the connection ready for another request.
    bool reusable() const { return answer.reusable(); }

    // Whether any byte of the last exchange's answer came in.
    bool answerBegun() const { return answer.begun(); }

    const Poco::Net::StreamSocket& connection() const { return socket; }

    // Whether nothing came while the connection was idle: no byte nobody asked for, no close.
    // (One peek that does not wait: Poco's poll makes an epoll set of its own for each call.)
    bool quiet() {
        char byte = 0;
        const ssize_t n = ::recv(socket.impl()->sockfd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

private:
    static constexpr std::size_t READ_CHUNK = 16 * 1024;
    static constexpr Poco::Timespan::TimeDiff ARM_MARGIN_FROM = 10000;  // µs left, below which all is set

    // What one send takes without waiting (a loopback send seldom has to); throws once the
    // upstream has closed the connection.
    std::size_t sendNow(const std::string& request) {
        const ssize_t n = ::send(socket.impl()->sockfd(), request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
        throw Poco::Net::NetException("upstream connection closed while sending");
    }

    // Sets the receive time-out to a little less than what is left of the deadline unless what
    // is set is no more than that and not far below it (the next exchanges of a route then set
    // none); throws once nothing is left. A receive that times out before the deadline waits
    // again for the rest.
    void armReceive() {
        const Poco::Timespan left = waitLeft(DEFAULT_IO_TIMEOUT);
        if (armed > left || armed.totalMicroseconds() * 2 < left.totalMicroseconds()) {
            const Poco::Timespan::TimeDiff micros = left.totalMicroseconds();
            armed = Poco::Timespan(deadline->isTimed() && micros > ARM_MARGIN_FROM ? micros / 10 * 9 : micros);
            socket.setReceiveTimeout(armed);
        }
    }

    // What the upstream sends next, in a block of this thread's; empty once it has closed the
    // connection.
    std::string_view receive() {
        thread_local std::array<char, READ_CHUNK> chunk;
        for (;;) {
            armReceive();
            try {
                const int n = socket.receiveBytes(chunk.data(), static_cast<int>(chunk.size()));
                return std::string_view(chunk.data(), static_cast<std::size_t>(std::max(n, 0)));
            } catch (const Poco::TimeoutException&) {
                // What was set may have been less than what is left: wait again for the rest.
                if (!deadline->isTimed()) late();
                armed = Poco::Timespan(0);
            }
        }
    }

    // What is left of the deadline for one wait; throws once nothing is.
    Poco::Timespan waitLeft(Poco::Timespan untimed) const {
        const Poco::Timespan left = deadline->left(untimed);
        if (left.totalMicroseconds() <= 0) late();
        return left;
    }

    [[noreturn]] void late() const {
        const std::string within = " within " + std::to_string(deadline->timeoutMs()) + " ms";
        if (answer.headIn()) throw UnfinishedAnswerException("upstream answer not complete" + within);
        throw Poco::TimeoutException("no upstream answer" + within);
    }

    const Deadline* deadline;  // of the exchange under way
    Poco::Net::StreamSocket socket;
    UpstreamAnswer answer{Router::MAX_BODY_BYTES};
    Poco::Timespan armed{0};  // the receive time-out set on the socket
};

// Kept-alive upstream connections, a few per host and port. A connection idle longer than
// kMaxIdle is dropped rather than reused: upstreams close idle ones after some seconds. A worker
// takes back the connection it gave last when it is idle, so that each connection carries one
// worker's steady stream of requests and the upstream's worker serving it keeps up with it;
// otherwise it takes the one given last.
class UpstreamSessions {
public:
    using Session = std::unique_ptr<UpstreamConnection>;

    // An idle connection that nothing came on since it was given; one that the upstream closed
    // or sent bytes nobody asked for on is closed instead.
    Session take(const std::string& host, Poco::UInt16 port) {
        for (;;) {
            Session session = takeIdle(host, port);
            if (!session || session->quiet()) return session;
        }
    }
    void give(const std::string& host, Poco::UInt16 port, Session session) {
        std::lock_guard lock(mutex);
        auto& idle = pool[{host, port}];
        if (idle.size() < kMaxIdlePerUpstream)
            idle.push_back({std::move(session), std::chrono::steady_clock::now(), std::this_thread::get_id()});
    }

private:
    Session takeIdle(const std::string& host, Poco::UInt16 port) {
        std::vector<Entry> stale;  // closed outside the lock
        Session session;
        {
            std::lock_guard lock(mutex);
            auto& idle = pool[{host, port}];
            const auto now = std::chrono::steady_clock::now();
            for (auto it = idle.begin(); it != idle.end();) {
                if (now - it->since < kMaxIdle) {
                    ++it;
                    continue;
                }
                stale.push_back(std::move(*it));
                it = idle.erase(it);
            }
            if (idle.empty()) return nullptr;
            auto chosen = std::prev(idle.end());
            const auto self = std::this_thread::get_id();
            for (auto it = idle.begin(); it != idle.end(); ++it)
                if (it->owner == self) chosen = it;
            session = std::move(chosen->session);
            idle.erase(chosen);
        }
        return session;
    }

    static constexpr auto kMaxIdle = std::chrono::seconds(2);
    static constexpr std::size_t kMaxIdlePerUpstream = 16;
    struct Entry {
        Session session;
        std::chrono::steady_clock::time_point since;
        std::thread::id owner;  // the worker that gave it
    };
    std::mutex mutex;
    std::map<std::pair<std::string, Poco::UInt16>, std::vector<Entry>> pool;
};

UpstreamSessions& upstreamSessions() {
    static UpstreamSessions sessions;
    return sessions;
}

// Methods that may be sent again when a kept-alive connection turns out closed.
bool idempotent(const std::string& method) {
    static const std::set<std::string> methods = {"GET", "HEAD", "OPTIONS", "PUT", "DELETE"};
    return methods.count(method) > 0;
}

}  // namespace

POCO_IMPLEMENT_EXCEPTION(UnfinishedAnswerException, Poco::TimeoutException, "Upstream answer not complete in time")

UpstreamRequest upstreamRequest(const Request& request, const ProxyTarget& target, const RequestContext& context,
                                std::string_view subPath) {
    const Upstream& base = upstreamOf(target.baseUrl);
    UpstreamRequest out;
    out.host = base.host;
    out.port = base.port;
    const std::string& host = out.host;

    // The path is sent percent-encoded again: decoded bytes could split or redirect the request.
    std::string path;
    Poco::URI::encode(joinedPath(base.path, subPath), "?#", path);
    const std::string uri = path + upstreamQuery(request);
    logging::logDebug() << "restkit.proxy: " << request.method << " " << host << ":" << out.port << uri
                        << " (user=" << (context.authenticated ? context.subject : "-") << ")";

    // An idempotent request goes over a kept-alive connection when one is idle, and once more
    // over a new one when the upstream had closed that connection (no byte of answer, within
    // the deadline); any other over a new connection.
    out.reusable = idempotent(request.method);

    // The request's head as Poco's HTTPRequest writes it once its fields are set: the client's
    // headers in their order, Host and a given Content-Length replaced where they stand, then
    // what the client did not send.
    std::string& bytes = out.bytes;
    std::size_t fields = 0;
    for (const auto& [name, value] : request.headers) fields += name.size() + value.size() + 4;
    bytes.reserve(512 + uri.size() + fields + request.body.size());
    bytes.append(request.method).append(" ").append(uri).append(" HTTP/1.1\r\n");
    bool hostSet = false, lengthSet = false;
    const std::string length = std::to_string(request.body.size());
    for (const auto& [name, value] : request.headers) {
        if (!forwarded(name) || withheld(target, name)) continue;
        if (Poco::icompare(name, "Host") == 0) {
            appendHeader(bytes, name, host);
            hostSet = true;
        } else if (Poco::icompare(name, "Content-Length") == 0) {
            appendHeader(bytes, name, length);
            lengthSet = true;
        } else {
            appendHeader(bytes, name, value);
        }
    }
    if (!hostSet) appendHeader(bytes, "Host", host);
    if (context.authenticated) {
        appendHeader(bytes, "X-User-Id", context.subject);
        appendHeader(bytes, "X-User-Roles", Poco::cat(std::string(","), context.roles.begin(), context.roles.end()));
    }
    // A body goes with its length: the one it came with, or its own when it came chunked.
    if (!lengthSet && !request.body.empty()) appendHeader(bytes, "Content-Length", length);
    appendHeader(bytes, "Connection", out.reusable ? "Keep-Alive" : "Close");
    bytes.append("\r\n").append(request.body);
    return out;
}

void takeAnswer(const UpstreamHead& answer, Response& response, bool headRequest) {
    response.status = static_cast<int32_t>(answer.status());
    // Hop-by-hop headers belong to the upstream connection, not to the caller's; the body goes
    // on whole and de-chunked, with a length of its own, but an answer to HEAD has none: the
    // upstream's length is the one its GET would have.
    for (const auto& [name, value] : answer.fields())
        if (forwarded(name) && (headRequest || !httpserver::sameName(name, "Content-Length")))
            response.headers[std::string(name)] = value;
}

void proxyRequest(const Request& request, Response& response, const ProxyTarget& target,
                  const RequestContext& context, std::string_view subPath) {
    const auto start = std::chrono::steady_clock::now();
    const UpstreamRequest upstream = upstreamRequest(request, target, context, subPath);
    const std::string& host = upstream.host;
    const Poco::UInt16 port = upstream.port;
    const std::string& bytes = upstream.bytes;
    const bool reusable = upstream.reusable;

    const Deadline deadline(target.since == std::chrono::steady_clock::time_point{} ? start : target.since,
                            target.timeoutMs);
    auto session = reusable ? upstreamSessions().take(host, port) : nullptr;
    bool reused = session != nullptr;
    for (;;) {
        if (!session) session = std::make_unique<UpstreamConnection>(host, port, deadline);
        try {
            session->exchange(bytes, request.method == "HEAD", response.body, deadline);
            break;
        } catch (const Poco::TimeoutException&) {
            // The bound held: sending again could only pass it. The upstream may still serve it.
            if (target.heldWhileServed && !session->answerBegun())
                abandonedExchanges().keep(session->connection(), target.heldWhileServed);
            throw;
        } catch (const Poco::Exception&) {
            // A kept-alive connection the upstream had closed meanwhile gives no byte of answer.
            if (!reused || session->answerBegun()) throw;
            session.reset();
            reused = false;
        }
    }
    takeAnswer(session->head(), response, request.method == "HEAD");
    if (reusable && session->reusable()) upstreamSessions().give(host, port, std::move(session));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    logging::logDebug() << "restkit.proxy: -> " << response.status << " in " << elapsed.count() << "ms";
}

}  // namespace korvane::restkit
