#include "frontend/clients/CondCalibrationServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using Stub = CondCalibrationServiceClient::Service::Stub;

CondCalibrationServiceClient::CondCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
CondCalibrationServiceClient::CondCalibrationServiceClient(const std::string& target) : BaseGrpcClient(target) {}
CondCalibrationServiceClient::CondCalibrationServiceClient()
    : CondCalibrationServiceClient(korvane::utils::grpc::backendTarget()) {}

bool CondCalibrationServiceClient::UpdateCondCalibrationResult(
    const proto::korvane::ds::calibration::CalibrationResult& request,
    proto::korvane::ds::condcal::CondCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateCondCalibrationResult"), *stub, &Stub::UpdateCondCalibrationResult,
                    request, response);
}
