// Requests as a hostile or broken client sends them, against the real server.
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/RequestBody.h"
#include "SlowHttpClients.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/StreamSocket.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace korvane::testing;
using namespace std::chrono_literals;

namespace {

// Sends raw bytes and returns the status line of the answer ("" when the server answered
// nothing before it closed the connection).
std::string rawStatusLine(uint16_t port, const std::string& bytes) {
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", port));
    socket.setReceiveTimeout(Poco::Timespan(10, 0));
    std::string answer;
    try {
        socket.sendBytes(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const Poco::Net::NetException&) {
        // The server may close before it has everything; its answer is still readable.
    }
    char buffer[4096];
    try {
        for (int n; (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    } catch (const Poco::Exception&) {
    }
    return answer.substr(0, answer.find("\r\n"));
}

std::string postHeader(const std::string& path, const std::string& framing) {
    return "POST /api/v1/" + path + " HTTP/1.1\r\nHost: localhost\r\n" + framing + "\r\n";
}

std::string chunked(const std::string& body, std::size_t chunkSize) {
    std::string out;
    char size[16];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string piece = body.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

std::string defaults(double celsius) {
    return R"({"payloadType":"calculation/defaultValues","payload":{"temperatureInCelsius":)" + std::to_string(celsius) +
           "}}";
}

}  // namespace

TEST_F(HttpApiTest, BodiesOverTheLimitOrWithoutAValidLengthAreRefused) {
    const std::string path = "calculation/defaultValues";
    const std::string good = defaults(21.0);
    const std::string padded = good + std::string(kMaxRequestBodySize - good.size(), ' ');
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"declared too long", postHeader(path, "Content-Length: 1073741824\r\n") + std::string(65536, 'x'),
         "HTTP/1.1 413 Request Entity Too Large"},
        {"chunked too long", postHeader(path, "Transfer-Encoding: chunked\r\n") + chunked(padded + " ", 65536),
         "HTTP/1.1 413 Request Entity Too Large"},
        {"negative length", postHeader(path, "Content-Length: -5\r\n") + good, "HTTP/1.1 400 Bad Request"},
        {"no number", postHeader(path, "Content-Length: abc\r\n") + good, "HTTP/1.1 400 Bad Request"},
        {"two numbers", postHeader(path, "Content-Length: 5, 5\r\n") + good, "HTTP/1.1 400 Bad Request"},
        {"too big a number", postHeader(path, "Content-Length: 99999999999999999999999\r\n") + good,
         "HTTP/1.1 400 Bad Request"},
        {"cut off", postHeader(path, "Content-Length: 500\r\nConnection: close\r\n") + good, ""},
        {"at the limit", postHeader(path, "Content-Length: " + std::to_string(padded.size()) + "\r\n") + padded,
         "HTTP/1.1 200 OK"},
        {"chunked within", postHeader(path, "Transfer-Encoding: chunked\r\n") + chunked(good, 7), "HTTP/1.1 200 OK"},
    };
    for (const auto& c : cases) {
        std::string request = c.request;
        if (std::string(c.what) == "cut off") {
            // The client goes away half-way: nothing is stored from the half.
            Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", port));
            socket.sendBytes(request.data(), static_cast<int>(request.size()));
            socket.shutdownSend();
            char buffer[256];
            socket.setReceiveTimeout(Poco::Timespan(10, 0));
            const int n = socket.receiveBytes(buffer, sizeof buffer);
            EXPECT_EQ(std::string(buffer, n > 0 ? n : 0).substr(0, 24), "HTTP/1.1 400 Bad Request") << c.what;
            continue;
        }
        EXPECT_EQ(rawStatusLine(port, request), c.status) << c.what;
    }
    EXPECT_EQ(get("calculation/defaultValues").status, 200);
}

TEST_F(HttpApiTest, AnOverLongHeadIsAnswered431) {
    for (std::size_t size : {std::size_t{20 * 1024}, std::size_t{100 * 1024}}) {
        SCOPED_TRACE(size);
        const std::string answer = korvane::testsupport::rawHttp(
            port, "GET /api/v1/sensors HTTP/1.1\r\nAuthorization: " + std::string(size, 'a') + "\r\n\r\n");
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 431 Request Header Fields Too Large");
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), R"({"error":"request_header_fields_too_large"})");
    }
    EXPECT_EQ(get("sensors").status, 200) << "the server is still there";
}

TEST_F(HttpApiTest, NestingWithoutEndIsABadRequestEverywhere) {
    manager->addSensor("PH", 1, 1);
    const std::string deep(150000, '[');
    const std::string hostile = R"({"payloadType":"phCalibration","payload":)" + deep + std::string(150000, ']') + "}";
    auto reply = post("calculation/defaultValues", hostile);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "the content of payload is mal-formatted");
    reply = post("sensors/PH/phCalibration", hostile);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "Invalid JSON payload JSON Exception: IsObject()");
    EXPECT_EQ(post("wireless-sensors/doConnect", deep).status, 400);
    EXPECT_EQ(get("sensors").status, 200) << "the server is still there";
}

TEST_F(HttpApiTest, IdleConnectionsNeitherStarveOthersNorStayOpen) {
    std::vector<std::unique_ptr<Poco::Net::StreamSocket>> idle;
    for (int i = 0; i < 64; ++i)
        idle.push_back(std::make_unique<Poco::Net::StreamSocket>(Poco::Net::SocketAddress("127.0.0.1", port)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get("sensors").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // A connection that sends nothing is closed within seconds.
    idle.front()->setReceiveTimeout(Poco::Timespan(8, 0));
    char byte;
    EXPECT_EQ(idle.front()->receiveBytes(&byte, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 7s);
}

TEST_F(HttpApiTest, SlowAndIdleClientsDoNotDelayOthers) {
    using korvane::testsupport::SlowKind;
    korvane::testsupport::raiseDescriptorLimit();  // both ends of every connection are in this process
    manager->addSensor("PH", 1, 1);
    const auto normal = [this] { ASSERT_EQ(get("sensors").status, 200); };
    const auto alone = korvane::testsupport::medianDuration(normal);
    const std::string slowHead = "GET /api/v1/sensors HTTP/1.1\r\nHost: x\r\n";
    const std::string slowBody = postHeader("calculation/defaultValues", "Content-Length: 1000\r\n") + "{";
    const std::string idle = "GET /api/v1/sensors HTTP/1.1\r\nHost: x\r\n\r\n";
    const korvane::testsupport::SlowRow rows[] = {
        {"300 slow heads", {{SlowKind::Head, 300, slowHead}}},
        {"300 slow bodies", {{SlowKind::Body, 300, slowBody}}},
        {"300 idle after a request", {{SlowKind::Idle, 300, idle}}},
        {"300 slow heads and 300 idle", {{SlowKind::Head, 300, slowHead}, {SlowKind::Idle, 300, idle}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::unique_ptr<korvane::testsupport::SlowHttpClients>> clients;
        for (const auto& set : row.sets)
            clients.push_back(std::make_unique<korvane::testsupport::SlowHttpClients>(port, set.kind, set.count, set.request));
        const auto beside = korvane::testsupport::medianDuration(normal);
        EXPECT_LT(beside, alone + 1s) << "alone " << alone.count() << " ms";
        for (auto& set : clients) EXPECT_EQ(set->stillOpen(), set->opened()) << "measured while they were open";
    }
}

TEST_F(HttpApiTest, CalibrationTimesOutsideTheSensorRecordAreRefused) {
    auto ph = manager->addSensor("PH", 1, 1);
    manager->addSensor("BOD", 9, 2);
    struct Case {
        const char* completedAt;
        int status;
    } cases[] = {
        {"2140-01-01T00:00:00Z", 400}, {"1999-06-15T00:00:00Z", 400}, {"0000-00-00T00:00:00Z", 400},
        {"2002-12-31T23:59:59Z", 400}, {"2139-02-06T06:28:16Z", 400}, {"2003-01-01T00:30:00+01:00", 400},
        {"2003-01-01T00:00:00Z", 200}, {"2139-02-06T06:28:15Z", 200}, {"2024-06-30T23:59:59+02:00", 200},
    };
    for (const auto& c : cases) {
        const std::string payload = std::string(R"({"completedAt":")") + c.completedAt + R"(","userName":"ann")";
        const std::string store = R"({"payloadType":"phCalibration","payload":)" + payload + R"(,"bDefault":true}})";
        auto reply = post("sensors/PH/phCalibration", store);
        EXPECT_EQ(reply.status, c.status) << c.completedAt << " " << reply.body;
        if (c.status == 200) { EXPECT_EQ(RequestDocument(ph->stored.back()).Root()["payload"]["completedAt"], c.completedAt); }
        reply = post("sensors/BOD/kelRalvik/calibration", R"({"payloadType":"kelRalvik/calibration","payload":)" + payload + "}}");
        EXPECT_EQ(reply.status, c.status == 200 ? 202 : 400) << c.completedAt;
        if (c.status == 400) { EXPECT_EQ(reply.body, "Invalid timestamp"); }
    }
    EXPECT_EQ(ph->stored.size(), 3u);
}

TEST_F(HttpApiTest, DefaultTemperaturesThatCannotBeAreRefused) {
    for (double celsius : {1.7e308, -273.16, -25.5, 130.5})
        EXPECT_EQ(post("calculation/defaultValues", defaults(celsius)).status, 400) << celsius;
    EXPECT_EQ(post("calculation/defaultValues", R"({"payload":{"temperatureInCelsius":-1e999}})").status, 400);
    for (double celsius : {-25.0, 130.0}) EXPECT_EQ(post("calculation/defaultValues", defaults(celsius)).status, 200);
    RequestDocument answer(get("calculation/defaultValues").body);
    EXPECT_EQ(answer.Root()["payload"]["temperatureInCelsius"].GetDouble(), 130.0);
}
