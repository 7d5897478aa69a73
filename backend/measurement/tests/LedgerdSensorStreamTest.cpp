// korvane-ledgerd as a process on the simulated stack: it streams the simulated sensors' live
// values over gRPC on loopback and ends its streams and itself on SIGTERM.
#include "LedgerdEnvironment.h"
#include "PgTestDatabase.h"
#include "SimulatedStack.h"

#include "korvane_measurement_service.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <csignal>
#include <filesystem>

using namespace std::chrono_literals;
namespace evpb = proto::korvane::ds::sensorevents;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

class LedgerdSensorStream : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }
    void TearDown() override {
        if (ledgerd) ledgerd->signal(SIGKILL);
        ledgerd.reset();
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        SimulatedStack::TearDown();
    }

    PgServer pg = PgServer::fromEnvironment();
    std::string databaseName = "t_ledgerd_sensors_" + std::to_string(::getpid());
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
};

TEST_F(LedgerdSensorStream, StreamsTheSimulatedSensorsAndStopsOnSigterm) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    const std::string home = dir + "/home";
    std::filesystem::create_directories(home);
    ledgerd = std::make_unique<korvane::testing::ChildProcess>(
        KORVANE_LEDGERD_PATH, std::vector<std::string>{},
        korvane::testsupport::ledgerdEnvironment(home, databaseName, pg, "0"));
    ASSERT_TRUE(ledgerd->waitFor("is listening on: localhost:", 60s)) << ledgerd->output();
    const std::string listening = ledgerd->output();
    const auto at = listening.find("is listening on: localhost:") + std::string("is listening on: localhost:").size();
    const std::string address = "localhost:" + std::to_string(std::stoi(listening.substr(at)));
    auto stub = grpc::korvane::measurement::MeasurementService::NewStub(
        ::grpc::CreateChannel(address, ::grpc::InsecureChannelCredentials()));

    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
    set.set_ip_address("127.0.0.1:" + std::to_string(port));
    proto::korvane::ds::status::RequestStatus status;
    ::grpc::ClientContext setContext;
    ASSERT_TRUE(stub->SetSensorManagerIpAddress(&setContext, set, &status).ok());
    ASSERT_TRUE(status.successfull());

    ::grpc::ClientContext streamContext;
    evpb::SensorStreamRequest request;
    request.set_include_live_data(true);
    auto reader = stub->StreamSensorEvents(&streamContext, request);
    evpb::SensorEvent event;
    ASSERT_TRUE(reader->Read(&event));
    EXPECT_EQ(event.event_type(), evpb::SENSOR_LIST_SNAPSHOT);
    bool live = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!live && std::chrono::steady_clock::now() < deadline && reader->Read(&event))
        live = event.event_type() == evpb::SENSOR_DATA_UPDATE && event.sensors_size() == 1 &&
               event.sensors(0).uuid() == "1105-PH1" && event.sensors(0).parameters_size() > 0;
    EXPECT_TRUE(live) << ledgerd->output();

    const auto stopping = std::chrono::steady_clock::now();
    ledgerd->signal(SIGTERM);
    while (reader->Read(&event)) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s) << "the stop waited for the stream";
    EXPECT_TRUE(reader->Finish().ok());
    EXPECT_EQ(ledgerd->waitExit(10s), 0) << ledgerd->output();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s);
}
