/*
 * Turns each turbidity calibration call of the touch interface into one blocking remote call on
 * the stub inherited from BaseGrpcClient. A method here holds no logic of its own: it hands
 * callStub the client's mutex, a call spec, the stub, the pointer to the generated method, the
 * request and the caller's reply. Calls without input pass an Empty message. The
 * KeptResultFatesClient base is given the same mutex and stub, so what it sends can share the one
 * lock. How far a calibration has come is not recorded here; the order of the steps is up to the
 * caller.
 */
#include "frontend/clients/TurbCalibrationServiceClient.h"

#include "frontend/clients/ClientOperation.h"

#include <google/protobuf/empty.pb.h>

namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace turbcal = proto::korvane::ds::turbcal;
namespace calibration = proto::korvane::ds::calibration;
using google::protobuf::Empty;
using Stub = TurbCalibrationServiceClient::Service::Stub;
using Service = TurbCalibrationServiceClient::Service;

namespace {

// The status and current-result polls write a trace line first; the other calls write none.
korvane::utils::grpc::CallSpec tracedPoll(std::string_view rpc, std::string_view logName) {
    // Starts from the spec that the untraced calls use, so a poll differs from them only in its
    // entry line and the name in it.
    korvane::utils::grpc::CallSpec spec = plainSpec<Service>(rpc);
    spec.entry = korvane::utils::grpc::EntryLog::Trace;
    // Both callers pass string literals, which live as long as the program, so the view stays
    // valid however long the spec is kept.
    spec.logName = logName;
    return spec;
}

}  // namespace

// BaseGrpcClient is the first base, so stub exists when KeptResultFatesClient receives it. The
// mutex is a member and is constructed after both bases: the second base's constructor may bind a
// reference to it but must not lock it.
TurbCalibrationServiceClient::TurbCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)), KeptResultFatesClient(mutex, stub) {}
// Differs from the channel constructor only in what the base connects from; the order of bases and
// mutex matters here in the same way.
TurbCalibrationServiceClient::TurbCalibrationServiceClient(const std::string& target)
    : BaseGrpcClient(target), KeptResultFatesClient(mutex, stub) {}
// Delegates to the target constructor, so the wiring of mutex and stub is written in one place
// less.
TurbCalibrationServiceClient::TurbCalibrationServiceClient()
    : TurbCalibrationServiceClient(korvane::utils::grpc::backendTarget()) {}

// The Empty temporary lives until the end of the full expression, which spans the whole blocking
// call, so the request needs no named variable.
bool TurbCalibrationServiceClient::GetTurbCalibrationSetting(turbcal::TurbCalibrationSettingResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetTurbCalibrationSetting"), *stub,
                    &Stub::GetTurbCalibrationSetting, Empty(), response);
}
bool TurbCalibrationServiceClient::GetAllVersionsOfTurbCalibrationSetting(common::UniqueIDListResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetAllVersionsOfTurbCalibrationSetting"), *stub,
                    &Stub::GetAllVersionsOfTurbCalibrationSetting, Empty(), response);
}
bool TurbCalibrationServiceClient::GetASpecificVersionOfTurbCalibrationSetting(const common::UniqueID& request, turbcal::TurbCalibrationSettingResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetASpecificVersionOfTurbCalibrationSetting"), *stub,
                    &Stub::GetASpecificVersionOfTurbCalibrationSetting, request, response);
}
bool TurbCalibrationServiceClient::UpdateTurbCalibrationSetting(const turbcal::TurbCalibrationSetting& request, common::CreateUpateResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateTurbCalibrationSetting"), *stub,
                    &Stub::UpdateTurbCalibrationSetting, request, response);
}
// The spec takes the bare call name and, separately, the class-qualified name for the trace line;
// keep the two in step when renaming.
bool TurbCalibrationServiceClient::GetCurrentTurbCalibrationStatus(turbcal::TurbCalibrationStatusResponse* response) {
    return callStub(mutex, tracedPoll("GetCurrentTurbCalibrationStatus", "TurbCalibrationServiceClient::GetCurrentTurbCalibrationStatus"), *stub,
                    &Stub::GetCurrentTurbCalibrationStatus, Empty(), response);
}
bool TurbCalibrationServiceClient::GetCurrentTurbCalibrationResult(common::GenericResponse* response) {
    return callStub(mutex, tracedPoll("GetCurrentTurbCalibrationResult", "TurbCalibrationServiceClient::GetCurrentTurbCalibrationResult"), *stub,
                    &Stub::GetCurrentTurbCalibrationResult, Empty(), response);
}
// Takes a plain CalibrationResult, while AddNewTurbCalibrationResult takes its own
// AddTurbCalibrationResult message; both answer with the same reply type.
bool TurbCalibrationServiceClient::UpdateTurbCalibrationResult(const calibration::CalibrationResult& request, turbcal::TurbCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateTurbCalibrationResult"), *stub,
                    &Stub::UpdateTurbCalibrationResult, request, response);
}
bool TurbCalibrationServiceClient::AddNewTurbCalibrationResult(const turbcal::AddTurbCalibrationResult& request, turbcal::TurbCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("AddNewTurbCalibrationResult"), *stub,
                    &Stub::AddNewTurbCalibrationResult, request, response);
}
// The reply is a bare RequestStatus, so a caller that needs the values after the reset has to read
// them with another call.
bool TurbCalibrationServiceClient::ResetToDefaultTurbCalibrationResult(const calibration::CalibrationResult& request, status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("ResetToDefaultTurbCalibrationResult"), *stub,
                    &Stub::ResetToDefaultTurbCalibrationResult, request, response);
}
// Of the calls that run a calibration, this one alone carries a request; those from
// StartTurbCalibration to CancelTurbCalibration send Empty, so nothing in them says which
// calibration is meant.
bool TurbCalibrationServiceClient::InitializeTurbCalibration(const turbcal::TurbCalibrationInitRequest& request, turbcal::TurbCalibrationInitResponse* response) {
    return callStub(mutex, plainSpec<Service>("InitializeTurbCalibration"), *stub,
                    &Stub::InitializeTurbCalibration, request, response);
}
bool TurbCalibrationServiceClient::StartTurbCalibration(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("StartTurbCalibration"), *stub,
                    &Stub::StartTurbCalibration, Empty(), response);
}
bool TurbCalibrationServiceClient::ExecuteNextTurbCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("ExecuteNextTurbCalibrationStep"), *stub,
                    &Stub::ExecuteNextTurbCalibrationStep, Empty(), response);
}
bool TurbCalibrationServiceClient::RepeatTurbCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("RepeatTurbCalibrationStep"), *stub,
                    &Stub::RepeatTurbCalibrationStep, Empty(), response);
}
bool TurbCalibrationServiceClient::ContinueToNextTurbCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("ContinueToNextTurbCalibrationStep"), *stub,
                    &Stub::ContinueToNextTurbCalibrationStep, Empty(), response);
}
bool TurbCalibrationServiceClient::GenerateTurbCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("GenerateTurbCalibrationResult"), *stub,
                    &Stub::GenerateTurbCalibrationResult, Empty(), response);
}
bool TurbCalibrationServiceClient::TransferTurbCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("TransferTurbCalibrationResult"), *stub,
                    &Stub::TransferTurbCalibrationResult, Empty(), response);
}
bool TurbCalibrationServiceClient::RetryTransferTurbCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("RetryTransferTurbCalibrationResult"), *stub,
                    &Stub::RetryTransferTurbCalibrationResult, Empty(), response);
}
// Takes the same mutex as the other calls, so a cancel issued while one of them is in progress on
// this client waits until that call has returned.
bool TurbCalibrationServiceClient::CancelTurbCalibration(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("CancelTurbCalibration"), *stub,
                    &Stub::CancelTurbCalibration, Empty(), response);
}
