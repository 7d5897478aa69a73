#include "httpserver/GatedHttpServer.h"

#include "httpserver/GateResponse.h"
#include "httpserver/PlainHead.h"
#include "httpserver/PlainRequest.h"
#include "httpserver/RequestFraming.h"
#include "httpserver/WorkerPool.h"

#include "logging/Logger.h"

#include <Poco/Buffer.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/String.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponseImpl.h>
#include <Poco/Net/HTTPServerSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/StreamSocketImpl.h>
#include <Poco/Net/TCPServerConnection.h>
#include <Poco/Thread.h>
#include <Poco/ThreadPool.h>
#include <Poco/Clock.h>
#include <Poco/Timestamp.h>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane::httpserver {

namespace {

constexpr std::size_t READ_CHUNK = 16 * 1024;
// What a worker reads of a body its handler left unread before it keeps the connection.
constexpr std::size_t MAX_DRAIN_BYTES = 64 * 1024;
// A response's bytes are sent in blocks of about this size.
constexpr std::size_t MAX_COLLECTED_BYTES = 64 * 1024;
const Poco::Timespan STOP_WAIT(3, 0);

// The gate's deadlines are instants of the steady clock, which a change of the system time
// does not move.
Poco::Clock after(const Poco::Timespan& span) { return Poco::Clock() + span.totalMicroseconds(); }

// Drain: an error answer is sent and the client's further bytes are read and dropped until it
// closes, so that closing with unread bytes does not reset the connection before the answer
// is read. Send: the rest of a handed request's answer waits for the connection to take it.
enum class Phase { Head, Body, Idle, Drain, Send };

// What the gate reads of a refused request's rest before it closes the connection anyway.
constexpr std::size_t MAX_DISCARD_BYTES = 1024 * 1024;
const Poco::Timespan DRAIN_TIME(2, 0);

// The socket of one connection, with the bytes the gate has read ahead of the parser.
class GateSocketImpl final : public Poco::Net::StreamSocketImpl {
public:
    explicit GateSocketImpl(poco_socket_t fd) : StreamSocketImpl(fd) {}

    using StreamSocketImpl::receiveBytes;

    // Read-ahead first. While the head is parsed the socket is not read: the gate has the whole
    // head, or as much of it as it takes, so a longer one ends at the end of the read-ahead.
    // Afterwards every read is bounded by the body deadline.
    int receiveBytes(void* buffer, int length, int flags = 0) override {
        if (at < pending.size()) {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), pending.size() - at);
            std::memcpy(buffer, pending.data() + at, n);
            at += n;
            return static_cast<int>(n);
        }
        if (!socketReads) return 0;
        sendCollected();  // a 100 Continue, say, goes out before the body is awaited
        const Poco::Timespan left = deadline - Poco::Clock();
        if (left <= 0) throw Poco::TimeoutException("request body time-out");
        if (!poll(std::min(left, ioTimeout), SELECT_READ)) throw Poco::TimeoutException("request body time-out");
        return StreamSocketImpl::receiveBytes(buffer, length, flags);
    }

    // While a worker serves, what the response writes is collected and sent at once when the
    // response is complete (head and body in one segment), before the next read of the socket,
    // or when it grows past a block.
    using StreamSocketImpl::sendBytes;
    int sendBytes(const void* buffer, int length, int flags = 0) override {
        if (holding) {
            if (length > 0) output.append(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
            return length;
        }
        if (!collecting || flags != 0) {
            sendCollected();
            return StreamSocketImpl::sendBytes(buffer, length, flags);
        }
        if (length > 0) output.append(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
        if (output.size() >= MAX_COLLECTED_BYTES) sendCollected();
        return length;
    }

    // Sends what the connection takes now of what is collected; false when it is broken.
    bool sendWithoutWaiting() {
        std::size_t sent = 0;
        while (sent < output.size()) {
            const ssize_t n = ::send(sockfd(), output.data() + sent, output.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR) continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            else return false;
        }
        output.erase(0, sent);
        return true;
    }

    // Throws as the socket's sendBytes does; what was collected is dropped then.
    void sendCollected() {
        if (output.empty()) return;
        // The buffer keeps its room for the connection's next response.
        struct Clear {
            std::string& bytes;
            ~Clear() { bytes.clear(); }
        } clear{output};
        for (std::size_t sent = 0; sent < output.size();) {
            const int n = StreamSocketImpl::sendBytes(output.data() + sent, static_cast<int>(output.size() - sent));
            if (n <= 0) throw Poco::IOException("response not sent");
            sent += static_cast<std::size_t>(n);
        }
    }

    // A body that the end of the connection ends (Poco shuts the sending side) follows its head.
    void shutdownSend() override {
        if (holding) return;  // the connection closes once what is held is sent
        sendCollected();
        StreamSocketImpl::shutdownSend();
    }

    // A connection's addresses do not change, and each request's session sets the same
    // time-outs again: the system is asked once.
    Poco::Net::SocketAddress address() override {
        if (!local) local = StreamSocketImpl::address();
        return *local;
    }
    Poco::Net::SocketAddress peerAddress() override {
        if (!peer) peer = StreamSocketImpl::peerAddress();
        return *peer;
    }
    void setReceiveTimeout(const Poco::Timespan& timeout) override {
        if (receiveTimeout == timeout) return;
        StreamSocketImpl::setReceiveTimeout(timeout);
        receiveTimeout = timeout;
    }
    void setSendTimeout(const Poco::Timespan& timeout) override {
        if (sendTimeout == timeout) return;
        StreamSocketImpl::setSendTimeout(timeout);
        sendTimeout = timeout;
    }

    std::string unread() const { return pending.substr(at); }

    void restart(std::string bytes) {
        pending = std::move(bytes);
        // A request read ahead waited behind the one before it, which was the client's to send:
        // its own wait starts now.
        if (!pending.empty()) arrivedAt = std::chrono::steady_clock::now();
        at = 0;
        socketReads = false;
        continueSent = false;
        scannedTo = 0;
        headEnd = 0;
        bodyEnd = 0;
        chunked = false;
        chunks = {};
        headTooLarge = false;
    }

    std::string pending;
    std::size_t at = 0;
    // When the first byte of the request in pending arrived (a request read ahead behind another,
    // when the other was answered).
    std::chrono::steady_clock::time_point arrivedAt;
    bool socketReads = false;
    Poco::Clock deadline;
    Poco::Clock headDeadline;
    Poco::Timespan ioTimeout{5, 0};
    bool continueSent = false;
    bool collecting = false;
    // A handed request's answer: every byte is collected, none sent, however long it grows.
    bool holding = false;
    bool keepAfterSend = false;  // in Send: whether the connection is kept once all is sent
    std::string output;

    // The gate's view.
    Phase phase = Phase::Head;
    std::size_t scannedTo = 0;
    std::size_t headEnd = 0;
    std::size_t bodyEnd = 0;
    bool chunked = false;
    ChunkScan chunks;
    bool headTooLarge = false;  // no end of the head within GateSettings::maxHeadBytes
    std::size_t discarded = 0;

protected:
    ~GateSocketImpl() override = default;

private:
    std::optional<Poco::Net::SocketAddress> local;
    std::optional<Poco::Net::SocketAddress> peer;
    std::optional<Poco::Timespan> receiveTimeout;
    std::optional<Poco::Timespan> sendTimeout;
};

GateSocketImpl& gateImpl(Poco::Net::StreamSocket& socket) { return static_cast<GateSocketImpl&>(*socket.impl()); }

// The arrival of the request a worker's handler serves, for servedRequestArrival.
thread_local std::optional<std::chrono::steady_clock::time_point> servedArrival;

struct ServedArrival {
    explicit ServedArrival(std::chrono::steady_clock::time_point at) { servedArrival = at; }
    ~ServedArrival() { servedArrival.reset(); }
};

}  // namespace

struct GatedHttpServer::Impl {
    Impl(Poco::Net::HTTPRequestHandlerFactory::Ptr factory, const Poco::Net::ServerSocket& socket,
         Poco::Net::HTTPServerParams::Ptr params, GateSettings settings)
        : factory(std::move(factory)),
          listener(socket),
          params(std::move(params)),
          settings(std::move(settings)),
          pool("http_worker", 1, std::max(1, this->params->getMaxThreads()),
               std::max(1, static_cast<int>(this->params->getThreadIdleTime().totalSeconds()))) {}

    void gateLoop();
    void accept();
    void read(int fd);
    enum class Progress { More, Ready };
    Progress examine(Poco::Net::StreamSocket& socket) const;
    void advance(Poco::Net::StreamSocket socket);
    void dispatch(Poco::Net::StreamSocket socket);
    void dispatchReady();
    void enqueue(Poco::Net::StreamSocket socket);
    void park(Poco::Net::StreamSocket socket, bool fresh = false);
    void parkToSend(Poco::Net::StreamSocket socket);
    void sendRest(Poco::Net::StreamSocket socket);
    bool handOver(Poco::Net::StreamSocket& socket);
    // A complete request the taker takes, split into `head`.
    bool handable(GateSocketImpl& impl, PlainHead& head) const;
    // Sets a kept connection's phase and deadline for its next request.
    void keepForNext(GateSocketImpl& impl) const;
    void expire();
    void takeReturned();
    std::size_t queueLimit() const { return static_cast<std::size_t>(std::max(0, params->getMaxQueued())); }
    void wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const auto ignored = ::write(wakeFd, &one, sizeof one);
    }

    // Worker side.
    void serve(Poco::Net::StreamSocket& socket);
    bool serveOne(Poco::Net::StreamSocket& socket);
    enum class Next { Here, Gate, Close };
    Next awaitNext(Poco::Net::StreamSocket& socket);
    Next awaitNextWaiting(Poco::Net::StreamSocket& socket);
    // The connection's head split as plain (the session then reads on past it), or null when it
    // is not plain and Poco's parser reads it.
    static const PlainHead* plainHead(GateSocketImpl& impl);
    // Answers a request the parser refused (400) or whose head is too long (431), and leaves
    // the connection to be drained by the gate.
    void refuse(Poco::Net::HTTPServerSession& session, Poco::Net::StreamSocket& socket, bool headTooLarge) const;
    void handBack(const Poco::Net::StreamSocket& socket) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            returned.push_back(socket);
        }
        wake();
    }

    Poco::Net::HTTPRequestHandlerFactory::Ptr factory;
    Poco::Net::ServerSocket listener;
    Poco::Net::HTTPServerParams::Ptr params;
    GateSettings settings;
    Poco::ThreadPool pool;
    std::unique_ptr<WorkerPool> workers;
    Poco::Thread gateThread{"http_gate"};
    int wakeFd = -1;
    int epollFd = -1;
    bool running = false;
    std::atomic<bool> stopRequested{false};

    // Gate thread only.
    std::unordered_map<int, Poco::Net::StreamSocket> waiting;
    std::deque<Poco::Net::StreamSocket> ready;  // complete requests the queue has no room for
    std::atomic<std::size_t> readyCount{0};
    bool acceptPaused = false;
    Poco::Clock acceptPausedUntil;

    std::mutex mutex;  // guards what follows
    bool stopping = false;
    std::vector<Poco::Net::StreamSocket> returned;
    std::unordered_set<Poco::Net::StreamSocket*> serving;
    std::atomic<std::size_t> servingCount{0};
    std::atomic<std::size_t> handedCount{0};  // handed requests not yet dropped by their taker
};

namespace {

class GateConnection final : public Poco::Net::TCPServerConnection {
public:
    GateConnection(const Poco::Net::StreamSocket& socket, GatedHttpServer::Impl& gate)
        : TCPServerConnection(socket), gate(gate) {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.serving.insert(&this->socket());
    }
    ~GateConnection() override {
        {
            std::lock_guard<std::mutex> lock(gate.mutex);
            gate.serving.erase(&socket());
            --gate.servingCount;
        }
        if (gate.readyCount) gate.wake();  // the queue has room again
    }
    void run() override { gate.serve(socket()); }

private:
    GatedHttpServer::Impl& gate;
};

// The Date header's value for now, formatted once a second per thread.
const std::string& httpDateNow() {
    thread_local std::time_t second = -1;
    thread_local std::string text;
    const Poco::Timestamp now;
    if (now.epochTime() != second) {
        second = now.epochTime();
        text = Poco::DateTimeFormatter::format(now, Poco::DateTimeFormat::HTTP_FORMAT);
    }
    return text;
}

// Reads what the handler left of the body, so that the next request starts where it should.
bool bodyConsumed(Poco::Net::HTTPServerRequest& request) {
    if (!request.hasContentLength() && !request.getChunkedTransferEncoding()) return true;
    std::istream& stream = request.stream();
    stream.exceptions(std::ios::goodbit);
    char buffer[4096];
    std::size_t total = 0;
    while (stream && total <= MAX_DRAIN_BYTES) {
        stream.read(buffer, sizeof buffer);
        total += static_cast<std::size_t>(stream.gcount());
    }
    return stream.eof() && !stream.bad();
}

// The parser's refusals of a header name or value over its length limit, or of too many fields.
bool headFieldTooLarge(const Poco::Exception& e) {
    const std::string& text = e.message();
    for (const char* prefix : {"Field name too long", "Field value too long", "Folded field value too long",
                               "Too many header fields"})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Poco's head parser takes a 0xFF byte for the end of its input and reads the rest of the head
// wrongly (a field cut short, the fields after it lost): such a head is malformed here.
bool unreadableByParser(const GateSocketImpl& impl) {
    const std::size_t end = impl.headEnd > impl.at ? impl.headEnd : impl.pending.size();
    return std::string_view(impl.pending).substr(impl.at, end - impl.at).find('\xff') != std::string_view::npos;
}

// What RFC 9112 forbids in a head that Poco's parser lets through or takes for something else: a
// CR not followed by LF (read as part of a field, or a field too large), and white space between
// a field's name and its colon (a name another parser would trim: X-User-Roles : …). Empty when
// the head has neither.
std::string malformedHead(const GateSocketImpl& impl) {
    const std::size_t end = impl.headEnd > impl.at ? impl.headEnd : impl.pending.size();
    const std::string_view head = std::string_view(impl.pending).substr(impl.at, end - impl.at);
    for (std::size_t cr = head.find('\r'); cr != std::string_view::npos; cr = head.find('\r', cr + 1))
        if (cr + 1 < head.size() && head[cr + 1] != '\n') return "a CR without LF in the request head";
    for (std::size_t line = head.find('\n'); line != std::string_view::npos; line = head.find('\n', line + 1)) {
        const std::size_t lineEnd = std::min(head.find('\n', line + 1), head.size());
        const std::string_view field = head.substr(line + 1, lineEnd - line - 1);
        if (field.empty() || field[0] == ' ' || field[0] == '\t') continue;  // the end, or a folded value
        const std::size_t colon = field.find(':');
        if (colon != std::string_view::npos && colon > 0 && (field[colon - 1] == ' ' || field[colon - 1] == '\t'))
            return "white space before a field's colon";
    }
    return {};
}

// A Content-Length that is negative, given twice with different values, or beside a
// Transfer-Encoding (a request framed two ways, which a peer may split otherwise).
bool contradictoryLength(const Poco::Net::HTTPServerRequest& request) {
    if (!request.hasContentLength()) return false;
    if (request.has(Poco::Net::HTTPMessage::TRANSFER_ENCODING)) return true;
    if (request.getContentLength64() < 0) return true;
    const std::string& first = request.get(Poco::Net::HTTPMessage::CONTENT_LENGTH);
    for (auto it = request.find(Poco::Net::HTTPMessage::CONTENT_LENGTH);
         it != request.end() && Poco::icompare(it->first, Poco::Net::HTTPMessage::CONTENT_LENGTH) == 0; ++it)
        if (it->second != first) return true;
    return false;
}

// What a worker and a handed request set on every response before its handler runs.
void prepareResponse(const Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
                     const Poco::Net::HTTPServerParams& params) {
    response.set("Date", httpDateNow());
    response.setVersion(request.getVersion());
    // Each request has a session of its own, so Poco's count of requests per connection does
    // not apply: a connection carries any number of them.
    response.setKeepAlive(params.getKeepAlive() && request.getKeepAlive());
    if (!params.getSoftwareVersion().empty()) response.set("Server", params.getSoftwareVersion());
}

// A request of a plain head without a body, served by the gate's taker on a thread of its own.
// Its head's texts stand in the connection's bytes, which nothing changes until end.
class HandedConnection final : public HandedRequest {
public:
    HandedConnection(GatedHttpServer::Impl& gate, Poco::Net::StreamSocket socket, PlainHead head)
        : gate(gate), socket(std::move(socket)), head(std::move(head)) {}

    ~HandedConnection() override {
        asked.reset();
        answer.reset();
        if (session) session->detachSocket();
        std::lock_guard<std::mutex> lock(gate.mutex);
        --gate.servingCount;
        --gate.handedCount;
        if (!gate.stopping && gate.readyCount) gate.wake();  // the count of connections has room again
    }

    void open() override {
        GateSocketImpl& impl = gateImpl(socket);
        impl.at = impl.headEnd;
        impl.collecting = true;
        impl.holding = true;
        session = std::make_unique<Poco::Net::HTTPServerSession>(socket, gate.params);
        answer = std::make_unique<GateResponse>(*session, impl, head.method == "HEAD");
        asked = std::make_unique<PlainRequest>(head, *answer, *session, gate.params);
        prepareResponse(*asked, *answer, *gate.params);
    }
    Poco::Net::HTTPServerRequest& request() override { return *asked; }
    Poco::Net::HTTPServerResponse& response() override { return *answer; }
    std::chrono::steady_clock::time_point arrival() const override {
        return static_cast<const GateSocketImpl&>(*socket.impl()).arrivedAt;
    }

    Next end() override {
        if (!answer) return Next::Left;
        GateSocketImpl& impl = gateImpl(socket);
        const bool keepAlive = gate.params->getKeepAlive() && answer->getKeepAlive() && answer->sent();
        asked.reset();
        answer.reset();  // its stream ends the body
        impl.collecting = false;
        impl.holding = false;
        Poco::Buffer<char> rest(0);
        session->drainBuffer(rest);
        std::string next(rest.begin(), rest.size());
        next += impl.unread();
        session->detachSocket();
        session.reset();
        impl.restart(std::move(next));
        if (!impl.sendWithoutWaiting()) return Next::Left;  // broken: closed with the last copy of its socket
        if (!impl.output.empty()) {
            impl.keepAfterSend = keepAlive;
            impl.phase = Phase::Send;
            impl.deadline = after(gate.params->getTimeout());
            return leave();
        }
        if (!keepAlive) return Next::Left;
        gate.keepForNext(impl);
        return impl.phase == Phase::Idle ? Next::Wait : nextReady();
    }

    int fd() const override { return socket.impl()->sockfd(); }

    Next next() override {
        GateSocketImpl& impl = gateImpl(socket);
        char buffer[READ_CHUNK];
        const ssize_t n = ::recv(fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Next::Wait;
        if (n <= 0) return Next::Left;  // closed by the client, or broken
        if (impl.pending.empty()) impl.arrivedAt = std::chrono::steady_clock::now();
        if (impl.phase == Phase::Idle) {
            impl.phase = Phase::Head;
            impl.deadline = after(gate.settings.headTimeout);
        }
        impl.pending.append(buffer, static_cast<std::size_t>(n));
        return nextReady();
    }

    void handBack() override { leave(); }

private:
    // A next request that is complete and the taker's is served here; one that is not goes on
    // at the gate.
    Next nextReady() {
        GateSocketImpl& impl = gateImpl(socket);
        if (gate.examine(socket) == GatedHttpServer::Impl::Progress::More) return Next::Wait;
        if (!gate.handable(impl, head)) return leave();
        return Next::Serve;
    }
    Next leave() {
        gate.handBack(socket);
        return Next::Left;
    }

public:

private:
    GatedHttpServer::Impl& gate;
    Poco::Net::StreamSocket socket;
    PlainHead head;
    std::unique_ptr<Poco::Net::HTTPServerSession> session;
    std::unique_ptr<GateResponse> answer;
    std::unique_ptr<PlainRequest> asked;
};

}  // namespace

// One epoll set: the wake-up event, the listening socket, and every waiting connection armed
// for one readiness report at a time (a connection with a worker stays in the set, disarmed).
void GatedHttpServer::Impl::gateLoop() {
    constexpr uint64_t WAKE = ~uint64_t{0};
    constexpr uint64_t LISTENER = WAKE - 1;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = WAKE;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event);
    event.data.u64 = LISTENER;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, listener.impl()->sockfd(), &event);
    std::vector<epoll_event> events(256);
    Poco::Clock nextExpiry;
    while (!stopRequested) {
        // Deadlines are checked every 100 ms at most.
        const int waitMs = !ready.empty() ? 20 : (waiting.empty() && !acceptPaused) ? 1000 : 100;
        const int count = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), waitMs);
        if (count < 0 && errno != EINTR) {
            logging::logError() << "http gate: epoll_wait failed: " << std::strerror(errno);
            Poco::Thread::sleep(100);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const uint64_t what = events[static_cast<std::size_t>(i)].data.u64;
            try {
                if (what == WAKE) {
                    uint64_t ignored = 0;
                    [[maybe_unused]] const auto n = ::read(wakeFd, &ignored, sizeof ignored);
                    takeReturned();
                } else if (what == LISTENER) {
                    accept();
                } else {
                    read(static_cast<int>(what));
                }
            } catch (const std::exception& e) {
                // The connection at hand is lost (closed with its last copy), the others go on.
                const auto* poco = dynamic_cast<const Poco::Exception*>(&e);
                logging::logError() << "http gate: " << (poco ? poco->displayText() : std::string(e.what()));
            }
        }
        const Poco::Clock now;
        if (acceptPaused && now >= acceptPausedUntil) {
            acceptPaused = false;
            epoll_event again{};
            again.events = EPOLLIN;
            again.data.u64 = LISTENER;
            ::epoll_ctl(epollFd, EPOLL_CTL_ADD, listener.impl()->sockfd(), &again);
        }
        if (now >= nextExpiry) {
            expire();
            nextExpiry = now + 100000;
        }
        dispatchReady();
    }
    waiting.clear();
    ready.clear();
}

void GatedHttpServer::Impl::accept() {
    for (;;) {
        const int fd = ::accept4(listener.impl()->sockfd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: the pending connections wait in the backlog until some
                // close, and the listener, still readable, is left out of the set meanwhile.
                ::epoll_ctl(epollFd, EPOLL_CTL_DEL, listener.impl()->sockfd(), nullptr);
                acceptPausedUntil = after(Poco::Timespan(0, 100000));
                acceptPaused = true;
            }
            return;
        }
        if (waiting.size() + ready.size() + servingCount >= settings.maxConnections) {
            ::close(fd);
            continue;
        }
        Poco::Net::StreamSocket socket(new GateSocketImpl(fd));
        try {
            socket.setNoDelay(true);
        } catch (const Poco::Exception&) {
        }
        GateSocketImpl& impl = gateImpl(socket);
        impl.ioTimeout = params->getTimeout();
        impl.phase = Phase::Head;
        // A new connection sends its first byte within the I/O time-out, and its whole head
        // within the head's.
        const Poco::Clock now;
        impl.headDeadline = now + settings.headTimeout.totalMicroseconds();
        impl.deadline = now + std::min(settings.headTimeout, params->getTimeout()).totalMicroseconds();
        park(socket, true);
    }
}

void GatedHttpServer::Impl::read(int fd) {
    const auto it = waiting.find(fd);
    if (it == waiting.end()) return;
    Poco::Net::StreamSocket socket = it->second;
    GateSocketImpl& impl = gateImpl(socket);
    if (impl.phase == Phase::Send) {
        waiting.erase(it);
        return sendRest(socket);
    }
    char buffer[READ_CHUNK];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    waiting.erase(it);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return park(socket);
    if (impl.phase == Phase::Drain) {
        if (n <= 0) return;
        impl.discarded += static_cast<std::size_t>(n);
        if (impl.discarded <= MAX_DISCARD_BYTES) park(socket);
        return;
    }
    // A client that ends its side within the body still gets its answer (a body that is cut off).
    if (n == 0 && impl.phase == Phase::Body) return dispatch(socket);
    if (n <= 0) return;  // closed by the client, or broken
    if (impl.pending.empty()) impl.arrivedAt = std::chrono::steady_clock::now();
    if (impl.phase == Phase::Idle) {
        impl.phase = Phase::Head;
        impl.deadline = after(settings.headTimeout);
    } else if (impl.pending.empty()) {
        impl.deadline = impl.headDeadline;
    }
    impl.pending.append(buffer, static_cast<std::size_t>(n));
    advance(socket);
}

// How far a connection's bytes go: More when its request is not complete yet, Ready when it
// goes to a worker (complete, or for the worker's parser to refuse).
GatedHttpServer::Impl::Progress GatedHttpServer::Impl::examine(Poco::Net::StreamSocket& socket) const {
    GateSocketImpl& impl = gateImpl(socket);
    if (impl.phase == Phase::Head) {
        const std::size_t end = headEnd(impl.pending, impl.scannedTo);
        if (end == std::string::npos) {
            if (impl.pending.size() > settings.maxHeadBytes) {
                impl.headTooLarge = true;
                return Progress::Ready;
            }
            impl.scannedTo = impl.pending.size() > 2 ? impl.pending.size() - 2 : 0;
            return Progress::More;
        }
        impl.headEnd = end;
        if (!needsParse(std::string_view(impl.pending).substr(0, end))) return Progress::Ready;
        Poco::Net::HTTPRequest request;
        try {
            std::istringstream head(impl.pending.substr(0, end));
            request.read(head);
            if (request.getExpectContinue()) {
                static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(socket.impl()->sockfd(), kContinue, sizeof kContinue - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                impl.continueSent = true;
            }
            if (request.getChunkedTransferEncoding()) {
                impl.chunked = true;
            } else {
                if (!request.hasContentLength()) return Progress::Ready;
                const Poco::Int64 length = request.getContentLength64();
                if (length < 0 || static_cast<Poco::UInt64>(length) > settings.maxGateBodyBytes) return Progress::Ready;
                impl.bodyEnd = end + static_cast<std::size_t>(length);
            }
        } catch (const Poco::Exception&) {
            return Progress::Ready;  // the worker's parser answers it
        }
        impl.phase = Phase::Body;
        impl.deadline = after(settings.bodyTimeout);
    }
    if (impl.chunked) {
        const Chunks state = chunkedBody(impl.pending, impl.headEnd, impl.chunks, settings.maxGateBodyBytes);
        return state == Chunks::Incomplete ? Progress::More : Progress::Ready;
    }
    if (impl.pending.size() < impl.bodyEnd) return Progress::More;
    return Progress::Ready;
}

// Moves a connection on as far as its bytes allow: waiting for more, or to a worker.
void GatedHttpServer::Impl::advance(Poco::Net::StreamSocket socket) {
    if (examine(socket) == Progress::More) return park(socket);
    dispatch(std::move(socket));
}

void GatedHttpServer::Impl::park(Poco::Net::StreamSocket socket, bool fresh) {
    const int fd = socket.impl()->sockfd();
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.u64 = static_cast<uint64_t>(fd);
    if (::epoll_ctl(epollFd, fresh ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event) != 0) return;  // closes it
    waiting.emplace(fd, std::move(socket));
}

void GatedHttpServer::Impl::parkToSend(Poco::Net::StreamSocket socket) {
    const int fd = socket.impl()->sockfd();
    epoll_event event{};
    event.events = EPOLLOUT | EPOLLONESHOT;
    event.data.u64 = static_cast<uint64_t>(fd);
    if (::epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event) != 0) return;  // closes it
    waiting.emplace(fd, std::move(socket));
}

// The rest of a handed request's answer, as the connection takes it.
void GatedHttpServer::Impl::sendRest(Poco::Net::StreamSocket socket) {
    GateSocketImpl& impl = gateImpl(socket);
    if (!impl.sendWithoutWaiting()) return;
    if (!impl.output.empty()) return parkToSend(socket);
    if (!impl.keepAfterSend) return;
    keepForNext(impl);
    if (impl.phase == Phase::Idle) return park(socket);
    advance(socket);
}

void GatedHttpServer::Impl::keepForNext(GateSocketImpl& impl) const {
    if (impl.pending.empty()) {
        impl.phase = Phase::Idle;
        impl.deadline = after(params->getKeepAliveTimeout());
    } else {
        impl.phase = Phase::Head;
        impl.deadline = after(settings.headTimeout);
    }
}

// A complete GET or HEAD of a plain head without a body that the taker takes goes to it: no
// header that frames a body or asks for a 100 Continue, or only a Content-Length of 0.
bool GatedHttpServer::Impl::handable(GateSocketImpl& impl, PlainHead& head) const {
    const HandOver& taker = settings.handOver;
    if (!taker.serve || !taker.takes) return false;
    if (impl.headTooLarge || impl.headEnd == 0 || impl.at != 0 || impl.continueSent) return false;
    const bool emptyBody = impl.phase == Phase::Body && !impl.chunked && impl.bodyEnd == impl.headEnd;
    if (impl.phase != Phase::Head && !emptyBody) return false;
    if (!splitPlainHead(std::string_view(impl.pending).substr(0, impl.headEnd), head)) return false;
    if (emptyBody)
        for (const auto& [name, value] : head.fields)
            if ((sameName(name, "Content-Length") && value != "0") || sameName(name, "Transfer-Encoding")) return false;
    return (head.method == "GET" || head.method == "HEAD") && taker.takes(head.method, head.uri);
}

bool GatedHttpServer::Impl::handOver(Poco::Net::StreamSocket& socket) {
    PlainHead head;
    if (!handable(gateImpl(socket), head)) return false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++servingCount;
        ++handedCount;
    }
    settings.handOver.serve(std::make_shared<HandedConnection>(*this, socket, std::move(head)));
    return true;
}

void GatedHttpServer::Impl::dispatch(Poco::Net::StreamSocket socket) {
    if (handOver(socket)) return;
    // Poco's queue refuses what does not fit; a complete request waits here instead.
    if (!ready.empty() || workers->queued() >= queueLimit()) {
        ready.push_back(std::move(socket));
        readyCount = ready.size();
        return;
    }
    enqueue(std::move(socket));
}

void GatedHttpServer::Impl::dispatchReady() {
    while (!ready.empty() && workers->queued() < queueLimit()) {
        enqueue(std::move(ready.front()));
        ready.pop_front();
    }
    readyCount = ready.size();
}

void GatedHttpServer::Impl::enqueue(Poco::Net::StreamSocket socket) {
    ++servingCount;
    // A full queue refuses the connection; it closes with the last copy of its socket.
    if (!workers->enqueue(socket)) --servingCount;
}

void GatedHttpServer::Impl::expire() {
    const Poco::Clock now;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (gateImpl(it->second).deadline <= now) it = waiting.erase(it);
        else ++it;
    }
}

void GatedHttpServer::Impl::takeReturned() {
    std::vector<Poco::Net::StreamSocket> back;
    {
        std::lock_guard<std::mutex> lock(mutex);
        back.swap(returned);
    }
    // The worker has set each one's phase and deadline for its next request.
    for (auto& socket : back) {
        const Phase phase = gateImpl(socket).phase;
        if (phase == Phase::Idle || phase == Phase::Drain) park(socket);
        else if (phase == Phase::Send) parkToSend(socket);
        else advance(socket);
    }
}

void GatedHttpServer::Impl::refuse(Poco::Net::HTTPServerSession& session, Poco::Net::StreamSocket& socket,
                                    bool headTooLarge) const {
    GateSocketImpl& impl = gateImpl(socket);
    session.setKeepAlive(false);
    try {
        {  // the response's stream sends its last bytes when it ends
            Poco::Net::HTTPServerResponseImpl response(session);
            response.setVersion(Poco::Net::HTTPMessage::HTTP_1_1);
            response.setStatusAndReason(headTooLarge ? Poco::Net::HTTPResponse::HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE
                                                     : Poco::Net::HTTPResponse::HTTP_BAD_REQUEST);
            response.setKeepAlive(false);
            response.setDate(Poco::Timestamp());
            if (!params->getSoftwareVersion().empty()) response.set("Server", params->getSoftwareVersion());
            const std::string& type = headTooLarge ? settings.headTooLargeContentType : settings.badRequestContentType;
            const std::string& body = headTooLarge ? settings.headTooLargeBody : settings.badRequestBody;
            if (!type.empty()) response.setContentType(type);
            response.setContentLength64(static_cast<Poco::Int64>(body.size()));
            response.send() << body;
        }
        impl.collecting = false;
        impl.sendCollected();
        socket.shutdownSend();
        impl.phase = Phase::Drain;
        impl.discarded = 0;
        impl.deadline = after(DRAIN_TIME);
        session.detachSocket();  // the gate drains it; the session's end must not close it
    } catch (const Poco::Exception&) {
    }
}

// The requests of one connection, as long as they follow each other closely; a connection that
// stays open goes back to the gate.
void GatedHttpServer::Impl::serve(Poco::Net::StreamSocket& socket) {
    try {
        socket.setSendTimeout(params->getTimeout());
    } catch (const Poco::Exception&) {
        return;
    }
    while (serveOne(socket)) {
        const Next next = awaitNext(socket);
        if (next == Next::Close) return;
        if (next == Next::Gate) return handBack(socket);
    }
    if (gateImpl(socket).phase == Phase::Drain) handBack(socket);
}

// One request; true when the connection stays open, set for its next request.
bool GatedHttpServer::Impl::serveOne(Poco::Net::StreamSocket& socket) {
    GateSocketImpl& impl = gateImpl(socket);
    impl.collecting = true;
    Poco::Net::HTTPServerSession session(socket, params);
    // Sends what is collected once the response is complete, before the session closes.
    struct SendCollected {
        GateSocketImpl& impl;
        ~SendCollected() {
            impl.collecting = false;
            try {
                impl.sendCollected();
            } catch (const Poco::Exception&) {
            }
        }
    } sendCollected{impl};
    bool keepAlive = false;
    {
        std::unique_ptr<Poco::Net::HTTPServerResponse> answer;
        std::unique_ptr<Poco::Net::HTTPServerRequest> request;
        if (impl.headTooLarge) {
            logging::logWarning() << "http: 431 for a request head over " << settings.maxHeadBytes << " bytes";
            refuse(session, socket, true);
            return false;
        }
        try {
            if (const PlainHead* head = plainHead(impl)) {
                auto gateResponse = std::make_unique<GateResponse>(session, impl, head->method == "HEAD");
                request = std::make_unique<PlainRequest>(*head, *gateResponse, session, params);
                answer = std::move(gateResponse);
            } else {
                if (unreadableByParser(impl)) throw Poco::Net::MessageException("a 0xFF byte in the request head");
                if (const std::string fault = malformedHead(impl); !fault.empty())
                    throw Poco::Net::MessageException(fault);
                auto pocoResponse = std::make_unique<Poco::Net::HTTPServerResponseImpl>(session);
                request = std::make_unique<Poco::Net::HTTPServerRequestImpl>(*pocoResponse, session, params);
                answer = std::move(pocoResponse);
            }
            if (contradictoryLength(*request)) throw Poco::Net::MessageException("contradictory Content-Length");
        } catch (const Poco::Net::NoMessageException&) {
            return false;
        } catch (const ClientGoneException& e) {
            logging::logDebug() << "http: " << e.displayText();
            return false;
        } catch (const Poco::Exception& e) {
            // A malformed request line or header, or a Content-Length that is not a number; a
            // header field over the parser's limits is a head too large.
            const bool tooLarge = headFieldTooLarge(e);
            logging::logWarning() << "http: " << (tooLarge ? 431 : 400) << " for a malformed request: "
                                  << e.displayText();
            refuse(session, socket, tooLarge);
            return false;
        }
        impl.socketReads = true;
        impl.deadline = after(settings.bodyTimeout);
        Poco::Net::HTTPServerResponse& response = *answer;
        try {
            prepareResponse(*request, response, *params);
            std::unique_ptr<Poco::Net::HTTPRequestHandler> handler(factory->createRequestHandler(*request));
            if (!handler) return false;
            if (request->getExpectContinue() && !impl.continueSent &&
                response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK)
                response.sendContinue();
            const ServedArrival arrival(impl.arrivedAt);
            handler->handleRequest(*request, response);
            keepAlive = params->getKeepAlive() && response.getKeepAlive() && response.sent() && bodyConsumed(*request);
        } catch (const Poco::Exception&) {
            if (!response.sent()) {
                try {
                    response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_INTERNAL_SERVER_ERROR);
                    response.setKeepAlive(false);
                    response.setContentLength(0);
                    response.send();
                } catch (...) {
                }
            }
            return false;
        }
        request.reset();
    }  // the response's stream ends its body here (a chunked one with its last chunk)
    impl.collecting = false;
    try {
        impl.sendCollected();
    } catch (const Poco::Exception&) {
        return false;
    }
    if (!keepAlive || !socket.impl()->initialized()) return false;
    Poco::Buffer<char> rest(0);
    session.drainBuffer(rest);
    std::string next(rest.begin(), rest.size());
    next += impl.unread();
    session.detachSocket();
    impl.restart(std::move(next));
    keepForNext(impl);
    return true;
}

const PlainHead* GatedHttpServer::Impl::plainHead(GateSocketImpl& impl) {
    thread_local PlainHead head;
    if (impl.at != 0 || impl.headEnd == 0 || impl.headEnd > impl.pending.size()) return nullptr;
    if (!splitPlainHead(std::string_view(impl.pending).substr(0, impl.headEnd), head)) return nullptr;
    impl.at = impl.headEnd;
    return &head;
}

// After a kept-alive response the worker waits a moment for the connection's next request: one
// that is complete within GateSettings::nextRequestWait is served here, without the trips to
// the gate and back. Anything slower goes back to the gate with the bytes read so far, and so
// does the connection when a request of another one is queued and finds no free worker.
GatedHttpServer::Impl::Next GatedHttpServer::Impl::awaitNext(Poco::Net::StreamSocket& socket) {
    if (settings.nextRequestWait <= 0 || stopRequested || !workers->beginWait()) return Next::Gate;
    const Next next = awaitNextWaiting(socket);
    workers->endWait();
    return next;
}

GatedHttpServer::Impl::Next GatedHttpServer::Impl::awaitNextWaiting(Poco::Net::StreamSocket& socket) {
    GateSocketImpl& impl = gateImpl(socket);
    const int fd = socket.impl()->sockfd();
    const Poco::Clock until = after(settings.nextRequestWait);
    for (;;) {
        if (impl.phase != Phase::Idle && examine(socket) == Progress::Ready) return Next::Here;
        const Poco::Timespan left = until - Poco::Clock();
        if (left <= 0) return Next::Gate;
        pollfd events[2] = {{fd, POLLIN | POLLRDHUP, 0}, {workers->waitFd(), POLLIN, 0}};
        const timespec wait{static_cast<time_t>(left.totalSeconds()), static_cast<long>(left.useconds()) * 1000};
        const int ready = ::ppoll(events, 2, &wait, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return Next::Gate;
        if ((events[1].revents & POLLIN) && workers->called()) return Next::Gate;  // a queued request needs this worker
        if (!events[0].revents) continue;
        char buffer[READ_CHUNK];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        // A client that ends its side within the body still gets its answer, as at the gate.
        if (n == 0 && impl.phase == Phase::Body) return Next::Here;
        if (n <= 0) return Next::Close;
        if (impl.pending.empty()) impl.arrivedAt = std::chrono::steady_clock::now();
        if (impl.phase == Phase::Idle) {
            impl.phase = Phase::Head;
            impl.deadline = after(settings.headTimeout);
        }
        impl.pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::chrono::steady_clock::time_point servedRequestArrival() {
    return servedArrival ? *servedArrival : std::chrono::steady_clock::now();
}

GatedHttpServer::GatedHttpServer(Poco::Net::HTTPRequestHandlerFactory::Ptr factory,
                                 const Poco::Net::ServerSocket& socket, Poco::Net::HTTPServerParams::Ptr params,
                                 GateSettings settings)
    : impl(std::make_unique<Impl>(std::move(factory), socket, std::move(params), std::move(settings))) {}

GatedHttpServer::~GatedHttpServer() {
    try {
        stop();
    } catch (...) {
    }
}

void GatedHttpServer::start() {
    if (!impl || impl->running) return;
    impl->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    impl->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    if (impl->wakeFd < 0 || impl->epollFd < 0) {
        if (impl->wakeFd >= 0) ::close(impl->wakeFd);
        if (impl->epollFd >= 0) ::close(impl->epollFd);
        throw Poco::IOException("http gate: no event descriptors");
    }
    impl->stopRequested = false;
    impl->listener.setBlocking(false);
    impl->stopping = false;
    impl->servingCount = 0;
    Impl& gate = *impl;
    impl->workers = std::make_unique<WorkerPool>(
        impl->pool, [&gate](Poco::Net::StreamSocket& socket) { GateConnection(socket, gate).run(); },
        impl->params->getMaxThreads(), impl->queueLimit(), impl->params->getThreadIdleTime());
    impl->gateThread.startFunc([this] { impl->gateLoop(); });
    impl->running = true;
}

void GatedHttpServer::stop() {
    if (!impl || !impl->running) return;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->stopping = true;
        impl->returned.clear();
    }
    impl->stopRequested = true;
    impl->wake();
    impl->gateThread.join();
    impl->listener.close();
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        for (Poco::Net::StreamSocket* socket : impl->serving) {
            try {
                socket->shutdown();
            } catch (const Poco::Exception&) {
            }
        }
    }
    impl->workers->stop();
    // A handler that does not touch its connection (a long command, say) does not notice the
    // shut-down; the stop waits for it a little, then leaves it to finish on its own.
    const Poco::Clock until = after(STOP_WAIT);
    const auto busy = [this] { return impl->workers->currentThreads() > 0 || impl->handedCount > 0; };
    while (busy() && Poco::Clock() < until) Poco::Thread::sleep(10);
    if (busy()) {
        logging::logWarning() << "http: requests still running at stop are left to finish";
        impl.release();  // kept on purpose: the running workers still use it
        return;
    }
    impl->pool.joinAll();
    impl->workers.reset();
    ::close(impl->wakeFd);
    ::close(impl->epollFd);
    impl->wakeFd = -1;
    impl->epollFd = -1;
    impl->running = false;
}

uint16_t GatedHttpServer::port() const { return impl ? impl->listener.address().port() : 0; }

}  // namespace korvane::httpserver
