// The kit's server against clients that are slow, stalled, idle or malformed, over loopback.
#include <gtest/gtest.h>

#include "KitServer.h"
#include "SlowHttpClients.h"
#include "restkit/JsonHelpers.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/StreamSocket.h>

#include <atomic>
#include <chrono>

using namespace korvane::restkit;
using namespace korvane::restkit::test;
using korvane::testsupport::SlowHttpClients;
using korvane::testsupport::SlowKind;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Sends raw bytes and reads until the server closes or `wait` passes; an aborted connection
// ends the answer where it stood.
std::string raw(int port, const std::string& bytes, Poco::Timespan wait = Poco::Timespan(10, 0)) {
    // Each call opens its own connection, so no test sees bytes left over from an earlier one.
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
    // The time-out holds for one receive, not for the whole answer: a server that keeps sending
    // small pieces can keep this call going longer than `wait`.
    socket.setReceiveTimeout(wait);
    std::string answer;
    // The server may refuse and close before it has read everything, so a send that fails midway
    // is no failure here: whatever it answered by then is still read below.
    try {
        socket.sendBytes(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const Poco::Exception&) {
    }
    char buffer[4096];
    try {
        // An orderly close gives 0 and ends the loop, while a time-out or a reset throws. A
        // request after which the server keeps the connection open therefore costs time, which is
        // why many requests here say "Connection: close".
        for (int n; (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    } catch (const Poco::Exception&) {
    }
    return answer;
}

// Without a CRLF, find gives npos and the whole answer comes back, so a cut-off or empty answer
// shows up as it is in the failed comparison.
std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
// Everything after the first blank line, as it came over the wire: a chunked answer would keep its
// size lines, and a second answer on the connection would be part of the body.
std::string bodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

// Each test gets its own fixture, and with it a fresh server and a count that starts at 0.
class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        // These limits are short so that the deadline tests end within seconds. The pauses in the
        // other tests (20 to 100 ms) have to stay well below them, or the server would close a
        // connection that the test still uses.
        options.timeoutMs = 1000;
        options.headTimeoutMs = 1500;
        options.bodyTimeoutMs = 1500;
        server = std::make_unique<KitServer>(
            std::vector<RouteDef>{
                route(HttpMethod::Get, "/status/{code}",
                      [](const Request& request, Response& response) { response.status = std::stoi(request.params.at("code")); }),
                route(HttpMethod::Post, "/echo",
                      [this](const Request& request, Response& response) {
                          // Counts calls of this route alone; requests to the status and sensor
                          // routes leave the count as it is.
                          ++handled;
                          response.body = request.body;
                      }),
                route(HttpMethod::Get, "/api/v1/sensors{*}",
                      [](const Request& request, Response& response) { response.body = std::to_string(request.path.size()); }),
            },
            MiddlewareChain{}, MiddlewareChain{}, options);
    }

    std::unique_ptr<KitServer> server;
    // Atomic because the server's threads raise it while the test's thread reads it.
    std::atomic<int> handled{0};
};

}  // namespace

TEST_F(HostileClients, EveryStatusCarriesItsStandardReasonPhrase) {
    for (int code : {200, 201, 202, 204, 400, 401, 403, 404, 405, 408, 409, 413, 422, 423, 429, 500, 502, 503, 504}) {
        SCOPED_TRACE(code);
        const Answer answer = server->send("GET", "/status/" + std::to_string(code));
        EXPECT_EQ(answer.status, code);
        EXPECT_EQ(answer.head.getReason(),
                  Poco::Net::HTTPResponse::getReasonForStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(code)));
    }
    // The router's own answers.
    EXPECT_EQ(statusLine(raw(server->port, "GET /nowhere HTTP/1.1\r\nConnection: close\r\n\r\n")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(statusLine(raw(server->port, "PUT /echo HTTP/1.1\r\nConnection: close\r\n\r\n")),
              "HTTP/1.1 405 Method Not Allowed");
    // The body is really sent, and is 8 * 1024 * 1024 + 1 bytes long, one more than 8 MiB.
    EXPECT_EQ(statusLine(raw(server->port, "POST /echo HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n" +
                                               std::string(8388609, 'x'))),
              "HTTP/1.1 413 Request Entity Too Large");
}

TEST_F(HostileClients, MalformedEscapesAndLengthsAreBadRequests) {
    const std::string badRequest = "HTTP/1.1 400 Bad Request";
    const std::string post = "POST /echo HTTP/1.1\r\nHost: x\r\n";
    // The lengths come with ten body bytes where a wrong reading would matter: with "10, 2",
    // taking 2 would leave "23456789" to be parsed as the next request. The 20 nines exceed what
    // 64 bits hold, so a parser that lets the value wrap would accept some other length.
    const struct {
        const char* what;
        std::string request;
    } cases[] = {
        {"bad escape", "GET /api/v1/sensors%zz HTTP/1.1\r\nConnection: close\r\n\r\n"},
        {"escape cut short", "GET /api/v1/sensors%4 HTTP/1.1\r\nConnection: close\r\n\r\n"},
        {"bad escape in the query", "GET /api/v1/sensors?a=%g1 HTTP/1.1\r\nConnection: close\r\n\r\n"},
        {"length too big", post + "Content-Length: 99999999999999999999\r\n\r\n0123456789"},
        {"two lengths in one", post + "Content-Length: 10, 2\r\n\r\n0123456789"},
        {"two differing lengths", post + "Content-Length: 10\r\nContent-Length: 2\r\n\r\n0123456789"},
        {"negative length", post + "Content-Length: -1\r\n\r\n"},
        {"not a number", post + "Content-Length: ten\r\n\r\n0123456789"},
        {"no request line", "\x01\x02\x03 nonsense\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = raw(server->port, c.request);
        EXPECT_EQ(statusLine(answer), badRequest);
        EXPECT_EQ(bodyOf(answer), errorBody("bad_request"));
    }
    // Vouches for the POST cases only, as the GET ones aim at a route that doesn't count.
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(server->send("POST", "/echo", "still here").body, "still here");
}

TEST_F(HostileClients, LongPathsAreRefusedOrMatchedQuickly) {
    const auto start = Clock::now();
    // Just within the parser's limit: the wildcard route matches it.
    const std::string within = "/api/v1/sensors/" + std::string(16 * 1024 - 17, 'a');
    // The fixed part has 16 characters, so the path has 16 + 16384 - 17 = 16383. The route answers
    // with the length it saw, which shows that nothing was cut off.
    EXPECT_EQ(server->send("GET", within).body, std::to_string(within.size()));
    for (std::size_t size : {std::size_t{16 * 1024}, std::size_t{1024 * 1024}}) {
        SCOPED_TRACE(size);
        const std::string answer =
            raw(server->port, "GET /api/v1/sensors/" + std::string(size, 'a') + " HTTP/1.1\r\n\r\n");
        // The limit here only tells the two sizes apart: 16384 expects 400, 1048576 expects 431.
        EXPECT_EQ(statusLine(answer), size < 64 * 1024 ? "HTTP/1.1 400 Bad Request"
                                                       : "HTTP/1.1 431 Request Header Fields Too Large");
    }
    // raw returns once the server has closed, so this bounds the closing after a refusal as well
    // as the matching of the long path.
    EXPECT_LT(Clock::now() - start, 5s);
    // The wildcard also matches nothing at all: the bare path has 15 characters.
    EXPECT_EQ(server->send("GET", "/api/v1/sensors").body, "15");
}

TEST_F(HostileClients, HeadsBodiesAndIdleConnectionsEndAtTheirDeadlines) {
    SlowHttpClients slowHead(static_cast<uint16_t>(server->port), SlowKind::Head, 3, "GET /echo HTTP/1.1\r\nHost: x\r\n");
    SlowHttpClients slowBody(static_cast<uint16_t>(server->port), SlowKind::Body, 3,
                             "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n");
    // Asks for the status route, not /echo, so that its completed requests don't disturb the count
    // checked at the end.
    SlowHttpClients idle(static_cast<uint16_t>(server->port), SlowKind::Idle, 3,
                         "GET /status/200 HTTP/1.1\r\nHost: x\r\n\r\n");
    SlowHttpClients silent(static_cast<uint16_t>(server->port), SlowKind::Silent, 3, "");
    // Still sending after the head's and the body's 1.5 s, idle after the 1 s keep-alive time-out.
    const auto deadline = Clock::now() + 10s;
    // Polls instead of sleeping for a fixed time: the test goes on as soon as all the connections
    // are closed, and the 10 s pass only when it is about to fail.
    while ((slowHead.stillOpen() || slowBody.stillOpen() || idle.stillOpen() || silent.stillOpen()) &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(slowHead.stillOpen(), 0);
    EXPECT_EQ(slowBody.stillOpen(), 0);
    EXPECT_EQ(idle.stillOpen(), 0);
    EXPECT_EQ(silent.stillOpen(), 0);
    EXPECT_EQ(handled, 0) << "no cut-off body reached the controller";
}

TEST_F(HostileClients, KeptAliveConnectionsServeOneRequestAfterTheOther) {
    // Two requests in one write, then a third on the same connection.
    const std::string two = "POST /echo HTTP/1.1\r\nContent-Length: 3\r\n\r\none"
                            "POST /echo HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\ntwo";
    // The second request asks for the close, which lets raw return without waiting for its
    // time-out.
    const std::string answer = raw(server->port, two);
    EXPECT_NE(answer.find("\r\n\r\none"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\r\n\r\ntwo"), std::string::npos) << answer;

    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(server->port));
    session.setKeepAlive(true);
    for (int i = 0; i < 3; ++i) {
        Poco::Net::HTTPRequest request("POST", "/echo", Poco::Net::HTTPMessage::HTTP_1_1);
        request.setKeepAlive(true);
        request.setContentLength(1);
        session.sendRequest(request) << i;
        Poco::Net::HTTPResponse response;
        std::string body;
        // The answer has to be read to its end before the session can send the next request over
        // the same connection.
        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
        EXPECT_EQ(body, std::to_string(i));
    }
    // Two from the single write and three from the session.
    EXPECT_EQ(handled, 5);
}

// One connection whose next requests come at once, in pieces, after a pause, after a 100
// Continue, and finally a head that stalls.
TEST_F(HostileClients, NextRequestsOnAKeptAliveConnectionAreServedHoweverTheyArrive) {
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(server->port)));
    // Without this, small writes could be held back and joined, and the server would not see the
    // pieces apart.
    socket.setNoDelay(true);
    socket.setReceiveTimeout(Poco::Timespan(10, 0));
    const auto send = [&](const std::string& bytes) { socket.sendBytes(bytes.data(), static_cast<int>(bytes.size())); };
    std::string received;
    // Returns at once if the text has already been received; false means that the server closed
    // first. A receive that times out throws and fails the test.
    const auto receiveUntil = [&](const std::string& text) {
        char buffer[4096];
        while (received.find(text) == std::string::npos) {
            const int n = socket.receiveBytes(buffer, sizeof buffer);
            if (n <= 0) return false;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    };
    // Each answer's body is one letter after a Content-Length of 1.
    const auto answered = [&](const std::string& body) {
        const std::string end = "Content-Length: 1\r\n";
        if (!receiveUntil("\r\n\r\n" + body)) return false;
        // The status line is looked for at the very start of the buffer, so whatever came before
        // this answer must have been cleared.
        const bool ok = statusLine(received) == "HTTP/1.1 200 OK" && received.find(end) != std::string::npos;
        received.clear();
        return ok;
    };
    // The blank line is left off so that a step can add a header before ending the head.
    const std::string echo = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n";

    send(echo + "\r\na");
    EXPECT_TRUE(answered("a"));
    send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Le");  // the head in two pieces
    std::this_thread::sleep_for(50ms);
    send("ngth: 1\r\n\r\nb");
    EXPECT_TRUE(answered("b"));
    send(echo + "\r\n");  // the body after the head
    std::this_thread::sleep_for(50ms);
    send("c");
    EXPECT_TRUE(answered("c"));
    std::this_thread::sleep_for(100ms);  // idle for a while
    send(echo + "\r\nd");
    EXPECT_TRUE(answered("d"));
    send(echo + "Expect: 100-continue\r\n\r\n");
    ASSERT_TRUE(receiveUntil("HTTP/1.1 100 Continue\r\n\r\n")) << received;
    // Otherwise the next check would find the 100 Continue as the status line instead of the 200.
    received.clear();
    send("e");
    EXPECT_TRUE(answered("e"));
    EXPECT_EQ(handled, 5);

    // A next head that stalls is closed at the head's deadline (1.5 s).
    send("POST /echo HTTP/1.1\r\n");
    const auto start = Clock::now();
    char buffer[64];
    int n = 1;
    // The close may arrive as an end of stream or as a reset; both count as closed. Staying open
    // until the 10 s receive time-out throws another exception, which fails the test.
    try {
        n = socket.receiveBytes(buffer, sizeof buffer);
    } catch (const Poco::Net::ConnectionResetException&) {
        n = 0;
    }
    // 0 also means that no answer was sent before the close.
    EXPECT_EQ(n, 0);
    EXPECT_LT(Clock::now() - start, 8s);
    EXPECT_EQ(handled, 5);
}

TEST_F(HostileClients, ChunkedBodiesArriveInPieces) {
    // Split inside a size line, inside the data, between CR and LF, and inside the trailers.
    const std::vector<std::string> pieces = {
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n", "5", ";ext=1\r\nhel",
        "lo\r", "\n6\r\n world\r\n0\r\nX-Tr", "ailer: 1\r\n", "\r\n"};
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(server->port)));
    socket.setNoDelay(true);
    // The chunks are 5 bytes ("hel" and "lo") and 6 bytes (" world"), so 11 bytes must reach the
    // route; the extension and the trailer are not part of them.
    for (const auto& piece : pieces) {
        socket.sendBytes(piece.data(), static_cast<int>(piece.size()));
        std::this_thread::sleep_for(20ms);  // separate reads on the server's side
    }
    socket.setReceiveTimeout(Poco::Timespan(10, 0));
    std::string answer;
    char buffer[4096];
    // Ends when the server closes, as the request's "Connection: close" asks.
    for (int n; (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_EQ(bodyOf(answer), "hello world");
}
