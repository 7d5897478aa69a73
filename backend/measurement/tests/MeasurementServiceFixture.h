/*
 * Builds a complete backend inside the test process: an API client feeds the sensor manager,
 * MeasurementManager works on top of that, and GrpcHost serves it to the stub held here. A test
 * calls startStack() and then startBackend(), or startAll(), which also sets the address and
 * switches discovery on. The RPC helpers check that the call itself succeeded, and most hand the
 * reply back for the test to judge. stopBackend() followed by startBackend() acts as a restart:
 * the objects are new, the config directory stays.
 */
#pragma once

// The measurement service of a backend over a real loopback channel, on korvane-sim and korvane-probelinkd.
#include "SimulatedStack.h"

#include "grpcserver/GrpcHost.h"
#include "measurement/MeasurementServiceImpl.h"
#include "sensorclient/VexSensorManagerApiClient.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <filesystem>

using Stub = grpc::korvane::measurement::MeasurementService::Stub;
using namespace korvane::measurement;

class MeasurementService : public korvane::testing::SimulatedStack {
protected:
    void SetUp() override {
        SimulatedStack::SetUp();
        config = dir + "/config";
        std::filesystem::create_directories(config);
    }
    void TearDown() override {
        // The backend polls the simulated stack, so it goes first.
        stopBackend();
        SimulatedStack::TearDown();
    }

    void startBackend() {
        auto client = std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>("http://127.0.0.1:8000", 10000);
        sensors = std::make_shared<korvane::core::lib::measurement::vex::VexSensorManager>(client);
        manager = std::make_shared<MeasurementManager>(sensors, config);
        manager->setSupportedSensorTypes({1, 2, 3, 4, 5, 6});
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Measurement test"});
        host->addService(std::make_shared<measurementServiceImpl>(manager, true));
        ASSERT_TRUE(host->initialize());
        // The address is asked for after initialize(), once the server is up.
        channel = ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials());
        stub = grpc::korvane::measurement::MeasurementService::NewStub(channel);
    }

    // The shut-down order of the backend: polling off, the manager's streams closed, then the server.
    void stopBackend() {
        // A test may have stopped the backend itself. The null host then makes the second call
        // from TearDown() do nothing.
        if (!host) return;
        sensors->StopUpdatingSensorlist();
        manager->stop();
        host->uninitialize();
        host.reset();
        manager.reset();
        sensors.reset();
    }

    RequestStatus setAddress(const std::string& address) {
        smpb::SensorManagerIpAddressSetRequest request;
        request.set_ip_address(address);
        RequestStatus reply;
        ::grpc::ClientContext context;
        // ASSERT macros return without a value and so fit void functions only. Helpers that return
        // a reply use EXPECT and carry on. Each helper also makes its own ClientContext, because
        // gRPC allows one call per context.
        EXPECT_TRUE(stub->SetSensorManagerIpAddress(&context, request, &reply).ok());
        return reply;
    }
    std::string getAddress() {
        smpb::SensorManagerIpAddressGetResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetSensorManagerIpAddress(&context, {}, &reply).ok());
        return reply.ip_address();
    }
    void setDiscovery(bool active) {
        vexpb::SensorDiscoveryRequest request;
        request.set_active(active);
        RequestStatus reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->SetSensorDiscoveryActive(&context, request, &reply).ok());
        EXPECT_TRUE(reply.successfull());
    }
    arpb::AutoReadCmdReply autoRead(arpb::AUTOREAD_CMD command, const std::string& id) {
        arpb::AutoReadCmdRequest request;
        request.set_uuid(id);
        request.set_command(command);
        arpb::AutoReadCmdReply reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->AutoReadCommand(&context, request, &reply).ok());
        return reply;
    }
    arpb::AutoReadStateResp autoReadState() {
        arpb::AutoReadStateResp reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->AutoReadCheckState(&context, {}, &reply).ok());
        return reply;
    }
    // Starts the stack and the backend, points it at the manager and switches discovery on.
    void startAll(const std::string& scenario) {
        startStack(scenario);
        startBackend();
        // Needs the port from startStack() and the stub from startBackend(), hence the order.
        ASSERT_TRUE(setAddress("127.0.0.1:" + std::to_string(port)).successfull());
        setDiscovery(true);
    }
    bool bothListed() { return sensors->GetSensors().size() == 2; }

    std::string config;
    std::shared_ptr<korvane::core::lib::measurement::vex::VexSensorManager> sensors;
    std::shared_ptr<MeasurementManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    // stopBackend() leaves channel and stub alone, so a stream that is still open can read its
    // final status after the server has gone.
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<Stub> stub;
};
