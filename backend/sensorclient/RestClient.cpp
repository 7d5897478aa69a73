#include "sensorclient/RestClient.h"

#include "logging/Logger.h"
#include "utils/WriteDeadline.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/StreamSocketImpl.h>
#include <Poco/URI.h>

#include <poll.h>

#include <algorithm>
#include <istream>
#include <stdexcept>
#include <utility>

namespace korvane::tessaro::vex {
namespace {

using logging::logDebug;
using logging::logError;
using logging::logInformation;
using logging::logWarning;

struct Endpoint {
    std::string host;
    uint16_t port;
};

Endpoint endpointOf(const std::string& baseUrl) {
    const Poco::URI uri(baseUrl);
    uint16_t port = uri.getPort();
    if (port == 0) port = uri.getScheme() == "https" ? 443 : 8080;
    return {uri.getHost(), port};
}

std::string lowerCased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

Poco::Timespan timespanOf(int32_t milliseconds) { return Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(milliseconds) * 1000); }

// A socket whose every connect, send and receive waits no longer than the running exchange's
// deadline or the client's cut-off, and that notes when the peer ended the stream. A wait runs in
// slices, each armed for what is left of the exchange at most, so that a cut-off set while it
// waits ends it within a slice.
class DeadlineSocketImpl : public Poco::Net::StreamSocketImpl {
public:
    explicit DeadlineSocketImpl(const std::atomic<std::chrono::steady_clock::rep>& cutoff) : cutoff(cutoff) {}

    void startExchange(std::chrono::steady_clock::time_point at) {
        deadline = at;
        endOfStream = false;
    }
    bool sawEndOfStream() const { return endOfStream; }

    using StreamSocketImpl::connect;
    using StreamSocketImpl::receiveBytes;
    using StreamSocketImpl::sendBytes;
    void connect(const Poco::Net::SocketAddress& address, const Poco::Timespan& timeout) override {
        const Poco::Timespan left = remaining();
        StreamSocketImpl::connect(address, left < timeout ? left : timeout);
    }
    // All of it, as the stream socket's own does, but in slices: a slice may end with part sent.
    int sendBytes(const void* buffer, int length, int flags) override {
        const char* bytes = static_cast<const char*>(buffer);
        int sent = 0;
        while (sent < length) {
            const Poco::Timespan wait = nextWait();
            if (!fits(sendArmed, wait)) setSendTimeout(wait);
            try {
                sent += SocketImpl::sendBytes(bytes + sent, length - sent, flags);
            } catch (const Poco::TimeoutException&) {
                // The slice ended with nothing sent; the next one, while time is left.
            }
        }
        return sent;
    }
    int receiveBytes(void* buffer, int length, int flags) override {
        for (;;) {
            const Poco::Timespan wait = nextWait();
            if (!fits(receiveArmed, wait)) setReceiveTimeout(wait);
            try {
                const int received = StreamSocketImpl::receiveBytes(buffer, length, flags);
                if (received == 0 && length > 0) endOfStream = true;
                return received;
            } catch (const Poco::TimeoutException&) {
                // The slice ended with nothing received; the next one, while time is left.
            }
        }
    }
    // Every setting is noted, the session's own after a connect included.
    void setSendTimeout(const Poco::Timespan& timeout) override {
        StreamSocketImpl::setSendTimeout(timeout);
        sendArmed = timeout;
    }
    void setReceiveTimeout(const Poco::Timespan& timeout) override {
        StreamSocketImpl::setReceiveTimeout(timeout);
        receiveArmed = timeout;
    }

protected:
    ~DeadlineSocketImpl() override = default;

private:
    // True when the armed time-out is the wait wanted, give or take the slack: a time-out left
    // from an earlier exchange or slice is armed again (0 is no limit).
    static bool fits(const Poco::Timespan& armed, const Poco::Timespan& wanted) {
        const auto difference = armed.totalMicroseconds() - wanted.totalMicroseconds();
        return armed.totalMicroseconds() != 0 && difference >= -kSlack && difference <= kSlack;
    }

    // The next slice of a wait: what is left, at most kSlice.
    Poco::Timespan nextWait() const {
        const Poco::Timespan left = remaining();
        return left.totalMicroseconds() < kSlice ? left : Poco::Timespan(kSlice);
    }

    // What is left of the exchange; none left throws (a zero time-out would mean no limit).
    Poco::Timespan remaining() const {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::steady_clock::time_point cut{std::chrono::steady_clock::duration(cutoff.load())};
        if (cut - now < std::chrono::milliseconds(1)) throw Poco::TimeoutException("the client is shut down");
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(std::min(deadline, cut) - now);
        if (left.count() < 1000) throw Poco::TimeoutException("the exchange's deadline has passed");
        return Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(left.count()));
    }

    // How far an armed time-out may differ from the wait wanted; one that close is kept, which
    // spares a system call on every read and write of a quick exchange.
    static constexpr Poco::Timespan::TimeDiff kSlack = 10000;
    // The longest single wait, in microseconds: how late a cut-off may be seen.
    static constexpr Poco::Timespan::TimeDiff kSlice = 200000;

    const std::atomic<std::chrono::steady_clock::rep>& cutoff;
    std::chrono::steady_clock::time_point deadline;
    bool endOfStream = false;
    Poco::Timespan sendArmed{0};  // no limit set yet
    Poco::Timespan receiveArmed{0};
};

class ExchangeSession : public Poco::Net::HTTPClientSession {
public:
    using HTTPClientSession::HTTPClientSession;
    bool holdsUnreadBytes() const { return buffered() > 0; }
    // Connects now what sending the request would connect (a new connection, or a kept one past
    // its keep-alive time), so that what is left of the deadline is taken after it.
    void connectForRequest() {
        if (connected() && !mustReconnect()) return;
        if (connected()) close();
        reconnect();
    }
};

// The whole body, in chunks of 8192 bytes, up to the bound.
void readBody(std::istream& in, std::string& body) {
    char chunk[8192];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        body.append(chunk, static_cast<size_t>(in.gcount()));
        if (body.size() > kMaxResponseBodyBytes) throw std::length_error("response body too large");
    }
}

}  // namespace

// One connection to the server; used by one exchange at a time.
class RestClient::Connection {
public:
    Connection(const std::string& host, uint16_t port, const RestClientConfig& config,
               const std::atomic<std::chrono::steady_clock::rep>& cutoff)
        : socket(new DeadlineSocketImpl(cutoff)), session(Poco::Net::StreamSocket(socket)) {
        session.setHost(host);
        session.setPort(port);
        session.setTimeout(timespanOf(config.connectTimeoutMs), timespanOf(config.timeoutMs), timespanOf(config.timeoutMs));
        session.setKeepAlive(config.keepAlive);
    }

    // Open, with nothing waiting on it: no early answer, no stray bytes, no end of stream.
    bool idleAndOpen() {
        if (!session.connected() || session.holdsUnreadBytes()) return false;
        // One plain poll: the library's own costs four system calls.
        pollfd waiting{socket->sockfd(), POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 0;
    }

    DeadlineSocketImpl* const socket;  // owned by the session's socket
    ExchangeSession session;
};

// A connection taken for one exchange; given back as not reusable unless the exchange says so.
class RestClient::Lease {
public:
    Lease(RestClient& owner, std::unique_ptr<Connection> connection, uint64_t generation)
        : owner(owner), connection(std::move(connection)), generation(generation) {}
    Lease(Lease&& other) noexcept
        : owner(other.owner), connection(std::move(other.connection)), generation(other.generation) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
        if (connection) owner.release(std::move(connection), generation, reusable);
    }

    Connection& operator*() const { return *connection; }
    bool reusable = false;

private:
    RestClient& owner;
    std::unique_ptr<Connection> connection;
    const uint64_t generation;
};

RestClient::RestClient(const std::string& baseUrl, RestClientConfig configuration) : config(std::move(configuration)) {
    const Endpoint endpoint = endpointOf(baseUrl);
    host = endpoint.host;
    port = endpoint.port;
    logInformation() << "restclient: initialized " << host << ":" << port << " (timeout=" << config.timeoutMs << "ms"
                     << " connect=" << config.connectTimeoutMs << "ms"
                     << " keepAlive=" << (config.keepAlive ? "true" : "false") << ")";
}

RestClient::~RestClient() = default;

void RestClient::setBaseUrl(const std::string& baseUrl) {
    const Endpoint endpoint = endpointOf(baseUrl);
    std::vector<std::unique_ptr<Connection>> closing;
    {
        std::lock_guard lock(mutex);
        host = endpoint.host;
        port = endpoint.port;
        ++generation;
        closing.swap(idle);
    }
    logInformation() << "restclient: base URL updated to " << endpoint.host << ":" << endpoint.port;
}

RestResponse RestClient::get(const std::string& path, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_GET, path, {}, headers);
}
RestResponse RestClient::del(const std::string& path, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_DELETE, path, {}, headers);
}
RestResponse RestClient::post(const std::string& path, const std::string& body, const HeaderMap& headers,
                              Deadline deadline) {
    return request(Poco::Net::HTTPRequest::HTTP_POST, path, body, headers, deadline);
}
RestResponse RestClient::put(const std::string& path, const std::string& body, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_PUT, path, body, headers);
}
RestResponse RestClient::patch(const std::string& path, const std::string& body, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_PATCH, path, body, headers);
}

void RestClient::shutdown(std::chrono::milliseconds grace) {
    const auto at = (Clock::now() + grace).time_since_epoch().count();
    {
        std::lock_guard lock(mutex);
        if (at < cutoff.load()) cutoff = at;
    }
    connectionFreed.notify_all();
    logInformation() << "restclient: shut down; exchanges end within " << grace.count() << "ms";
}

RestClient::Lease RestClient::acquire(Clock::time_point deadline) {
    std::vector<std::unique_ptr<Connection>> closing;
    std::unique_lock lock(mutex);
    const auto cut = [this] { return Clock::time_point(Clock::duration(cutoff.load())); };
    // A shutdown wakes the waiters; each waits no longer than the cut-off it finds.
    for (;;) {
        if (cut() <= Clock::now()) throw Poco::TimeoutException("the client is shut down");
        if (busy < kMaxRestConnections) break;
        if (connectionFreed.wait_until(lock, std::min(deadline, cut())) == std::cv_status::timeout &&
            Clock::now() >= deadline)
            throw Poco::TimeoutException("no connection came free before the exchange's deadline");
    }
    ++busy;
    std::unique_ptr<Connection> connection;
    while (!idle.empty() && !connection) {
        std::unique_ptr<Connection> candidate = std::move(idle.back());
        idle.pop_back();
        if (candidate->idleAndOpen())
            connection = std::move(candidate);
        else
            closing.push_back(std::move(candidate));
    }
    const uint64_t current = generation;
    const std::string toHost = host;
    const uint16_t toPort = port;
    lock.unlock();
    try {
        if (!connection) connection = std::make_unique<Connection>(toHost, toPort, config, cutoff);
    } catch (...) {
        release(nullptr, current, false);
        throw;
    }
    return Lease(*this, std::move(connection), current);
}

void RestClient::release(std::unique_ptr<Connection> connection, uint64_t generationOf, bool reusable) {
    {
        std::lock_guard lock(mutex);
        --busy;
        if (connection && reusable && config.keepAlive && generationOf == generation &&
            idle.size() < static_cast<size_t>(kMaxRestConnections))
            idle.push_back(std::move(connection));
    }
    connectionFreed.notify_one();
}

RestResponse RestClient::request(const std::string& method, const std::string& path, const std::string& body,
                                 const HeaderMap& headers, Deadline callerDeadline) {
    const auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(config.timeoutMs);
    if (callerDeadline && *callerDeadline < deadline) deadline = *callerDeadline;
    RestResponse result;
    auto fail = [&](const std::string& error) {
        result.status = 0;
        result.error = error;
        routineLog.failed(method, path);
        logError() << "restclient: " << method << " " << path << " FAILED: " << error << " ("
                   << millisecondsSince(start) << "ms)";
    };
    try {
        Lease lease = acquire(deadline);
        Connection& connection = *lease;
        ExchangeSession& session = connection.session;
        connection.socket->startExchange(deadline);
        Poco::Net::HTTPRequest httpRequest(method, path, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : config.defaultHeaders) httpRequest.set(name, value);
        for (const auto& [name, value] : headers) httpRequest.set(name, value);
        if (!body.empty()) httpRequest.setContentLength(static_cast<std::streamsize>(body.size()));
        // What is left once the connection is had, so that a wait for one or a slow connect counts.
        session.connectForRequest();
        httpRequest.set(utils::kTimeLeftHeader, utils::timeLeftText(deadline));
        std::ostream& out = session.sendRequest(httpRequest);
        result.sent = true;
        if (!body.empty()) out << body;
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        result.status = static_cast<int32_t>(response.getStatus());
        for (const auto& [name, value] : response) result.headers[lowerCased(name)] = value;
        readBody(in, result.body);
        // The body stream keeps a socket failure to itself; it fails the exchange all the same.
        if (const Poco::Exception* failure = session.networkException()) failure->rethrow();
        if (in.bad()) throw Poco::Net::MessageException("response body could not be read");
        if (response.hasContentLength() && static_cast<Poco::Int64>(result.body.size()) != response.getContentLength64())
            throw Poco::Net::MessageException("response body cut short", std::to_string(result.body.size()) + " of " +
                                                                           std::to_string(response.getContentLength64()) + " bytes");
        if (response.getChunkedTransferEncoding() && connection.socket->sawEndOfStream())
            throw Poco::Net::MessageException("response body cut short", "the connection ended inside the chunks");
        const auto elapsed = millisecondsSince(start);
        if (result.status < 200 || result.status > 299) {
            routineLog.failed(method, path);
            logWarning() << "restclient: " << method << " " << path << " -> " << result.status << " (" << elapsed << "ms)";
        } else if (routineLog.answered(method, path, result.status, elapsed)) {
            logDebug() << "restclient: " << method << " " << path << " -> " << result.status << " (" << elapsed << "ms)";
        }
        lease.reusable = !connection.socket->sawEndOfStream();
    } catch (const Poco::Exception& e) {
        fail(e.displayText());
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return result;
}

}  // namespace korvane::tessaro::vex
