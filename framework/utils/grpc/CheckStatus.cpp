/*
 * Reduces a gRPC status to a bool and prints code and message of a failure to standard error.
 */
#include "utils/grpc/CheckStatus.h"

#include <iostream>

namespace korvane::utils::grpc {

bool checkStatus(const ::grpc::Status& status) {
    if (status.ok()) return true;
    std::cerr << status.error_code() << ": " << status.error_message() << std::endl;
    return false;
}

}  // namespace korvane::utils::grpc
