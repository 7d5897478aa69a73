#include "clients/O2CalibrationServiceClient.h"

#include "logging/Logger.h"
#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientChannel.h"

#include <google/protobuf/empty.pb.h>

namespace korvane::clients {

namespace {
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace o2cal = proto::korvane::ds::o2cal;

using google::protobuf::Empty;
using utils::grpc::call;
using utils::grpc::callStub;
using Context = ::grpc::ClientContext;
using Stub = O2CalibrationServiceClient::Service::Stub;

// No entry line, a missing response refused silently, no deadline, failures on standard error.
const utils::grpc::CallSpec PLAIN{};

utils::grpc::CallSpec startEnd(std::string_view logName) {
    utils::grpc::CallSpec spec;
    spec.entry = utils::grpc::EntryLog::StartEnd;
    spec.logName = logName;
    return spec;
}
const utils::grpc::CallSpec START_END = startEnd("O2CalibrationServiceClient::GetASpecificO2CalibrationResult");

}  // namespace

O2CalibrationServiceClient::O2CalibrationServiceClient() : O2CalibrationServiceClient(utils::grpc::backendTarget()) {}
O2CalibrationServiceClient::O2CalibrationServiceClient(const std::string& target)
    : O2CalibrationServiceClient(utils::grpc::makeClientChannel(target)) {}
O2CalibrationServiceClient::O2CalibrationServiceClient(std::shared_ptr<::grpc::Channel> channel)
    : channel(std::move(channel)), stub(Service::NewStub(this->channel)) {}
O2CalibrationServiceClient::~O2CalibrationServiceClient() { stub.reset(); }

bool O2CalibrationServiceClient::GetO2CalibrationSetting(o2cal::O2CalibrationSettingResponse* response) {
    return call(mutex, PLAIN, response, [&](Context* c) {
        logging::logInformation() << "O2CalibrationServiceClient::GetO2CalibrationSetting";
        return stub->GetO2CalibrationSetting(c, Empty(), response);
    });
}

bool O2CalibrationServiceClient::GetAllVersionsOfO2CalibrationSetting(common::UniqueIDListResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GetAllVersionsOfO2CalibrationSetting, Empty(), response);
}

bool O2CalibrationServiceClient::GetASpecificVersionOfO2CalibrationSetting(
    const common::UniqueID& request, o2cal::O2CalibrationSettingResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GetASpecificVersionOfO2CalibrationSetting, request, response);
}

bool O2CalibrationServiceClient::UpdateO2CalibrationSetting(const o2cal::O2CalibrationSetting& request,
                                                            common::CreateUpateResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::UpdateO2CalibrationSetting, request, response);
}

bool O2CalibrationServiceClient::GetAllO2CalibrationResults(common::UniqueIDListResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GetAllO2CalibrationResults, Empty(), response);
}

bool O2CalibrationServiceClient::GetASpecificO2CalibrationResult(const common::UniqueID& request,
                                                                 common::GenericResponse* response) {
    return callStub(mutex, START_END, *stub, &Stub::GetASpecificO2CalibrationResult, request, response);
}

bool O2CalibrationServiceClient::GetCurrentO2CalibrationStatus(o2cal::O2CalibrationStatusResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GetCurrentO2CalibrationStatus, Empty(), response);
}

bool O2CalibrationServiceClient::GetCurrentO2CalibrationResult(common::GenericResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GetCurrentO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::InitializeO2Calibration(const o2cal::O2CalibrationInitRequest& request,
                                                         o2cal::O2CalibrationInitResponse* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::InitializeO2Calibration, request, response);
}

bool O2CalibrationServiceClient::StartO2Calibration(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::StartO2Calibration, Empty(), response);
}

bool O2CalibrationServiceClient::ExecuteNextO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::ExecuteNextO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::RepeatO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::RepeatO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::ContinueToNextO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::ContinueToNextO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::GenerateO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::GenerateO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::TransferO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::TransferO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::RetryTransferO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::RetryTransferO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::CancelO2Calibration(status::RequestStatus* response) {
    return callStub(mutex, PLAIN, *stub, &Stub::CancelO2Calibration, Empty(), response);
}

}  // namespace korvane::clients
