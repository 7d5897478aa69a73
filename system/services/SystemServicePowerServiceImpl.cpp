/*
 * Forwards power-off and reboot requests to the PowerManager. Each handler gives loggedCall its
 * full name, the request, the reply and a lambda with the actual call, which borrows reply and so
 * must not outlive the handler.
 */
#include "SystemServicePowerServiceImpl.h"

#include "ServiceCall.h"

using korvane::system::service::loggedCall;

namespace {
// Prefix of the logged names, as in SystemServicePowerServiceImpl::PowerOff.
const std::string CLASS = "SystemServicePowerServiceImpl::";
}

::grpc::Status SystemServicePowerServiceImpl::PowerOff(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "PowerOff", *request, reply, [&] { manager->PowerOff(reply); });
}

::grpc::Status SystemServicePowerServiceImpl::HotReboot(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "HotReboot", *request, reply, [&] { manager->HotReboot(reply); });
}
