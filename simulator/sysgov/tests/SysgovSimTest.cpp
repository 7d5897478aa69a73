/*
 * Checks the secret cipher by itself and the simulator inside the test process, over real gRPC
 * calls on loopback. The fixture starts a simulator on a free port, connects one stub for each of
 * two services to it and removes the record file at the end. Tests look at three things: the
 * reply's own status, the gRPC status of the call and the lines written to the record.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "SecretCipher.h"
#include "SysgovSim.h"
#include "korvane_core_system_network.grpc.pb.h"
#include "korvane_core_system_service.grpc.pb.h"

using namespace korvane::sim::sysgov;

namespace {

// A file that can't be opened reads as an empty string, so a missing record shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SecretCipher, OpensWhatItSealedAndRefusesAlteredText) {
    SecretCipher cipher;
    // The length 7 is given because the text holds a zero byte, at which a plain C string would
    // end after 4 characters.
    const auto sealed = cipher.seal(std::string("s3cr\0et", 7));
    ASSERT_TRUE(sealed);
    EXPECT_EQ(cipher.open(*sealed), std::string("s3cr\0et", 7));
    std::string altered = *sealed;
    // One flipped bit is enough for open to refuse the text.
    altered[13] ^= 1;
    EXPECT_FALSE(cipher.open(altered));
    EXPECT_FALSE(cipher.open("short"));
    EXPECT_FALSE(SecretCipher().open(*sealed));  // another key
}

class SysgovSimTest : public ::testing::Test {
protected:
    // Listen address and record path are overwritten here, so a test sets only the options it is
    // about. The target is asked for after start, since port 0 is replaced by a real one.
    void startSim(SysgovOptions options) {
        options.listen = "127.0.0.1:0";
        options.recordPath = recordPath;
        sim = std::make_unique<SysgovSim>(options);
        ASSERT_TRUE(sim->start());
        auto channel = grpc::CreateChannel(sim->target(), grpc::InsecureChannelCredentials());
        management = grpc::korvane::systemservice::SystemServiceManagement::NewStub(channel);
        network = grpc::korvane::systemservice::network::SystemServiceNetwork::NewStub(channel);
    }
    // The simulator goes first, so that it no longer uses the record when the file is removed.
    void TearDown() override {
        sim.reset();
        ::unlink(recordPath.c_str());
    }

    std::string recordPath = "/tmp/sysgov_sim_test_" + std::to_string(::getpid()) + ".jsonl";
    std::unique_ptr<SysgovSim> sim;
    std::unique_ptr<grpc::korvane::systemservice::SystemServiceManagement::Stub> management;
    std::unique_ptr<grpc::korvane::systemservice::network::SystemServiceNetwork::Stub> network;
};

TEST_F(SysgovSimTest, RecordsEachCallWithDeclaredNamesAndWithoutSecretData) {
    startSim({});
    // A ClientContext serves one call only, hence one for each.
    grpc::ClientContext c1, c2;
    proto::korvane::ds::systemservice::NtpServerName name;
    name.set_ntpservername("ntp.example");
    proto::korvane::ds::status::RequestStatus status;
    ASSERT_TRUE(management->SetNTPServer(&c1, name, &status).ok());
    proto::korvane::ds::common::GenericStrDataRequest secret;
    secret.set_data("c2VjcmV0");
    proto::korvane::ds::common::GenericStrDataResponse sealed;
    ASSERT_TRUE(management->EncryptSecret(&c2, secret, &sealed).ok());
    // The secret's request is recorded as empty braces: the call is seen, its data is not.
    EXPECT_EQ(readFile(recordPath),
              "{\"rpc\":\"SetNTPServer\",\"request\":{\"ntpServerName\":\"ntp.example\"}}\n"
              "{\"rpc\":\"EncryptSecret\",\"request\":{}}\n");
}

TEST_F(SysgovSimTest, ClockTakesOnlyWholeTimesAndNetworkStartsWithDhcp) {
    startSim({});
    proto::korvane::ds::status::RequestStatus status;
    proto::korvane::ds::systemservice::DataTimeUTC time;
    // Month 13, a valid time with text behind it, and nothing at all: each is answered, but with
    // an unsuccessful status.
    for (const char* bad : {"2024-13-01 00:00:00", "2024-01-01 00:00:00; reboot", ""}) {
        grpc::ClientContext c;
        time.set_timeutc(bad);
        ASSERT_TRUE(management->SetDateTimeUTC(&c, time, &status).ok());
        EXPECT_FALSE(status.successfull()) << bad;
    }
    grpc::ClientContext set, get, net;
    time.set_timeutc("2030-05-06 07:08:09");
    ASSERT_TRUE(management->SetDateTimeUTC(&set, time, &status).ok());
    EXPECT_TRUE(status.successfull());
    proto::korvane::ds::systemservice::DataTimeUTCResponse now;
    ASSERT_TRUE(management->GetDateTimeUTC(&get, google::protobuf::Empty(), &now).ok());
    // The clock runs on after it is set, so only 15 characters are compared: 07:08:09 may have
    // become anything up to 07:09:59.
    EXPECT_EQ(now.datatimeutc().timeutc().substr(0, 15), "2030-05-06 07:0");
    proto::korvane::ds::appsettings::NetworkSettingsResponse settings;
    ASSERT_TRUE(network->GetNetworkSettings(&net, google::protobuf::Empty(), &settings).ok());
    EXPECT_TRUE(settings.status().successfull());
    EXPECT_TRUE(settings.network_settings().dhcp_status());
}

TEST_F(SysgovSimTest, NamedRpcFailsOrHangsUntilTheCallerGivesUp) {
    SysgovOptions options;
    options.failRpc = "EnableNTP";
    options.hangRpc = "DisableNTP";
    startSim(options);
    proto::korvane::ds::status::RequestStatus status;
    grpc::ClientContext fail;
    ASSERT_TRUE(management->EnableNTP(&fail, google::protobuf::Empty(), &status).ok());
    EXPECT_FALSE(status.successfull());
    EXPECT_EQ(status.error().text(), "Error: EnableNTP failed");
    grpc::ClientContext hang;
    // The hanging call ends only through this deadline of 200 ms; without one the client would
    // wait on.
    hang.set_deadline(std::chrono::system_clock::now() + std::chrono::milliseconds(200));
    EXPECT_EQ(management->DisableNTP(&hang, google::protobuf::Empty(), &status).error_code(),
              grpc::StatusCode::DEADLINE_EXCEEDED);
}

}  // namespace
