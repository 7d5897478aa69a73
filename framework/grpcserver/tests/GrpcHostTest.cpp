// The gRPC host with two test services on a free loopback port, called over real channels.
#include "HostTestServices.h"
#include "ListeningSockets.h"
#include "ReflectionClient.h"
#include "grpcserver/GrpcHost.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using korvane::grpcserver::GrpcHost;
using korvane::grpcserver::GrpcHostSettings;
namespace hosttest = grpc::korvane::hosttest;

namespace {

// Environment variables belong to the whole process, so a value set by one test would reach the
// next one's hosts unless it is removed.
constexpr const char* PORT_VARIABLE = "KORVANE_HOSTTEST_GRPC_PORT";

// Leaves both time limits of the settings at their defaults of 5 s.
GrpcHostSettings settingsFor(int port) {
    GrpcHostSettings settings;
    settings.title = "Host test gRPC service";
    settings.port = port;
    settings.portVariable = PORT_VARIABLE;
    return settings;
}

// Port 0 lets the system pick a free port, so tests don't depend on a fixed number. The order of
// the two addService calls is what the reflection test checks.
std::shared_ptr<GrpcHost> hostWithTwoServices(int port = 0) {
    auto host = std::make_shared<GrpcHost>(settingsFor(port));
    host->addService(std::make_shared<FirstTestServiceImpl>()).addService(std::make_shared<SecondTestServiceImpl>());
    return host;
}

// A new channel connects lazily; WaitForConnected starts the attempt and returns true once it is
// ready, or false when the time is up. A true result therefore returns early, while a false one
// can cost the whole wait.
bool answers(const std::string& address, int milliseconds = 2000) {
    auto channel = ::grpc::CreateChannel(address, ::grpc::InsecureChannelCredentials());
    return channel->WaitForConnected(std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds));
}

class GrpcHostTest : public ::testing::Test {
protected:
    // A value inherited from the shell would replace the port a test passes in, so it is removed
    // before the first host is built.
    void SetUp() override { ::unsetenv(PORT_VARIABLE); }
    void TearDown() override { ::unsetenv(PORT_VARIABLE); }
};

TEST_F(GrpcHostTest, ServesBothServicesInOrderWithReflectionOnLoopbackOnly) {
    auto host = hostWithTwoServices();
    ASSERT_TRUE(host->initialize());
    ASSERT_GT(host->port(), 0);
    EXPECT_EQ(host->address(), "localhost:" + std::to_string(host->port()));

    auto channel = ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials());
    const auto names = listServicesByReflection(channel);
    const auto first = std::find(names.begin(), names.end(), "grpc.korvane.hosttest.FirstTestService");
    const auto second = std::find(names.begin(), names.end(), "grpc.korvane.hosttest.SecondTestService");
    ASSERT_NE(first, names.end());
    ASSERT_NE(second, names.end());
    // The iterators point into one list, so the smaller one is the service listed earlier, which
    // matches the order of registration.
    EXPECT_LT(first, second);

    hosttest::Bare ping, pong;
    ping.set_text("hello");
    ::grpc::ClientContext context;
    // Reflection proves only that the name is listed; this call proves that the second service is
    // also served.
    ASSERT_TRUE(hosttest::SecondTestService::NewStub(channel)->Ping(&context, ping, &pong).ok());
    EXPECT_EQ(pong.text(), "hello");

    const auto addresses = korvane::testsupport::listeningAddresses(host->port());
    // An empty list would let the loop below pass without checking a single address.
    ASSERT_FALSE(addresses.empty());
    for (const auto& address : addresses) EXPECT_TRUE(korvane::testsupport::isLoopbackAddress(address)) << address;
    host->uninitialize();
}

TEST_F(GrpcHostTest, APortInUseRefusesTheStartAndLeavesTheOwnerServing) {
    auto owner = hostWithTwoServices();
    ASSERT_TRUE(owner->initialize());
    // The owner already listens on this number, so the second host's bind must clash. The variable
    // is unset here, so the number passed in is the one used.
    auto second = hostWithTwoServices(owner->port());
    EXPECT_FALSE(second->initialize());
    EXPECT_TRUE(answers(owner->address()));
    owner->uninitialize();
}

TEST_F(GrpcHostTest, StoppingShutsTheServerDownAndFreesThePort) {
    auto host = hostWithTwoServices();
    ASSERT_TRUE(host->initialize());
    // Read while the host runs, since the checks after the stop need the number.
    const int port = host->port();
    host->uninitialize();
    EXPECT_TRUE(korvane::testsupport::listeningAddresses(port).empty());
    // The expected result is a failure, which may take the whole wait, so 200 ms replaces the
    // default of 2000.
    EXPECT_FALSE(answers("localhost:" + std::to_string(port), 200));

    // Binding the same number again shows that the stop released the port for a new host in the
    // same process.
    auto again = hostWithTwoServices(port);
    EXPECT_TRUE(again->initialize());
    again->uninitialize();
}

TEST_F(GrpcHostTest, ThePortVariableReplacesThePortAndABadValueRefusesTheStart) {
    auto probe = hostWithTwoServices();
    ASSERT_TRUE(probe->initialize());
    // The probe keeps this port occupied until the end of the test, so a host that ignored the
    // variable would fail to start on it.
    const int busy = probe->port();

    // The service's own port is busy: only a value from the variable lets the host start.
    ::setenv(PORT_VARIABLE, "0", 1);
    auto freePort = hostWithTwoServices(busy);
    ASSERT_TRUE(freePort->initialize());
    EXPECT_NE(freePort->port(), busy);
    freePort->uninitialize();

    // Not a number, just below and just above the range 0 to 65535, and a valid number with a
    // trailing letter. The hosts ask for port 0, which starts without the variable, so a refusal
    // comes from the value.
    for (const char* bad : {"abc", "-1", "65536", "50051x"}) {
        ::setenv(PORT_VARIABLE, bad, 1);
        auto host = hostWithTwoServices();
        EXPECT_FALSE(host->initialize()) << "'" << bad << "'";
    }
    probe->uninitialize();
}

}  // namespace
