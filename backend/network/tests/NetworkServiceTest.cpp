// The network service over a real loopback channel, against korvane-sysgov-sim and the
// network record of a database of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "SettingsDb.h"
#include "clients/SystemServiceClient.h"
#include "grpcserver/GrpcHost.h"
#include "network/NetworkDatabaseImpl.h"
#include "network/NetworkServiceImpl.h"
#include "projectconfig/ApplicationSettingsConfig.h"

using korvane::entitytest::runSql;
using NetworkSettings = proto::korvane::ds::appsettings::NetworkSettings;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

namespace {

// An empty gateway is left unset rather than set to an empty string, because the sync rules ask
// whether a stored gateway is present.
NetworkSettings fixed(const std::string& address, const std::string& gateway = {}) {
    NetworkSettings s;
    s.set_dhcp_status(false);
    s.set_ip_address(address);
    s.set_subnetmask("255.255.255.0");
    if (!gateway.empty()) s.set_gateway(gateway);
    return s;
}

NetworkSettings dhcp() {
    NetworkSettings s;
    s.set_dhcp_status(true);
    return s;
}

// Runs the whole path of a call: stub, loopback channel, host, service, manager, then the
// simulated system and a real store. Tests call start() first and may then change the store or the
// system behind the manager's back to set up a mismatch.
class NetworkService : public korvane::settingstest::SettingsDb {
protected:
    static void SetUpTestSuite() { createDatabase("network_service"); }
    void start(bool withSystemService = true) {
        // Without the simulator the client gets a loopback port where no system service was
        // started, so its calls fail as communication errors.
        const std::string target = withSystemService ? startSystemService() : "127.0.0.1:1";
        // The short deadlines keep a test from waiting long on a system service that does not
        // answer.
        auto client = std::make_shared<korvane::clients::SystemServiceClient>(
            target,
            korvane::clients::SystemServiceDeadlines{std::chrono::milliseconds(500), std::chrono::milliseconds(500)});
        manager = std::make_shared<korvane::network::NetworkManager>(
            std::make_shared<korvane::tessaro::network::NetworkDatabaseImpl>(store),
            korvane::projectconfig::ApplicationSettingsConfig().getDefaultNetworkSettings(), client,
            korvane::settingstest::anyActingUser());
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Net test"});
        host->addService(std::make_shared<NetworkServiceImpl>(manager, false));
        // The host has to be up before the channel is made, since its address is asked for below.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::network::NetworkService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The host is stopped before the base class tears down what the service still uses. It is
        // null in a test that never got as far as creating it.
        if (host) host->uninitialize();
        SettingsDb::TearDown();
    }
    RequestStatus set(const NetworkSettings& settings) {
        RequestStatus reply;
        grpc::ClientContext context;
        // A refused change still travels as a successful gRPC call; the refusal is in the reply
        // that the tests look at.
        EXPECT_TRUE(stub->SetNetworkSettings(&context, settings, &reply).ok());
        return reply;
    }
    proto::korvane::ds::appsettings::NetworkSettingsResponse get() {
        proto::korvane::ds::appsettings::NetworkSettingsResponse reply;
        grpc::ClientContext context;
        EXPECT_TRUE(stub->GetNetworkSettings(&context, google::protobuf::Empty(), &reply).ok());
        return reply;
    }
    // Writes the store without going through the manager, so the system keeps its old settings and
    // the two can differ.
    void storeDirectly(const NetworkSettings& settings) {
        RequestStatus status;
        store->UpdateNetworkSettings(settings, &status);
        ASSERT_TRUE(status.successfull());
    }
    void setSystem(const NetworkSettings& settings) {
        // The simulator's state is guarded by its own mutex, which has to be held for reads and
        // writes alike.
        std::lock_guard<std::mutex> lock(systemState().mutex);
        systemState().network = settings;
    }
    NetworkSettings system() {
        std::lock_guard<std::mutex> lock(systemState().mutex);
        return systemState().network;
    }
    // Counts the recorded lines that name the call; the quotes in the pattern keep longer names
    // out. The count runs from the start of the record, so a test that wants one step takes a
    // difference.
    int systemSets() {
        std::istringstream in(recordedCalls());
        int sets = 0;
        for (std::string line; std::getline(in, line);)
            sets += line.find("\"SetNetworkSettings\"") != std::string::npos;
        return sets;
    }

    std::shared_ptr<korvane::network::NetworkManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::network::NetworkService::Stub> stub;
};

TEST_F(NetworkService, RequestsAreCheckedBeforeTheSystemIsAsked) {
    start();
    const std::pair<NetworkSettings, const char*> refused[] = {
        {fixed(""), "Invalid network settings format (ipv4)."},
        {fixed(" 10.0.0.2"), "Invalid network settings format (ipv4)."},
        {fixed("10.0.0.256"), "Invalid network settings format (ipv4)."},
        {fixed("10.0.0.2", "10.0.0"), "Invalid network settings format (ipv4)."},
        {[] {
             // Address and mask are valid here, so the refusal can come just from the DNS value.
             auto s = fixed("10.0.0.2");
             s.set_dns("8.8.8.8; reboot");
             return s;
         }(),
         "Invalid network settings format (ipv4)."},
        {[] {
             // No address is set at all, which gives another message than the address set to an
             // empty string in the first case.
             NetworkSettings s;
             s.set_dhcp_status(false);
             return s;
         }(),
         "IP address is required when DHCP is disabled."},
    };
    for (const auto& [settings, text] : refused) {
        const RequestStatus reply = set(settings);
        EXPECT_FALSE(reply.successfull());
        EXPECT_EQ(reply.error().text(), text) << settings.ShortDebugString();
    }
    // None of the refused requests reached the system as a write.
    EXPECT_EQ(systemSets(), 0);

    EXPECT_TRUE(set(fixed("10.0.0.2", "10.0.0.1")).successfull());
    EXPECT_EQ(system().ip_address(), "10.0.0.2");
    const auto reply = get();
    EXPECT_TRUE(reply.status().successfull());
    EXPECT_EQ(reply.network_settings().gateway(), "10.0.0.1");
    RequestStatus reset;
    grpc::ClientContext context;
    // The default settings have DHCP on, so the fixed address set above must give way to it.
    ASSERT_TRUE(stub->SetNetworkSettingsToDefault(&context, google::protobuf::Empty(), &reset).ok());
    EXPECT_TRUE(reset.successfull());
    EXPECT_TRUE(system().dhcp_status());
}

TEST_F(NetworkService, ReadsReportTheirFailuresWithTheirCodes) {
    start(false);
    auto reply = get();
    EXPECT_EQ(reply.status().error().code(), 1002);
    EXPECT_EQ(reply.status().error().text(), "Failed to get network settings from system: grpc communication error.");
    EXPECT_FALSE(reply.has_network_settings());
    // The first host is stopped before start() builds a new one in its place, this time with the
    // simulator.
    host->uninitialize();
    host.reset();

    start();
    // A stored MAC address shows whether the mismatch reply really replaces it with the system's.
    NetworkSettings storedWithMac = fixed("10.0.0.2");
    storedWithMac.set_mac_address("02:00:00:00:00:99");
    storeDirectly(storedWithMac);
    reply = get();
    EXPECT_EQ(reply.status().error().code(), 1001);
    EXPECT_EQ(reply.status().error().text(), "Difference in network settings from system and db. (dhcp status)");
    EXPECT_EQ(reply.network_settings().ip_address(), "10.0.0.2");  // the stored values
    EXPECT_EQ(reply.network_settings().mac_address(), system().mac_address());  // with the system's MAC, none too
    setSystem(fixed("10.0.0.3"));
    EXPECT_EQ(get().status().error().text(), "Network settings from system and db are different. (ip address)");

    // With the record gone the system can still be read, so the failure must be the store's, code
    // 1003.
    ASSERT_EQ(runSql(db,
                     "DELETE FROM t_ApplicationSettings_version WHERE ApplicationSettings_id = "
                     "'{91f19d21-e08d-4f17-a7af-303fa77ff16c}'"),
              "");
    ASSERT_EQ(runSql(db, "DELETE FROM t_ApplicationSettings WHERE settings_name = 'NetworkSettings'"), "");
    reply = get();
    EXPECT_EQ(reply.status().error().code(), 1003);
    EXPECT_EQ(reply.status().error().text(), "Failed to get network settings from db: operation failed.");
}

TEST_F(NetworkService, SyncPushesTheStoredSettingsOnlyWhenTheyDifferAsTheRulesSay) {
    start();
    struct Case {
        NetworkSettings stored;
        NetworkSettings system;
        bool pushed;
    };
    // The last two cases differ in gateway or DNS and still expect no push: the gateway is not
    // stored, and DNS is not compared.
    const Case cases[] = {
        {dhcp(), dhcp(), false},
        {dhcp(), fixed("10.0.0.2"), true},
        {fixed("10.0.0.2"), fixed("10.0.0.3"), true},
        {fixed("10.0.0.2", "10.0.0.1"), fixed("10.0.0.2", "10.0.0.9"), true},
        {fixed("10.0.0.2"), fixed("10.0.0.2", "10.0.0.9"), false},  // no stored gateway: not compared
        {[] {
             auto s = fixed("10.0.0.2");
             s.set_dns("1.1.1.1");
             return s;
         }(),
         fixed("10.0.0.2"), false},
    };
    for (const auto& c : cases) {
        storeDirectly(c.stored);
        setSystem(c.system);
        // The recorded calls add up over the cases, so each case is measured against the count
        // before it.
        const int before = systemSets();
        EXPECT_TRUE(manager->SyncNetworkSettingsToSystem());
        EXPECT_EQ(systemSets() - before, c.pushed ? 1 : 0)
            << c.stored.ShortDebugString() << " / " << c.system.ShortDebugString();
        // For stored DHCP settings both addresses must be empty, so the push also has to remove
        // the system's 10.0.0.2.
        if (c.pushed) { EXPECT_EQ(system().ip_address(), c.stored.ip_address()); }
    }
}

TEST_F(NetworkService, FailingStoreSetsTheSystemBack) {
    start();
    // Just the writing of a new version is blocked; the record in force stays readable, which the
    // undo depends on.
    refuseVersionInserts();
    const RequestStatus reply = set(fixed("10.0.0.2"));
    allowVersionInserts();
    EXPECT_FALSE(reply.successfull());
    EXPECT_EQ(reply.error().text(), "Failed to update network settings to db.");
    EXPECT_TRUE(system().dhcp_status());
    // The address of the failed change must be gone as well, not merely overruled by DHCP.
    EXPECT_FALSE(system().has_ip_address());
    EXPECT_TRUE(manager->SyncNetworkSettingsToSystem());
    EXPECT_EQ(systemSets(), 2);  // the change and its undoing; nothing left to sync
}

TEST_F(NetworkService, AChangeRewritesARecordThatCannotBeRead) {
    start();
    // Leaves the record in place with a value the store cannot read back, as the 1003 below
    // confirms.
    ASSERT_EQ(runSql(db,
                     "UPDATE t_ApplicationSettings_version SET settings_value = '{\"dhcp_status\":true,\"speed\":1}' "
                     "WHERE ApplicationSettings_id = '{91f19d21-e08d-4f17-a7af-303fa77ff16c}'"),
              "");
    EXPECT_EQ(get().status().error().code(), 1003);

    // With no readable record there is nothing to undo to, yet the change must go through and
    // leave a record that reads again.
    const RequestStatus reply = set(fixed("10.0.0.2"));
    EXPECT_TRUE(reply.successfull()) << reply.ShortDebugString();
    EXPECT_EQ(system().ip_address(), "10.0.0.2");
    const auto read = get();
    EXPECT_TRUE(read.status().successfull()) << read.status().ShortDebugString();
    EXPECT_EQ(read.network_settings().ip_address(), "10.0.0.2");
}

}  // namespace
