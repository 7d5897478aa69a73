#pragma once

#include "utils/grpc/BaseGrpcService.h"

#include <grpcpp/support/status.h>

#include <string>

namespace korvane::system::service {

// One handler of the system services: logs the request and the reply as "<Class>::<Method>
// request: " and " response: " (payload logging), runs the engine, answers OK.
template <class Request, class Reply, class Body>
::grpc::Status loggedCall(const utils::grpc::BaseGrpcService& service, const std::string& name,
                          const Request& request, const Reply* reply, Body&& body) {
    service.logMessage(name + " request: ", request);
    body();
    service.logMessage(name + " response: ", *reply);
    return ::grpc::Status::OK;
}

}  // namespace korvane::system::service
