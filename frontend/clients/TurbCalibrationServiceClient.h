#pragma once

#include <mutex>
#include <string>

#include "korvane_turbcalibration_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the backend's turbidity calibration service.
class TurbCalibrationServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::turbcalibration::TurbCalibrationService> {
public:
    using Service = grpc::korvane::turbcalibration::TurbCalibrationService;

    explicit TurbCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit TurbCalibrationServiceClient(const std::string& target);
    TurbCalibrationServiceClient();

    bool UpdateTurbCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request,
                                   proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response);

private:
    std::mutex mutex;
};
