#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <string>

#include "utils/grpc/ClientChannel.h"
#include "korvane_phcalibration_service.grpc.pb.h"

namespace korvane::clients {

// Blocking client of the backend's pH calibration service, calls serialised by its mutex and
// without deadline; true when the call ended with status OK (else "<code>: <message>" on
// standard error).
class PhCalibrationServiceClient {
public:
    explicit PhCalibrationServiceClient(const std::string& target = utils::grpc::backendTarget());

    bool GetASpecificPhBufferset(const proto::korvane::ds::common::UniqueID& request,
                                 proto::korvane::ds::phcal::PhBufferSetResponse* response);
    bool GetASpecificVersionOfASpecificPhBuffer(const proto::korvane::ds::common::ItemVersionUuidPair& request,
                                                proto::korvane::ds::phcal::PhBufferResponse* response);

private:
    std::mutex mutex;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<grpc::korvane::phcalibration::PhCalibrationService::Stub> stub;
};

}  // namespace korvane::clients
