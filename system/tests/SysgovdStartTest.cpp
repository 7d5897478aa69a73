// korvane-sysgovd as a real process on a temporary root prefix with the platform stand-ins:
// it serves its services with reflection on loopback, a second instance and a busy port are
// refused, SIGTERM ends it with 0 within a second also while a notification stream is open.
#include "ReflectionClient.h"
#include "ServiceProcess.h"
#include "clients/SystemServiceClient.h"
#include "serviceinit/NamedMutex.h"
#include "utils/AppPathConstants.h"

#include "korvane_core_system_notification.grpc.pb.h"
#include "korvane_core_system_service.grpc.pb.h"
#include "korvane_core_system_version.grpc.pb.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/TemporaryFile.h>

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Name of the lock that signals readiness. It has to match the name the service process uses, or
// waitUntilReady runs into its deadline.
constexpr const char* READY_LOCK = "korvane-sysgovd-ready";

using Sysgovd = korvane::testsupport::ServiceProcess;

// Gives each test its own root directory and starts the service as a child process that gets its
// paths and port through environment variables. The named locks are not below that root, so they
// are shared by everything on the machine.
class SysgovdStart : public testing::Test {
protected:
    // gRPC reads this variable once, so it is set before the first channel exists. Polling every
    // 100 ms helps clients notice a closed connection well within the one-second limits below.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }
    void SetUp() override {
        // A service that is already running would hold this lock and make every start below end as
        // a refused second instance, so the test stops here with a clear message.
        ASSERT_FALSE(korvane::serviceinit::isNamedLockHeld("korvane-sysgovd-launch")) << "a korvane-sysgovd is running";
        Poco::File(root + "/home").createDirectories();
        Poco::File(root + "/state").createDirectories();
    }
    void TearDown() override { Poco::File(root).remove(true); }

    // Port "0" lets the service choose a free port, which the test then asks for with
    // reportedPort(). A fixed number is passed only to provoke a clash.
    std::unique_ptr<Sysgovd> start(const std::string& port = "0") {
        Poco::Process::Env env{{"HOME", root + "/home"},
                               {"KORVANE_ROOT", root},
                               {"KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN},
                               {"KORVANE_PLATFORM_STATE", root + "/state"},
                               {"KORVANE_SYSGOVD_GRPC_PORT", port}};
        return std::make_unique<Sysgovd>(KORVANE_SYSGOVD_PATH, root, env);
    }
    // Polls the ready lock every 20 ms for up to 30 s. A process that has exited ends the wait at
    // once, so a failed start does not cost the full time.
    static bool waitUntilReady(Sysgovd& service) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (korvane::serviceinit::isNamedLockHeld(READY_LOCK)) return true;
            if (!service.running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    static std::shared_ptr<grpc::Channel> channelTo(int port) {
        return grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());
    }

    // tempName only makes up an unused name; SetUp creates the directories. GoogleTest builds a
    // new fixture object for each test, so each gets a new name.
    std::string root = Poco::TemporaryFile::tempName();
};

}  // namespace

TEST_F(SysgovdStart, ServesWithReflectionAndRefusesASecondInstance) {
    auto service = start();
    ASSERT_TRUE(waitUntilReady(*service)) << service->text();
    const int port = service->reportedPort();
    ASSERT_GT(port, 0);
    auto names = listServicesByReflection(channelTo(port));
    // Reflection promises no order, so the names are sorted to match the sorted list below.
    std::sort(names.begin(), names.end());
    // The comparison is exact: a service added to or removed from the process must be changed here
    // too. Reflection lists itself as well.
    EXPECT_EQ(names, (std::vector<std::string>{"grpc.korvane.system.SystemBase",
                                               "grpc.korvane.system.ns.kovrane_system_ns",
                                               "grpc.korvane.systemservice.SystemServiceManagement",
                                               "grpc.korvane.systemservice.kb.SystemServiceKeyboard",
                                               "grpc.korvane.systemservice.lcd.SystemServiceLcd",
                                               "grpc.korvane.systemservice.network.SystemServiceNetwork",
                                               "grpc.korvane.systemservice.notification.SystemServiceNotification",
                                               "grpc.korvane.systemservice.power.SystemServicePower",
                                               "grpc.reflection.v1alpha.ServerReflection"}));
    grpc::ClientContext context;
    proto::korvane::system::VersionInfo version;
    ASSERT_TRUE(grpc::korvane::system::SystemBase::NewStub(channelTo(port))->GetVersion(&context, {}, &version).ok());
    EXPECT_EQ(version.version(), "0.0.2");

    // The second process also asks for port 0, so its refusal cannot come from a port clash. Exit
    // status 75 differs from the 1 of a busy port.
    auto second = start();
    EXPECT_EQ(second->wait(), 75);
    // The refused start must leave the first instance running.
    EXPECT_TRUE(service->running());
    ::kill(service->pid(), SIGTERM);
    EXPECT_EQ(service->wait(), 0);
    EXPECT_NE(service->text().find("Shutting down korvane-sysgovd..."), std::string::npos);
}

TEST_F(SysgovdStart, BusyPortEndsTheStartWithOneAndNoReadyLock) {
    // Bound to a port chosen by the system and held until the end of the test, so the service is
    // sure to find it taken.
    Poco::Net::ServerSocket busy(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::string port = std::to_string(busy.address().port());
    auto service = start(port);
    // Waiting for the exit first makes sure that the lock and the output are checked in their
    // final state.
    EXPECT_EQ(service->wait(), 1);
    EXPECT_FALSE(korvane::serviceinit::isNamedLockHeld(READY_LOCK));
    EXPECT_NE(service->text().find("cannot listen on: localhost:" + port + " (Address already in use)"), std::string::npos)
        << service->text();
}

TEST_F(SysgovdStart, TerminationWithAnOpenStreamEndsWithZero) {
    auto service = start();
    ASSERT_TRUE(waitUntilReady(*service)) << service->text();
    auto stub = grpc::korvane::systemservice::notification::SystemServiceNotification::NewStub(
        channelTo(service->reportedPort()));
    grpc::ClientContext context;
    auto reader = stub->SystemEventNotificationStream(&context, {});
    // The signal may only be sent once the stream is established on the server, otherwise the test
    // would not cover a stop with an open stream.
    reader->WaitForInitialMetadata();
    // Taken before the signal and used for both limits, so the end of the stream and the exit of
    // the process together have to fit into one second.
    const auto start = std::chrono::steady_clock::now();
    ::kill(service->pid(), SIGTERM);
    proto::korvane::ds::systemservice::SystemEventNotification event;
    EXPECT_FALSE(reader->Read(&event));  // the stream ends with the server, at once
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(service->wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the stop waited for the stream";
    // This line shows that the handler left through its normal cleanup and was not cut off with
    // the process.
    EXPECT_NE(service->text().find("Unregistered notification callback, id=1"), std::string::npos);
}

TEST_F(SysgovdStart, SecretsRoundTripOverGrpcAndNoSecretReachesAnyLog) {
    auto service = start();
    ASSERT_TRUE(waitUntilReady(*service)) << service->text();
    auto stub = grpc::korvane::systemservice::SystemServiceManagement::NewStub(channelTo(service->reportedPort()));
    const std::string secret = "cGtslU9gDGMjLJToR0XhaS9pVBI0";  // "plain-api-secret-0815"
    proto::korvane::ds::common::GenericStrDataRequest request;
    request.set_data(secret);
    proto::korvane::ds::common::GenericStrDataResponse encrypted;
    grpc::ClientContext encryptContext;
    ASSERT_TRUE(stub->EncryptSecret(&encryptContext, request, &encrypted).ok());
    ASSERT_TRUE(encrypted.status().successfull()) << encrypted.status().error().text();
    // The request object is reused: its data now holds the cipher text in place of the secret.
    request.set_data(encrypted.data());
    proto::korvane::ds::common::GenericStrDataResponse decrypted;
    grpc::ClientContext decryptContext;
    ASSERT_TRUE(stub->DecryptSecret(&decryptContext, request, &decrypted).ok());
    EXPECT_EQ(decrypted.data(), secret);

    // A text that looks like a program option must not pass as a time. The call itself still
    // succeeds, as the refusal travels in the returned status, and it also produces the request
    // and response entries looked for in the debug log below.
    proto::korvane::ds::systemservice::DataTimeUTC hostile;
    hostile.set_timeutc("--help");
    proto::korvane::ds::status::RequestStatus refused;
    grpc::ClientContext setContext;
    ASSERT_TRUE(stub->SetDateTimeUTC(&setContext, hostile, &refused).ok());
    EXPECT_EQ(refused.error().text(), "Error: SetDateTimeUTC failed invalid time");

    ::kill(service->pid(), SIGTERM);
    // After the exit nothing more is written, so the debug log and the console text are complete
    // when they are read.
    EXPECT_EQ(service->wait(), 0);
    // The payloads go to the debug log (below the service's root) and, masked alike, to the console.
    std::ifstream debugFile(root + (korvane::utils::DEBUG_LOG_DIRECTORY + "/korvane-sysgovd-debug.log").toStdString());
    const std::string debugLog{std::istreambuf_iterator<char>(debugFile), std::istreambuf_iterator<char>()};
    // These two checks come first for a reason: with a missing or empty debug log, the searches
    // for secrets below would pass without proving anything.
    EXPECT_NE(debugLog.find("SystemServiceManagementServiceImpl::SetDateTimeUTC request: "), std::string::npos);
    EXPECT_NE(debugLog.find("SystemServiceManagementServiceImpl::SetDateTimeUTC response: "), std::string::npos);
    const std::string console = service->text();
    // Both outputs are searched for the encoded secret, part of its plain text and the cipher
    // text, so masking only one form would not be enough.
    for (const std::string& log : {console, debugLog}) {
        EXPECT_EQ(log.find(secret), std::string::npos);
        EXPECT_EQ(log.find("plain-api-secret"), std::string::npos);
        EXPECT_EQ(log.find(encrypted.data()), std::string::npos);
    }
}

// The backend's own client of the system service against the real service.
TEST_F(SysgovdStart, BackendClientCallsWorkAgainstTheService) {
    // Prepared before the start because the service changes the time zone while starting. The
    // .keep file is there only so that /etc/systemd exists when the time server file is written.
    for (const auto& [path, text] : std::vector<std::pair<std::string, std::string>>{
             {"/lib/systemd/network/10-eth0.network", "[Match]\nName=eth0\n\n[Network]\nDHCP=ipv4\n"},
             {"/etc/systemd/.keep", ""},
             {"/state/timedate", "Timezone=Europe/Berlin\nTimeUSec=Wed 2026-12-16 22:17:29 UTC\nNTP=yes\nServerName=\n"}}) {
        Poco::File(Poco::Path(root + path).parent().toString()).createDirectories();
        std::ofstream(root + path) << text;
    }
    auto service = start();
    ASSERT_TRUE(waitUntilReady(*service)) << service->text();
    // The client's return value tells whether the call went through; whether the service did what
    // was asked is in the status it fills in, so both are checked.
    korvane::clients::SystemServiceClient client("127.0.0.1:" + std::to_string(service->reportedPort()));

    proto::korvane::ds::systemservice::DataTimeUTCResponse time;
    ASSERT_TRUE(client.GetDateTimeUTC(&time));
    // Weekday and zone are cut off: "Wed 2026-12-16 22:17:29 UTC" is returned as "2026-12-16
    // 22:17:29".
    EXPECT_EQ(time.datatimeutc().timeutc(), "2026-12-16 22:17:29");
    proto::korvane::ds::systemservice::NtpServerName server;
    server.set_ntpservername("ptbtime1.ptb.de");
    proto::korvane::ds::status::RequestStatus serverSet;
    ASSERT_TRUE(client.SetNTPServer(server, &serverSet));
    EXPECT_TRUE(serverSet.successfull()) << serverSet.error().text();

    proto::korvane::ds::appsettings::NetworkSettings settings;
    settings.set_dhcp_status(false);
    settings.set_ip_address("192.168.1.10");
    settings.set_subnetmask("255.255.255.0");
    proto::korvane::ds::status::RequestStatus networkSet;
    ASSERT_TRUE(client.SetNetworkSettings(settings, &networkSet));
    EXPECT_TRUE(networkSet.successfull()) << networkSet.error().text();
    proto::korvane::ds::appsettings::NetworkSettingsResponse network;
    ASSERT_TRUE(client.GetNetworkSettings(&network));
    // The prepared network file says DHCP=ipv4, so false here shows that the new settings were
    // stored and read back.
    EXPECT_FALSE(network.network_settings().dhcp_status());
    EXPECT_EQ(network.network_settings().subnetmask(), "255.255.255.0");

    proto::korvane::ds::common::GenericStrDataRequest secret;
    secret.set_data("c2VjcmV0");
    proto::korvane::ds::common::GenericStrDataResponse encrypted, decrypted;
    ASSERT_TRUE(client.EncryptSecret(secret, &encrypted));
    secret.set_data(encrypted.data());
    ASSERT_TRUE(client.DecryptSecret(secret, &decrypted));
    EXPECT_EQ(decrypted.data(), "c2VjcmV0");

    ::kill(service->pid(), SIGTERM);
    EXPECT_EQ(service->wait(), 0);
    std::ifstream state(root + "/state/timedate");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string timedate((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_NE(timedate.find("Timezone=UTC"), std::string::npos);  // Europe/Berlin was changed at the start
}
