// korvane-portald as a real process: its key files come as credentials, it serves the product
// routes, refuses a second instance and ends with 0 on SIGTERM; bad keys and addresses end it.
#include "ServiceProcess.h"
#include "TestKeys.h"
#include "serviceinit/NamedMutex.h"

#include <Poco/File.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Process.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Portald = korvane::testsupport::ServiceProcess;

// Port 0 lets the system choose a free port. The probe closes on return so that the service can
// bind that number; nothing holds it in between, so ask just before the start.
int freePort() {
    Poco::Net::ServerSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

class PortaldStart : public testing::Test {
protected:
    void SetUp() override {
        // The lock is seen across processes, so a service already running on the machine would
        // make the starts below end as second instances.
        ASSERT_FALSE(korvane::serviceinit::isNamedLockHeld("korvane-portald-launch")) << "a korvane-portald is running";
        Poco::File(root + "/home").createDirectories();
        Poco::File(credentials).createDirectories();
        // The file names are the ones configFile() writes as privkey_pem and pubkey_pem; the keys
        // are copied so that a test can remove one and put it back.
        Poco::File(keys.privateKey).copyTo(credentials + "/jwt_priv");
        Poco::File(keys.publicKey).copyTo(credentials + "/jwt_pub");
    }
    void TearDown() override { Poco::File(root).remove(true); }

    // The product configuration with only the listen address changed, unless text is given.
    std::string configFile(const std::string& listen) {
        const std::string path = root + "/gateway.json";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a service reads it. Another call overwrites the same file.
        std::ofstream(path) << R"({"rest_listen_address":")" << listen
                            << R"(","jwt":{"issuer":"i","audience":"a","privkey_pem":"jwt_priv","pubkey_pem":"jwt_pub"},)"
                            << R"("routes":[{"id":"status","method":"GET","path":"/api/status","controller":"Status",)"
                            << R"("auth_required":false}]})";
        return path;
    }
    std::unique_ptr<Portald> start(const std::vector<std::string>& arguments, bool withCredentials = true) {
        Poco::Process::Env env{{"HOME", root + "/home"}};
        if (withCredentials) env["CREDENTIALS_DIRECTORY"] = credentials;
        return std::make_unique<Portald>(KORVANE_PORTALD_PATH, root, env, arguments);
    }
    // Polls the ready lock every 20 ms for up to 30 seconds and gives up at once when the process
    // has ended, so a failed start costs no full wait.
    static bool waitUntilReady(Portald& service) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (korvane::serviceinit::isNamedLockHeld("korvane-portald-ready")) return true;
            if (!service.running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // tempName() creates nothing and removes nothing: SetUp makes the folders and TearDown deletes
    // the tree.
    std::string root = Poco::TemporaryFile::tempName();
    std::string credentials = root + "/credentials";
    korvane::jwt::test::KeyPair keys;
};

TEST_F(PortaldStart, ServesWithCredentialKeysAndStopsOnSigterm) {
    const int port = freePort();
    auto portald = start({"--config=" + configFile("127.0.0.1:" + std::to_string(port))});
    ASSERT_TRUE(waitUntilReady(*portald)) << portald->text();

    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    Poco::Net::HTTPRequest request("GET", "/api/status", Poco::Net::HTTPMessage::HTTP_1_1);
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    session.receiveResponse(response);
    EXPECT_EQ(response.getStatus(), 200);

    // Same port as the running service. A port in use ends a start with 70, as the next test
    // shows, so 75 tells that this one was refused as a second instance.
    auto second = start({"--config=" + configFile("127.0.0.1:" + std::to_string(port))});
    EXPECT_EQ(second->wait(), 75);

    ::kill(portald->pid(), SIGTERM);
    EXPECT_EQ(portald->wait(), 0);
    EXPECT_NE(portald->text().find("Shutting down korvane-api-gateway"), std::string::npos);
}

TEST_F(PortaldStart, UnusableKeysAndAddressesEndTheStart) {
    auto noCredentials = start({}, false);  // the product configuration, keys as credentials
    EXPECT_EQ(noCredentials->wait(), 78);
    EXPECT_NE(noCredentials->text().find("JWT private key file not found or not readable: jwt_priv"), std::string::npos)
        << noCredentials->text();
    EXPECT_FALSE(korvane::serviceinit::isNamedLockHeld("korvane-portald-ready"));

    // The private key is still there, so the same exit code 78 now has to come with the message
    // about the public one.
    Poco::File(credentials + "/jwt_pub").remove();
    auto noPublicKey = start({"--config=" + configFile("127.0.0.1:1")});
    EXPECT_EQ(noPublicKey->wait(), 78);
    EXPECT_NE(noPublicKey->text().find("JWT public key file not found or not readable: jwt_pub"), std::string::npos);

    // Puts the key back so that the address is the one thing wrong; that ends with 70, not 78.
    Poco::File(keys.publicKey).copyTo(credentials + "/jwt_pub");
    auto emptyAddress = start({"--config=" + configFile("")});
    EXPECT_EQ(emptyAddress->wait(), 70);

    // A port another socket holds (one that shares no port): the fatal line names the address and
    // why it cannot be bound.
    Poco::Net::ServerSocket holder;
    holder.bind(Poco::Net::SocketAddress("127.0.0.1", 0), true, false);
    // On Linux two sockets that both reuse addresses can bind one port as long as neither listens,
    // so the bind alone might not keep the service out.
    holder.listen();
    const std::string held = "127.0.0.1:" + std::to_string(holder.address().port());
    auto portTaken = start({"--config=" + configFile(held)});
    EXPECT_EQ(portTaken->wait(), 70);
    EXPECT_NE(portTaken->text().find("korvane-portald fatal error: Net Exception: Address already in use: " + held),
              std::string::npos)
        << portTaken->text();
}

// A busy client leaves no line per request on the console nor in the log files: a few hours of
// one would fill the instrument's storage.
TEST_F(PortaldStart, RequestsLeaveNoLineEach) {
    const int port = freePort();
    auto portald = start({"--config=" + configFile("127.0.0.1:" + std::to_string(port))});
    ASSERT_TRUE(waitUntilReady(*portald)) << portald->text();
    const auto logged = [&] {
        // Sums the console text and the log files under HOME. Names are matched by prefix, so a
        // rotated file such as korvane-portald.log.1 still counts.
        std::uintmax_t bytes = portald->text().size();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/home"))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("korvane-portald", 0) == 0)
                bytes += entry.file_size();
        return bytes;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the start's lines are written
    const std::uintmax_t before = logged();
    constexpr int kRequests = 300;
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    for (int i = 0; i < kRequests; ++i) {
        Poco::Net::HTTPRequest request("GET", "/api/status", Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        // Reads the body to its end, so that the session can carry the next request.
        session.receiveResponse(response).ignore(1 << 20);
        ASSERT_EQ(response.getStatus(), 200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // what was logged is written
    // The bound is in bytes: 300 requests may add at most 299, so even one byte for each would
    // fail, while a stray line of 100 passes. The sizes are unsigned, so a total that shrank would
    // wrap round to a huge number and fail as well.
    EXPECT_LT(logged() - before, static_cast<std::uintmax_t>(kRequests)) << portald->text();
    ::kill(portald->pid(), SIGTERM);
    EXPECT_EQ(portald->wait(), 0);
}

}  // namespace
