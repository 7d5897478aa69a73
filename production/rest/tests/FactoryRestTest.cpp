// kvn_factoryrest over real HTTP on loopback, with sudo's stand-in and a scripted or the real
// end-test command line behind it.
#include <gtest/gtest.h>

#include <csignal>
#include <future>

#include "FactoryRestServer.h"
#include "SlowHttpClients.h"

namespace {

const std::string kPolicy = "GET_*\nSET_ECHO\nSET_SLOW\nSET_HANG\nSET_BETA\n";

class FactoryRest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.waitListening()) << server.process->text(); }
    FactoryRestServer server{kPolicy, FAKE_FACTORYPROBE};
};

const std::string kCommand = "/api/v1/endtest/commands/";

}  // namespace

TEST_F(FactoryRest, ReplyTable) {
    struct Case {
        std::string method;
        std::string path;
        std::string body;
        int status;
        std::string replyBody;
        std::string allow;
    };
    const std::vector<Case> cases{
        {"GET", kCommand + "GET_ECHO", "", 200, R"({"id":"GET_ECHO","argc":0,"args":"","via":"rest"})", ""},
        {"POST", kCommand + "SET_ECHO", R"({"args":["a b","-x","--y"]})", 200,
         R"({"id":"SET_ECHO","argc":3,"args":"a b -x --y","via":"rest"})", ""},
        {"POST", kCommand + "SET_ECHO", "", 200, R"({"id":"SET_ECHO","argc":0,"args":"","via":"rest"})", ""},
        {"GET", kCommand + "GET_FAILING", "", 200, R"({"id":"GET_FAILING","cmd_execution_status":"ERROR"})", ""},
        {"GET", kCommand + "get_echo", "", 400, R"({"error":"bad_request","detail":"invalid command name"})", ""},
        {"GET", kCommand + std::string(65, 'G'), "", 400, R"({"error":"bad_request","detail":"invalid command name"})", ""},
        {"POST", kCommand + "SET_ECHO", "[1]", 400,
         R"({"error":"bad_request","detail":"body must be a JSON object: {\"args\":[...]}"})", ""},
        {"GET", kCommand + "HARD_RESET", "", 403,
         R"({"error":"not_allowed","detail":"HARD_RESET is not allowed on this unit"})", ""},
        {"GET", kCommand + "SET_ECHO", "", 405, R"({"error":"method_not_allowed","detail":"use POST for SET_ECHO"})",
         "POST"},
        {"DELETE", kCommand + "GET_ECHO", "", 405, R"({"error":"method_not_allowed"})", "GET, HEAD, POST"},
        {"PUT", kCommand + "SET_ECHO", "", 405, R"({"error":"method_not_allowed"})", "POST"},
        {"GET", kCommand + "GET_TEXT", "", 502, R"({"error":"bad_gateway","detail":"first error line"})", ""},
        {"GET", kCommand + "GET_SILENT", "", 502, R"({"error":"bad_gateway","detail":"no JSON reply from the endtest CLI"})",
         ""},
        {"POST", "/api/v1/endtest/commands", "", 405, R"({"error":"method_not_allowed"})", "GET"},
        {"GET", "/.hidden.html", "", 404, R"({"error":"not_found"})", ""},
        {"GET", "/a..b.html", "", 404, R"({"error":"not_found"})", ""},
        {"GET", "/INDEX.HTML", "", 404, R"({"error":"not_found"})", ""},
    };
    for (const auto& c : cases) {
        const auto reply = server.request(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(reply.body, c.replyBody) << c.method << " " << c.path;
        EXPECT_EQ(reply.headers.get("Allow", ""), c.allow) << c.method << " " << c.path;
    }
}

TEST_F(FactoryRest, RefusalsAreLoggedInTheProductionLogbook) {
    server.request("POST", kCommand + "X_ASYNC_START_HARD_RESET");
    const std::string logbook = server.logbook();
    EXPECT_NE(logbook.find("src=endtest-rest"), std::string::npos) << logbook;
    EXPECT_NE(logbook.find("action=X_ASYNC_START_HARD_RESET"), std::string::npos) << logbook;
    EXPECT_NE(logbook.find("result=REFUSED"), std::string::npos) << logbook;
    EXPECT_NE(logbook.find("via=rest"), std::string::npos) << logbook;
}

TEST_F(FactoryRest, CommandListIsFilteredByThePolicy) {
    const auto reply = server.request("GET", "/api/v1/endtest/commands");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"([{"name":"GET_ALPHA","usage":"GET_ALPHA                  read alpha\n)"
                          R"(                           more usage"},{"name":"SET_BETA","usage":"SET_BETA <x>               set beta"}])");
}

TEST_F(FactoryRest, WebPageAndHead) {
    const auto page = server.request("GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<html>end test</html>");
    EXPECT_EQ(page.headers.get("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.headers.get("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(page.headers.get("Content-Security-Policy"), "default-src 'self'; frame-ancestors 'none'");
    std::filesystem::create_symlink(server.root() + "/policy.conf", server.root() + "/www/link.html");
    EXPECT_EQ(server.request("GET", "/link.html").status, 404) << "a link is never served";
    const auto head = server.request("HEAD", kCommand + "GET_ECHO");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
}

TEST_F(FactoryRest, SlowAndIdleClientsDoNotDelayOthers) {
    using korvane::testsupport::SlowKind;
    const auto normal = [this] { ASSERT_EQ(server.request("GET", "/").status, 200); };
    const auto alone = korvane::testsupport::medianDuration(normal);
    const std::string slowHead = "GET / HTTP/1.1\r\nHost: x\r\n";
    const std::string slowBody = "POST " + kCommand + "SET_ECHO HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{";
    const std::string idle = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const korvane::testsupport::SlowRow rows[] = {
        {"50 slow heads", {{SlowKind::Head, 50, slowHead}}},
        {"50 slow bodies", {{SlowKind::Body, 50, slowBody}}},
        {"50 idle after a request", {{SlowKind::Idle, 50, idle}}},
        {"50 slow heads and 50 idle", {{SlowKind::Head, 50, slowHead}, {SlowKind::Idle, 50, idle}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::unique_ptr<korvane::testsupport::SlowHttpClients>> clients;
        for (const auto& set : row.sets)
            clients.push_back(std::make_unique<korvane::testsupport::SlowHttpClients>(
                static_cast<uint16_t>(server.port), set.kind, set.count, set.request));
        const auto beside = korvane::testsupport::medianDuration(normal);
        EXPECT_LT(beside, alone + std::chrono::seconds(1)) << "alone " << alone.count() << " ms";
        for (auto& set : clients) EXPECT_EQ(set->stillOpen(), set->opened()) << "measured while they were open";
    }
}

TEST_F(FactoryRest, MalformedTargetsAndLengthsAreBadRequests) {
    for (const std::string& request : std::vector<std::string>{
             "GET /api/v1/endtest/commands%zz HTTP/1.1\r\nConnection: close\r\n\r\n",
          "POST " + kCommand + "SET_ECHO HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n{}",
          "POST " + kCommand + "SET_ECHO HTTP/1.1\r\nContent-Length: 10, 2\r\n\r\n{}"}) {
        const std::string answer = korvane::testsupport::rawHttp(static_cast<uint16_t>(server.port), request);
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 400 Bad Request") << request;
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), R"({"error":"bad_request"})") << request;
    }
    EXPECT_EQ(server.request("GET", "/").status, 200);
}

TEST_F(FactoryRest, AnOverLongHeadIsAnswered431) {
    const std::string request = "GET / HTTP/1.1\r\nAuthorization: " + std::string(100 * 1024, 'a') + "\r\n\r\n";
    const std::string answer = korvane::testsupport::rawHttp(static_cast<uint16_t>(server.port), request);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), R"({"error":"request_header_fields_too_large"})");
    EXPECT_EQ(server.request("GET", "/").status, 200);
}

TEST_F(FactoryRest, OneStateChangingCommandAtATime) {
    auto slow = std::async(std::launch::async, [&] { return server.request("POST", kCommand + "SET_SLOW"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(server.request("POST", kCommand + "SET_ECHO").status, 409);
    EXPECT_EQ(server.request("GET", kCommand + "GET_FW_VERSION").status, 409) << "it opens the boards' ports";
    EXPECT_EQ(server.request("GET", kCommand + "GET_ECHO").status, 200);
    EXPECT_EQ(slow.get().status, 200);
    EXPECT_EQ(server.request("POST", kCommand + "SET_ECHO").status, 200);
}

TEST_F(FactoryRest, ACrossOriginRequestIsRefused) {
    const std::string own = "http://127.0.0.1:" + std::to_string(server.port);
    EXPECT_EQ(server.request("POST", kCommand + "SET_ECHO", "", {{"Origin", own}}).status, 200);
    const auto foreign = server.request("POST", kCommand + "SET_ECHO", "", {{"Origin", "http://evil.example"}});
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.body, R"({"error":"not_allowed","detail":"cross-origin request"})");
}

TEST_F(FactoryRest, SudoRefusalBecomesABadGateway) {
    server.write("/state/sudo.exit", "1");
    server.write("/state/sudo.stderr", "sudo: a password is required\nsecond line\n");
    const auto reply = server.request("GET", kCommand + "GET_ECHO");
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(reply.body, R"({"error":"bad_gateway","detail":"sudo: a password is required"})");
}

TEST_F(FactoryRest, SigtermEndsWithZero) {
    ::kill(server.process->pid(), SIGTERM);
    EXPECT_EQ(server.process->wait(), 0);
    EXPECT_NE(server.process->text().find("endtest-rest: stopping"), std::string::npos);
}

TEST(FactoryRestTimeout, ARunPastTheTimeOutIsTerminatedWith504AndFreesTheLock) {
    FactoryRestServer server(kPolicy, FAKE_FACTORYPROBE, {"--timeout-sec", "1"});
    ASSERT_TRUE(server.waitListening()) << server.process->text();
    const auto started = std::chrono::steady_clock::now();
    const auto reply = server.request("POST", kCommand + "SET_HANG");
    EXPECT_EQ(reply.status, 504);
    EXPECT_EQ(reply.body,
              R"({"error":"timeout","detail":"the endtest CLI did not finish in time and was terminated"})");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(server.request("POST", kCommand + "SET_ECHO").status, 200);
}

TEST(FactoryRestRealCli, TheRealCommandLineAnswersAndLogsTheTrustedProxyClient) {
    FactoryRestServer server("GET_CLI_VERSION\n", KVN_FACTORYPROBE, {"--trust-proxy-headers"});
    ASSERT_TRUE(server.waitListening()) << server.process->text();
    const auto reply =
        server.request("GET", kCommand + "GET_CLI_VERSION", "", {{"X-Kvn-Client", "10.1.2.3"}, {"X-Kvn-User", "op1"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("GET_CLI_VERSION"), std::string::npos) << reply.body;
    const std::string logbook = server.logbook();
    EXPECT_NE(logbook.find("via=rest"), std::string::npos) << logbook;
    EXPECT_NE(logbook.find("client=10.1.2.3"), std::string::npos) << logbook;
    EXPECT_NE(logbook.find("web_user=op1"), std::string::npos) << logbook;
}

TEST(FactoryRestStart, BadOptionsAndABusyPortEndWithOne) {
    FactoryRestServer first(kPolicy, FAKE_FACTORYPROBE);
    ASSERT_TRUE(first.waitListening());
    auto busy = first.start({"--listen", "127.0.0.1:" + std::to_string(first.port), "--policy", first.root() + "/policy.conf"});
    EXPECT_EQ(busy->wait(), 1);
    EXPECT_NE(busy->text().find("kvn_factoryrest: cannot serve on 127.0.0.1:" + std::to_string(first.port)),
              std::string::npos)
        << busy->text();
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--timeout-sec", "0"},
                                                std::vector<std::string>{"--bogus"},
                                                std::vector<std::string>{"--listen", "nohost"}}) {
        auto refused = first.start(bad);
        EXPECT_EQ(refused->wait(), 1) << bad[0];
    }
}
