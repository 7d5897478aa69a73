#pragma once

#include "utils/grpc/BaseGrpcService.h"

namespace korvane::system::service {

// A manager's outcome: successful, or failed with its own text (the error code stays 0).
inline void reportOutcome(bool done, proto::korvane::ds::status::RequestStatus* status, const char* failure) {
    if (done) {
        status->set_successfull(true);
    } else {
        utils::grpc::setStatusErrorText(status, failure);
    }
}

}  // namespace korvane::system::service
