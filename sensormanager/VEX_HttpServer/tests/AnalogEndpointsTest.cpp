/*
 * Drives the running web server over real loopback connections and checks the analog board's
 * settings and factory calibration routes, plus the general answers for unknown paths and methods.
 * The HttpApi fixture starts one server for the whole suite on a port the system picks, and
 * installs a fresh FakeBoard for each test. A test sets the board's fields, sends a request
 * through call(), then compares both the answer and what reached the board. The last test belongs
 * to a suite of its own because it starts and stops the server itself.
 */
#include "VEX_HttpServer/WebServer.h"
#include "analogboard/IAnalogBoard.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// A board whose configuration and factory calibration the test sets.
class FakeBoard : public IAnalogBoard {
public:
    bool connected = true;
    std::string id = "04b1-12345";
    int setResult = 0;
    std::string factory = "{\n  \"payloadType\": \"analogFactoryCalibration\"\n}";
    AnalogMeasConfig config;
    // Counts attempts, including those that setResult turns into failures, so a test can tell a
    // request refused before the board from one the board refused.
    int writes = 0;

    bool IsConnected() override { return connected; }
    std::string GetSensorId() override { return id; }
    AnalogMeasConfig GetAnalogMeasConfig() override { return config; }
    int SetAnalogMeasConfig(const AnalogMeasConfig& c) override {
        ++writes;
        // A failing write leaves the old configuration in place.
        if (setResult == 0) config = c;
        return setResult;
    }
    std::string GetFactoryCalibrationJson() override { return factory; }
    ISensor* CreateSensor() override { return nullptr; }
};

struct Answer {
    int status = 0;
    std::string reason;
    std::string contentType;
    std::string body;
    bool chunked = false;
    // The defaults stand for an answer not yet filled in; a length of -1 is also what Poco reports
    // when the response has no Content-Length, as with a chunked body.
    long long length = -1;
};

class HttpApi : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which call() then asks for through BoundPort().
    static void SetUpTestSuite() { ASSERT_TRUE(WebServerThread::StartServer(0)); }
    static void TearDownTestSuite() { WebServerThread::StopServer(); }
    void SetUp() override { SetAnalogBoard(&board); }
    // The server is handed a plain pointer to a member of the fixture, so it is withdrawn before
    // the fixture is destroyed.
    void TearDown() override { SetAnalogBoard(nullptr); }

    Answer call(const std::string& method, const std::string& path, const std::string& body = {}) {
        Poco::Net::HTTPClientSession session("127.0.0.1", WebServerThread::BoundPort());
        Poco::Net::HTTPRequest request(method, path, Poco::Net::HTTPMessage::HTTP_1_1);
        // A POST states its length even when the body is empty, so that the server can tell where
        // the request ends; other methods without a body send no length.
        if (!body.empty() || method == "POST") request.setContentLength(static_cast<std::streamsize>(body.size()));
        session.sendRequest(request) << body;
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        Answer answer;
        answer.status = response.getStatus();
        answer.reason = response.getReason();
        answer.contentType = response.has("Content-Type") ? response.getContentType() : "";
        answer.chunked = response.getChunkedTransferEncoding();
        answer.length = response.getContentLength64();
        // Reads to the end of the body, so call() returns only once the whole answer has arrived
        // and the test may change the board for the next request.
        Poco::StreamCopier::copyToString(in, answer.body);
        return answer;
    }

    // The payload is pasted in as it stands, so it has to be a complete JSON value.
    static std::string configBody(const std::string& payload) {
        return R"({"payloadType": "analogMeasConfig", "payloadVersion": "0.1.0", "payload": )" + payload + "}";
    }

    FakeBoard board;
    const std::string settings = "/api/v1/sensors/04b1-12345/analog/settings";
};

const char* kFullPayload =
    R"({"modePrimaryMeas": "pH", "modeTemp": "PT1000", "meanValCount": 4, "manualTemp": 22.5,
        "attenuation": "MEDIUM", "outMicroA": 0.1, "outMV": -3})";

}  // namespace

TEST_F(HttpApi, UnroutedRequestsAndMethods) {
    // Paths are matched by case and in full: "Sensors" is not "sensors", and a sensor id with
    // nothing after it is no route.
    for (const char* path : {"/api/v1/Sensors", "/api/v1", "/api/v1/sensors/x", "/api/v1/calculation/other"}) {
        const Answer answer = call("GET", path);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.reason, "Not Found") << path;
        EXPECT_EQ(answer.body, "") << path;
        EXPECT_EQ(answer.length, 0) << path;
    }
    EXPECT_EQ(call("POST", "/api/v1/sensors/S1/unknown/calibration").status, 404);
    // The lower-case "get" is refused because HTTP method names are case-sensitive.
    for (const char* method : {"PUT", "DELETE", "OPTIONS", "get"}) {
        const Answer answer = call(method, settings);
        EXPECT_EQ(answer.status, 405) << method;
        EXPECT_EQ(answer.reason, "Method Not Allowed") << method;
        EXPECT_EQ(answer.body, "") << method;
    }
}

TEST_F(HttpApi, OneAnswerOnlyForAMethodThatIsNotAllowed) {
    // Uses a bare socket because an HTTP client would parse one response and not show bytes that
    // follow it.
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", WebServerThread::BoundPort()));
    // "Connection: close" makes the server end the connection after answering, which is what lets
    // the read loop below finish with a count of 0.
    const std::string request = "HEAD /api/v1/sensors HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    socket.sendBytes(request.data(), static_cast<int>(request.size()));
    std::string received;
    char buffer[512];
    int n;
    while ((n = socket.receiveBytes(buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(received.rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0), 0u) << received;
    // The search starts at position 1 to pass over the first status line, so a hit would mean that
    // a second response was sent.
    EXPECT_EQ(received.find("HTTP/1.1", 1), std::string::npos) << received;
}

TEST_F(HttpApi, BoardSelection) {
    EXPECT_EQ(call("GET", "/api/v1/sensors/1105-PH1/analog/settings").status, 404);
    EXPECT_EQ(call("POST", "/api/v1/sensors/1105-PH1/analog/settings", configBody(kFullPayload)).status, 404);
    // The id still matches here, so the 404 comes from the lost connection alone.
    board.connected = false;
    const Answer answer = call("GET", settings);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, "");
    board.connected = true;
    SetAnalogBoard(nullptr);
    EXPECT_EQ(call("GET", "/api/v1/sensors/04b1-12345/analog/calibration/factoryCalibration").status, 404);
    // The POST to the other sensor's id must not have reached this board.
    EXPECT_EQ(board.writes, 0);
}

TEST_F(HttpApi, ConfigurationDocument) {
    // In member order: primary mode 2 reads back as "pH", temperature mode 7 as "TEMP_MANUAL" and
    // attenuation 3 as "HIGH". The float 0.1f is widened to double before it is printed, hence
    // 0.10000000149011612 in the expected text.
    board.config = {2, 7, 10, 25.0f, 3, 0.1f, 100.0f};
    const Answer answer = call("GET", settings);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "application/json");
    EXPECT_TRUE(answer.chunked);
    EXPECT_EQ(answer.body, R"({
  "payloadType": "analogMeasConfig",
  "payloadVersion": "0.1.0",
  "payload": {
    "modePrimaryMeas": "pH",
    "modeTemp": "TEMP_MANUAL",
    "meanValCount": 10,
    "manualTemp": 25.0,
    "attenuation": "HIGH",
    "outMicroA": 0.10000000149011612,
    "outMV": 100.0
  }
})");
}

// What is read can be written back unchanged, for every mode and attenuation.
TEST_F(HttpApi, ConfigurationReadAndWrittenBackStaysTheSame) {
    for (int mode = 0; mode <= 7; ++mode) {
        // Eight rounds take both modes through 0 to 7 in opposite directions and the attenuation
        // through 0 to 3 twice; round 5 uses modes 5 and 2 with attenuation 1. The fractions -1.5,
        // 2.5 and -0.25 are exact in binary, so they can be compared for equality after the trip
        // through text.
        board.config = {mode, 7 - mode, 3, -1.5f, mode % 4, 2.5f, -0.25f};
        // A copy is needed because the accepted write replaces board.config.
        const AnalogMeasConfig before = board.config;
        const Answer read = call("GET", settings);
        ASSERT_EQ(read.status, 200);
        const Answer written = call("POST", settings, read.body);
        EXPECT_EQ(written.status, 200) << written.body;
        EXPECT_EQ(written.body, "");
        EXPECT_EQ(board.config.mode_primary_meas, before.mode_primary_meas) << mode;
        EXPECT_EQ(board.config.mode_temp, before.mode_temp) << mode;
        EXPECT_EQ(board.config.attenuation, before.attenuation) << mode;
        EXPECT_EQ(board.config.mean_val_count, before.mean_val_count);
        EXPECT_EQ(board.config.manual_temp, before.manual_temp);
        EXPECT_EQ(board.config.out_microa, before.out_microa);
        EXPECT_EQ(board.config.out_mv, before.out_mv);
    }
}

TEST_F(HttpApi, ConfigurationWrites) {
    // Unknown mode names are accepted and stored as 0, while a missing member or a wrong envelope
    // gives 400. A value of the wrong type, a negative count or a document that is not an object
    // ends in 500 instead.
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* answer;
    } cases[] = {
        {"full", configBody(kFullPayload), 200, ""},
        {"older names", configBody(R"({"modePrimaryMeas": "Voltage", "modeTemp": "MANUAL", "meanValCount": 1,
            "manualTemp": 20, "attenuation": "STRONG", "outMicroA": 0, "outMV": 0})"), 200, ""},
        {"unknown mode name", configBody(R"({"modePrimaryMeas": "Ohm", "modeTemp": "NTC30", "meanValCount": 1,
            "manualTemp": 20, "attenuation": "LOW", "outMicroA": 0, "outMV": 0})"), 200, ""},
        {"missing member", configBody(R"({"modePrimaryMeas": "pH", "modeTemp": "PT1000", "meanValCount": 1,
            "manualTemp": 20, "attenuation": "LOW", "outMicroA": 0})"), 400, "the content of payload is mal-formatted"},
        {"wrong payload type", R"({"payloadType": "phSettings", "payload": {}})", 400,
         "the content of payload is mal-formatted"},
        {"no payload", R"({"payloadType": "analogMeasConfig"})", 400, "the content of payload is mal-formatted"},
        {"unparsable", "{\"payloadType\": ", 400, "the content of payload is mal-formatted"},
        {"negative count", configBody(R"({"modePrimaryMeas": "pH", "modeTemp": "PT1000", "meanValCount": -1,
            "manualTemp": 20, "attenuation": "LOW", "outMicroA": 0, "outMV": 0})"), 500, "Failed to set analog settings"},
        {"mode as number", configBody(R"({"modePrimaryMeas": 2, "modeTemp": "PT1000", "meanValCount": 1,
            "manualTemp": 20, "attenuation": "LOW", "outMicroA": 0, "outMV": 0})"), 500, "Failed to set analog settings"},
        {"not an object", "[1]", 500, "Failed to set analog settings"},
    };
    // One entry for each row above that expects 200, in the same order. A new accepted row needs
    // its entry here at the matching place, since the loop steps through this array without
    // checking its end.
    const AnalogMeasConfig expected[] = {{2, 6, 4, 22.5f, 2, 0.1f, -3.0f}, {1, 7, 1, 20.0f, 3, 0, 0}, {0, 5, 1, 20.0f, 1, 0, 0}};
    int accepted = 0;
    for (const auto& c : cases) {
        const Answer answer = call("POST", settings, c.body);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.body, c.answer) << c.name;
        if (c.status != 200) continue;
        const AnalogMeasConfig& e = expected[accepted++];
        EXPECT_EQ(board.config.mode_primary_meas, e.mode_primary_meas) << c.name;
        EXPECT_EQ(board.config.mode_temp, e.mode_temp) << c.name;
        EXPECT_EQ(board.config.attenuation, e.attenuation) << c.name;
        EXPECT_EQ(board.config.mean_val_count, e.mean_val_count) << c.name;
        EXPECT_EQ(board.config.manual_temp, e.manual_temp) << c.name;
        EXPECT_EQ(board.config.out_microa, e.out_microa) << c.name;
        EXPECT_EQ(board.config.out_mv, e.out_mv) << c.name;
    }
    // Three rows were accepted, so the refused ones were stopped before the board was called.
    EXPECT_EQ(board.writes, 3);

    // From here the request itself is valid and the board reports the failure, which has its own
    // answer text.
    board.setResult = -1;
    const Answer refused = call("POST", settings, configBody(kFullPayload));
    EXPECT_EQ(refused.status, 500);
    EXPECT_EQ(refused.reason, "Internal Server Error");
    EXPECT_EQ(refused.body, "Failed to apply analog measurement config");
}

TEST_F(HttpApi, FactoryCalibration) {
    const std::string path = "/api/v1/sensors/04b1-12345/analog/calibration/factoryCalibration";
    const Answer answer = call("GET", path);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "application/json");
    EXPECT_EQ(answer.body, board.factory);
    // Unlike the settings document, this one is sent with a stated length, and its text is passed
    // on byte for byte.
    EXPECT_EQ(answer.length, static_cast<long long>(board.factory.size()));
    // An empty text from the board means that the read failed, so it must become a 500 and not an
    // empty 200.
    board.factory.clear();
    const Answer failed = call("GET", path);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.reason, "Internal Server Error");
    EXPECT_EQ(failed.body, "Failed to read factory calibration data");
}

TEST(HttpServer, PortInUseFailsTheStart) {
    ASSERT_TRUE(WebServerThread::StartServer(0));
    // Starting and stopping once yields a port number that was free a moment ago; it has to be
    // read before the stop.
    const uint16_t taken = WebServerThread::BoundPort();
    WebServerThread::StopServer();
    // Stays bound until the test ends, so the start on the same port must fail, and the last start
    // has to use port 0.
    Poco::Net::ServerSocket holder(Poco::Net::SocketAddress("127.0.0.1", taken));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WebServerThread::StartServer(taken));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Error running server: "), std::string::npos);
    // Stopping after a failed start must leave the server able to start again.
    WebServerThread::StopServer();
    // A later start works again.
    EXPECT_TRUE(WebServerThread::StartServer(0));
    WebServerThread::StopServer();
}
