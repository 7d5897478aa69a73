#pragma once

#include <mutex>
#include <string>

#include "korvane_condcalibration_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the backend's conductivity calibration service.
class CondCalibrationServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::condcalibration::CondCalibrationService> {
public:
    using Service = grpc::korvane::condcalibration::CondCalibrationService;

    explicit CondCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit CondCalibrationServiceClient(const std::string& target);
    CondCalibrationServiceClient();

    bool UpdateCondCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request,
                                   proto::korvane::ds::condcal::CondCalibrationResultResponse* response);

private:
    std::mutex mutex;
};
