#pragma once

#include "ChildProcess.h"
#include "LedgerdEnvironment.h"
#include "PgTestDatabase.h"

#include "korvane_measurement_service.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace korvane::testing {

// Starts korvane-ledgerd (path) as the test's child on its database and home and tells it that
// the sensor manager listens on managerPort. Returns the channel to it; on a start that fails
// (it ended, or never listened) the test fails with its output, the process is ended (its
// output kept) and the answer is null. Called from the test's thread; ledgerd owns the process.
inline std::shared_ptr<::grpc::Channel> startLedgerdOnStack(std::unique_ptr<ChildProcess>& ledgerd,
                                                            const std::string& path, const std::string& home,
                                                            const std::string& database,
                                                            const korvane::testsupport::PgServer& pg,
                                                            uint16_t managerPort) {
    std::filesystem::create_directories(home);
    ledgerd = std::make_unique<ChildProcess>(path, std::vector<std::string>{},
                                             korvane::testsupport::ledgerdEnvironment(home, database, pg, "0"));
    const std::string marker = "is listening on: localhost:";
    if (!ledgerd->waitFor(marker, std::chrono::seconds(60))) {
        ledgerd->signal(SIGKILL);
        const int exit = ledgerd->waitExit(std::chrono::seconds(10));
        ADD_FAILURE() << "korvane-ledgerd did not start (exit " << exit << "):\n" << ledgerd->output();
        return nullptr;
    }
    const std::string out = ledgerd->output();
    auto channel = ::grpc::CreateChannel("localhost:" + std::to_string(std::stoi(out.substr(out.find(marker) + marker.size()))),
                                         ::grpc::InsecureChannelCredentials());
    auto measurement = grpc::korvane::measurement::MeasurementService::NewStub(channel);
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest address;
    address.set_ip_address("127.0.0.1:" + std::to_string(managerPort));
    proto::korvane::ds::status::RequestStatus set;
    ::grpc::ClientContext context;
    const ::grpc::Status transport = measurement->SetSensorManagerIpAddress(&context, address, &set);
    if (!transport.ok() || !set.successfull()) {
        ADD_FAILURE() << "korvane-ledgerd refused the sensor manager's address: " << transport.error_message();
        return nullptr;
    }
    return channel;
}

}  // namespace korvane::testing
