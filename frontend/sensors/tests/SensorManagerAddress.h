#pragma once

// Points a running korvane-ledgerd at the sensor manager's HTTP API on loopback.
#include "korvane_measurement_service.grpc.pb.h"

#include <grpcpp/create_channel.h>

#include <string>

namespace fixtures {

// True when the backend at target took the address and reported success.
inline bool setSensorManagerAddress(const std::string& target, int managerPort) {
    auto stub = grpc::korvane::measurement::MeasurementService::NewStub(
        ::grpc::CreateChannel(target, ::grpc::InsecureChannelCredentials()));
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
    set.set_ip_address("127.0.0.1:" + std::to_string(managerPort));
    proto::korvane::ds::status::RequestStatus status;
    ::grpc::ClientContext context;
    return stub->SetSensorManagerIpAddress(&context, set, &status).ok() && status.successfull();
}

}  // namespace fixtures
