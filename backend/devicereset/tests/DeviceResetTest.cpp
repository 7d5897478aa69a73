// The factory reset over a loopback channel, forwarded to korvane-keystone-sim.
#include <gtest/gtest.h>

#include "KeystoneCalls.h"
#include "KeystoneSim.h"
#include "devicereset/DeviceResetServiceImpl.h"
#include "grpcserver/GrpcHost.h"

#include <google/protobuf/util/message_differencer.h>
#include <grpcpp/create_channel.h>

#include <QTemporaryDir>

#include <chrono>
#include <set>

using namespace korvane;
namespace dr = proto::korvane::ds::devicereset;
using sim::keystone::KeystoneOptions;
using sim::keystone::KeystoneSim;

namespace {

// The one user the fixture's permission check lets through; any other uuid is refused.
const std::string ALLOWED_USER = "{11111111-0000-4000-a000-000000000001}";

// Runs the whole path of a reset: a client stub calls a GrpcHost over loopback, whose service
// forwards to a KeystoneSim that records its calls in a temporary directory. A test has to call
// start() first, since host and stub do not exist before it.
class DeviceReset : public ::testing::Test {
protected:
    void start(KeystoneOptions options, bool withMaster = true) {
        // Port 0 lets the system choose a free port, so the actual address has to be read from
        // target() after the start.
        options.listen = "127.0.0.1:0";
        options.recordPath = records.filePath("calls.jsonl").toStdString();
        master = std::make_unique<KeystoneSim>(options);
        ASSERT_TRUE(master->start());
        // Read before the simulator may be destroyed below, because the manager still needs the
        // address of the stopped service.
        const std::string target = master->target();
        if (!withMaster) master.reset();  // nothing listens at target any more
        // Called while the host serves a request, and writes to the fixture it captured, so the
        // fixture must outlive the host.
        auto permits = [this](const std::string& user, const std::string& permission) {
            askedPermissions.insert(permission);
            return user == ALLOWED_USER;
        };
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Device reset test"});
        host->addService(std::make_shared<DeviceResetServiceImpl>(
            std::make_shared<devicereset::DeviceResetManager>(permits, target), true));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::devicereset::DeviceResetService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    // Can run more than once for a test: the stopped-or-hung test calls it after each round and
    // gtest calls it again at the end, which is why the host is checked for null.
    void TearDown() override {
        master.reset();
        if (host) host->uninitialize();
        host.reset();
        stub.reset();
    }
    // Uses EXPECT_TRUE because ASSERT_TRUE needs a function returning void. A refused reset passes
    // this check too, as refusals come back with an OK gRPC status.
    dr::DeviceResetResponse reset(const dr::DeviceResetRequest& request) {
        grpc::ClientContext context;
        dr::DeviceResetResponse response;
        EXPECT_TRUE(stub->FactoryReset(&context, request, &response).ok());
        return response;
    }
    static dr::DeviceResetRequest request(dr::DeviceResetType type, const std::string& user = ALLOWED_USER) {
        dr::DeviceResetRequest r;
        r.set_resettype(type);
        r.set_useruuid(user);
        r.set_username("Service Engineer");
        return r;
    }
    std::vector<sim::keystone::test::RecordedCall> calls() const {
        return sim::keystone::test::recordedCalls(records.filePath("calls.jsonl").toStdString());
    }

    QTemporaryDir records;
    std::unique_ptr<KeystoneSim> master;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::devicereset::DeviceResetService::Stub> stub;
    std::set<std::string> askedPermissions;
};

TEST_F(DeviceReset, FactoryResetReachesTheMasterServiceUnchanged) {
    start({});
    const auto sent = request(dr::kFactoryReset);
    const auto response = reset(sent);
    EXPECT_EQ(response.statustype(), dr::kNoError);
    EXPECT_TRUE(response.status().successfull());
    EXPECT_FALSE(response.status().has_error());
    const auto recorded = calls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].rpc, "ResetDevice");
    // Compares the messages field by field, so a user name or uuid altered on the way would fail
    // here.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(
        sim::keystone::test::recordedRequest<dr::DeviceResetRequest>(recorded[0]), sent));
    // Equality with a one-element set also shows that no other permission was asked for.
    EXPECT_EQ(askedPermissions, std::set<std::string>{"Service - Reset"});
}

TEST_F(DeviceReset, OtherResetTypesAndRefusedUsersNeverReachTheMasterService) {
    start({});
    const std::string unsupported = "this reset type is not supported";
    const std::string refused = "The user may not reset the device.";
    // The first three rows use the permitted user, so only the reset type can cause their refusal;
    // the last two ask for a factory reset, so only the user can.
    const struct {
        dr::DeviceResetRequest request;
        dr::DeviceResetStatusType expected;
        std::string text;
    } cases[] = {
        {request(dr::kMethodReset), dr::kNotSupported, unsupported},
        {request(dr::kNetworkSettingReset), dr::kNotSupported, unsupported},
        {request(dr::kDeviceRollback), dr::kNotSupported, unsupported},
        {request(dr::kFactoryReset, "{22222222-0000-4000-a000-000000000002}"), dr::kNoUserPermission, refused},
        {request(dr::kFactoryReset, ""), dr::kNoUserPermission, refused},
    };
    for (const auto& c : cases) {
        const auto response = reset(c.request);
        EXPECT_EQ(response.statustype(), c.expected) << c.request.ShortDebugString();
        EXPECT_FALSE(response.status().successfull());
        EXPECT_NE(response.status().error().text().find(c.text), std::string::npos) << response.ShortDebugString();
        // The manager fills in the error text alone, so the code keeps its default of 0.
        EXPECT_EQ(response.status().error().code(), 0);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(DeviceReset, AStoppedOrHungMasterServiceIsAnUnknownErrorWithinTwoSeconds) {
    // The first round forwards to an address where the simulator has been shut down; the second
    // reaches a simulator told to hang on ResetDevice.
    for (const bool stopped : {true, false}) {
        KeystoneOptions options;
        if (!stopped) options.hangRpc = "ResetDevice";
        start(options, !stopped);
        const auto begin = std::chrono::steady_clock::now();
        const auto response = reset(request(dr::kFactoryReset));
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(response.statustype(), dr::kUnknownError) << (stopped ? "stopped" : "hung");
        EXPECT_FALSE(response.status().successfull());
        EXPECT_NE(response.status().error().text().find("master service could not be reached"), std::string::npos);
        // The time spans the whole round trip through the host, so 2800 ms has to cover the wait
        // for the master service plus the overhead.
        EXPECT_LT(took, std::chrono::milliseconds(2800));
        TearDown();
    }
}

TEST_F(DeviceReset, NotificationsCarryTheirTextsEvenWhenEmpty) {
    start({});
    EXPECT_TRUE(clients::notifyMasterService(proto::korvane::ds::servicenotification::kCritical, "", "",
                                             master->target()));
    KeystoneOptions failing;
    failing.failRpc = "NotifyServiceStatus";
    // This second simulator is not given the fixture's record path, so its failed call does not
    // add to the single record expected below.
    KeystoneSim unavailable([&] { failing.listen = "127.0.0.1:0"; return failing; }());
    ASSERT_TRUE(unavailable.start());
    EXPECT_FALSE(clients::notifyMasterService(proto::korvane::ds::servicenotification::kError, "t", "m",
                                              unavailable.target()));
    const auto recorded = calls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].rpc, "NotifyServiceStatus");
    const auto sent = sim::keystone::test::recordedRequest<proto::korvane::ds::servicenotification::ServiceStatusNotification>(
        recorded[0]);
    EXPECT_EQ(sent.severity(), proto::korvane::ds::servicenotification::kCritical);
    EXPECT_TRUE(sent.title().empty() && sent.message().empty());
}

}  // namespace
