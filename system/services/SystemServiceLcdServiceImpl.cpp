/*
 * Forwards the backlight calls to LcdManager through loggedCall, so each one logs the request,
 * runs the manager and then logs the filled reply.
 */
#include "SystemServiceLcdServiceImpl.h"

#include "ServiceCall.h"

using korvane::system::service::loggedCall;

namespace {
const std::string CLASS = "SystemServiceLcdServiceImpl::";
}

::grpc::Status SystemServiceLcdServiceImpl::GetLCDBacklightStatus(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) {
    // The manager does not get the empty request; it is passed along only for the log entry.
    return loggedCall(*this, CLASS + "GetLCDBacklightStatus", *request, reply, [&] { manager->GetLCDBacklightStatus(reply); });
}

::grpc::Status SystemServiceLcdServiceImpl::TurnOnLCDBacklight(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "TurnOnLCDBacklight", *request, reply, [&] { manager->TurnOnLCDBacklight(reply); });
}

::grpc::Status SystemServiceLcdServiceImpl::TurnOffLCDBacklight(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "TurnOffLCDBacklight", *request, reply, [&] { manager->TurnOffLCDBacklight(reply); });
}

::grpc::Status SystemServiceLcdServiceImpl::SetLCDBacklightBrightness(::grpc::ServerContext*, const proto::korvane::ds::systemservice::LCDBacklightBrightness* request, proto::korvane::ds::status::RequestStatus* reply) {
    // A failed change still ends as an OK RPC: the manager writes the failure into reply, and
    // loggedCall returns OK regardless, so clients must check the RequestStatus.
    return loggedCall(*this, CLASS + "SetLCDBacklightBrightness", *request, reply, [&] { manager->SetLCDBacklightBrightness(*request, reply); });
}
