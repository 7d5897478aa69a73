#include "clients/PhCalibrationServiceClient.h"

#include "utils/grpc/CheckStatus.h"

namespace korvane::clients {

PhCalibrationServiceClient::PhCalibrationServiceClient(const std::string& target)
    : channel(grpc::CreateChannel(target, grpc::InsecureChannelCredentials())),
      stub(grpc::korvane::phcalibration::PhCalibrationService::NewStub(channel)) {}

bool PhCalibrationServiceClient::GetASpecificPhBufferset(const proto::korvane::ds::common::UniqueID& request,
                                                         proto::korvane::ds::phcal::PhBufferSetResponse* response) {
    std::lock_guard<std::mutex> lock(mutex);
    grpc::ClientContext context;
    return utils::grpc::checkStatus(stub->GetASpecificPhBufferset(&context, request, response));
}

bool PhCalibrationServiceClient::GetASpecificVersionOfASpecificPhBuffer(
    const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::phcal::PhBufferResponse* response) {
    std::lock_guard<std::mutex> lock(mutex);
    grpc::ClientContext context;
    return utils::grpc::checkStatus(stub->GetASpecificVersionOfASpecificPhBuffer(&context, request, response));
}

}  // namespace korvane::clients
