#include "frontend/clients/TurbCalibrationServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using Stub = TurbCalibrationServiceClient::Service::Stub;

TurbCalibrationServiceClient::TurbCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
TurbCalibrationServiceClient::TurbCalibrationServiceClient(const std::string& target) : BaseGrpcClient(target) {}
TurbCalibrationServiceClient::TurbCalibrationServiceClient()
    : TurbCalibrationServiceClient(korvane::utils::grpc::backendTarget()) {}

bool TurbCalibrationServiceClient::UpdateTurbCalibrationResult(
    const proto::korvane::ds::calibration::CalibrationResult& request,
    proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateTurbCalibrationResult"), *stub, &Stub::UpdateTurbCalibrationResult,
                    request, response);
}
