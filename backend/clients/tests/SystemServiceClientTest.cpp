/*
 * Runs the system service client against a simulator and checks its boolean results, its replies
 * and its deadlines. A test first calls startSim, which starts the simulator and then builds the
 * client on its target; until then both pointers are null. The simulator is given a record file,
 * and the test for null replies counts its lines to show that nothing was sent. The test without a
 * server builds its own client instead of using the shared one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "SysgovSim.h"
#include "clients/SystemServiceClient.h"

using namespace korvane;
using sim::sysgov::SysgovOptions;
using sim::sysgov::SysgovSim;

namespace {

class SystemServiceClientTest : public ::testing::Test {
protected:
    void startSim(SysgovOptions options = {}) {
        // Port 0 lets the system pick a free port, so the target is read from the simulator after
        // it has started.
        options.listen = "127.0.0.1:0";
        options.ntpServers = {"ntp.good"};
        options.recordPath = recordPath;
        sim = std::make_unique<SysgovSim>(options);
        ASSERT_TRUE(sim->start());
        // The second deadline is twice the first, so the hung-call test can tell which of the two
        // was applied.
        clients::SystemServiceDeadlines deadlines{std::chrono::milliseconds(300), std::chrono::milliseconds(600)};
        client = std::make_unique<clients::SystemServiceClient>(sim->target(), deadlines);
    }
    void TearDown() override {
        // The client is dropped before the simulator it talks to.
        client.reset();
        sim.reset();
        ::unlink(recordPath.c_str());
    }
    int recordedCalls() {
        std::ifstream in(recordPath);
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }

    // The process id keeps test processes that run side by side from sharing a record file.
    std::string recordPath = "/tmp/system_client_test_" + std::to_string(::getpid()) + ".jsonl";
    std::unique_ptr<SysgovSim> sim;
    std::unique_ptr<clients::SystemServiceClient> client;
};

TEST_F(SystemServiceClientTest, NullReplyIsRefusedBeforeAnythingIsSent) {
    startSim();
    EXPECT_FALSE(client->EnableNTP(nullptr));
    EXPECT_FALSE(client->GetNetworkSettings(nullptr));
    EXPECT_FALSE(client->IsNetworkStorageAccessible({}, nullptr));
    EXPECT_EQ(recordedCalls(), 0);
}

TEST_F(SystemServiceClientTest, WithoutServerEveryCallFails) {
    clients::SystemServiceClient absent("127.0.0.1:1",
                                        {std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    proto::korvane::ds::status::RequestStatus status;
    proto::korvane::system::ns::Response response;
    proto::korvane::ds::appsettings::NetworkSettingsResponse settings;
    EXPECT_FALSE(absent.EnableNTP(&status));
    EXPECT_FALSE(absent.GetNetworkSettings(&settings));
    EXPECT_FALSE(absent.IsNetworkStorageAccessible({}, &response));
}

TEST_F(SystemServiceClientTest, SecretsComeBackAndTimeServersAnswerByList) {
    startSim();
    proto::korvane::ds::common::GenericStrDataRequest request;
    request.set_data("c2VjcmV0LXRleHQ=");
    proto::korvane::ds::common::GenericStrDataResponse sealed, opened;
    ASSERT_TRUE(client->EncryptSecret(request, &sealed));
    ASSERT_TRUE(sealed.status().successfull());
    // Without this check, a pair of calls that merely passed the text through would also survive
    // the round trip.
    EXPECT_NE(sealed.data(), request.data());
    request.set_data(sealed.data());
    ASSERT_TRUE(client->DecryptSecret(request, &opened));
    EXPECT_EQ(opened.data(), "c2VjcmV0LXRleHQ=");

    for (const auto& [server, available] : {std::pair{"ntp.good", true}, std::pair{"ntp.other", false}}) {
        proto::korvane::ds::systemservice::NtpServerName name;
        name.set_ntpservername(server);
        proto::korvane::ds::systemservice::IsNtpAvailableResponse reply;
        // An unavailable time server is still a successful call: for ntp.other the wrapper returns
        // true and the status is successful, while the availability flag is false.
        ASSERT_TRUE(client->IsThisNTPServerAvailable(name, &reply));
        EXPECT_TRUE(reply.status().successfull());
        EXPECT_EQ(reply.ntpavailabe(), available) << server;
        EXPECT_EQ(reply.ntpservername(), server);
    }
}

TEST_F(SystemServiceClientTest, RefusedShareIsFalseOnlyFromTheAccessCheck) {
    SysgovOptions options;
    options.failRpc = "IsNetworkStorageAccessible";
    startSim(options);
    proto::korvane::system::ns::Response response;
    proto::korvane::system::ns::ListReply list;
    EXPECT_FALSE(client->IsNetworkStorageAccessible({}, &response));
    // The injected failure names one procedure, so its neighbour must still work on the same
    // client.
    EXPECT_TRUE(client->GetNetworkStorageList(&list));
    EXPECT_TRUE(list.status().successfull());
}

TEST_F(SystemServiceClientTest, HungCallFailsAtItsDeadlineAndFreesTheClient) {
    SysgovOptions options;
    options.hangRpc = "SetNetworkSettings";
    startSim(options);
    proto::korvane::ds::status::RequestStatus status;
    proto::korvane::ds::appsettings::NetworkSettings settings;
    settings.set_dhcp_status(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->SetNetworkSettings(settings, &status));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bound sits between the two deadlines, with 50 ms of slack below 600 ms; a call cut off
    // at 300 ms would fail here.
    EXPECT_GE(waited, std::chrono::milliseconds(550));  // the network call's own, longer deadline
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_TRUE(client->EnableNTP(&status));
    EXPECT_TRUE(status.successfull());
}

}  // namespace
