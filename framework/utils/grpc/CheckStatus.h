#pragma once

#include <grpcpp/support/status.h>

namespace korvane::utils::grpc {

// True when the call went through; otherwise one line "<code>: <message>" on standard error.
bool checkStatus(const ::grpc::Status& status);

}  // namespace korvane::utils::grpc
