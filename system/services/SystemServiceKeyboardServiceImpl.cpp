/*
 * Forwards the two layout calls to KeyboardManager through loggedCall, which runs the lambda
 * before it returns; the by-reference captures therefore stay valid, and the response is logged
 * after the manager has filled it.
 */
#include "SystemServiceKeyboardServiceImpl.h"

#include "ServiceCall.h"

using korvane::system::service::loggedCall;

namespace {
// Put before the method name, as in "SystemServiceKeyboardServiceImpl::SetSystemKeyboardLayout
// request: ".
const std::string CLASS = "SystemServiceKeyboardServiceImpl::";
}

::grpc::Status SystemServiceKeyboardServiceImpl::GetSystemKeyboardLayout(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::common::GenericStrDataResponse* reply) {
    return loggedCall(*this, CLASS + "GetSystemKeyboardLayout", *request, reply, [&] { manager->GetSystemKeyboardLayout(reply); });
}

::grpc::Status SystemServiceKeyboardServiceImpl::SetSystemKeyboardLayout(::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request, proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "SetSystemKeyboardLayout", *request, reply, [&] { manager->SetSystemKeyboardLayout(*request, reply); });
}
