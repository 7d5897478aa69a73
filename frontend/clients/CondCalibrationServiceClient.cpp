/*
 * Forwards each conductivity calibration operation to the generated gRPC stub through callStub,
 * which gets the client's mutex, a call spec, the stub, a pointer to the stub method, the request
 * and the reply. plainSpec looks up the deadline by the RPC name, so that string and the method
 * pointer beside it have to name the same remote call; the compiler checks only the pointer.
 * Operations without input send a protobuf Empty. Nothing is kept here between calls: the bool
 * from callStub goes straight back, and the reply's contents are not examined.
 */
#include "frontend/clients/CondCalibrationServiceClient.h"

#include "frontend/clients/ClientOperation.h"

#include <google/protobuf/empty.pb.h>

namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace condcal = proto::korvane::ds::condcal;
namespace calibration = proto::korvane::ds::calibration;
using google::protobuf::Empty;
using Stub = CondCalibrationServiceClient::Service::Stub;
using Service = CondCalibrationServiceClient::Service;

// BaseGrpcClient is the first base, so it has finished constructing before KeptResultFatesClient
// receives stub; swapping the bases in the class would break that. mutex is a member and is built
// after both bases, so the second base may bind to it while constructing but cannot lock it yet.
CondCalibrationServiceClient::CondCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)), KeptResultFatesClient(mutex, stub) {}
// As above, KeptResultFatesClient gets this client's own mutex and stub, not a pair of its own.
CondCalibrationServiceClient::CondCalibrationServiceClient(const std::string& target)
    : BaseGrpcClient(target), KeptResultFatesClient(mutex, stub) {}
// Delegates, so the hand-over of mutex and stub is not written a third time; backendTarget() is
// asked again for each client built this way.
CondCalibrationServiceClient::CondCalibrationServiceClient()
    : CondCalibrationServiceClient(korvane::utils::grpc::backendTarget()) {}


bool CondCalibrationServiceClient::GetCondCalibrationSetting(condcal::CondCalibrationSettingResponse* response) {
    // The Empty temporary lives until the end of the whole return expression and so outlasts the
    // blocking call that reads it.
    return callStub(mutex, plainSpec<Service>("GetCondCalibrationSetting"), *stub,
                    &Stub::GetCondCalibrationSetting, Empty(), response);
}
bool CondCalibrationServiceClient::GetAllVersionsOfCondCalibrationSetting(common::UniqueIDListResponse* response) {
    // The reply is a list of ids, not of settings. Settings are fetched one per call by id, and
    // the mutex is free between those calls, so another thread's update can fall in between.
    return callStub(mutex, plainSpec<Service>("GetAllVersionsOfCondCalibrationSetting"), *stub,
                    &Stub::GetAllVersionsOfCondCalibrationSetting, Empty(), response);
}
bool CondCalibrationServiceClient::GetASpecificVersionOfCondCalibrationSetting(
    const common::UniqueID& request, condcal::CondCalibrationSettingResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetASpecificVersionOfCondCalibrationSetting"), *stub,
                    &Stub::GetASpecificVersionOfCondCalibrationSetting, request, response);
}
bool CondCalibrationServiceClient::UpdateCondCalibrationSetting(const condcal::CondCalibrationSetting& request,
                                                                common::CreateUpateResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateCondCalibrationSetting"), *stub,
                    &Stub::UpdateCondCalibrationSetting, request, response);
}
bool CondCalibrationServiceClient::GetAllCondCalibrationResults(common::UniqueIDListResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetAllCondCalibrationResults"), *stub,
                    &Stub::GetAllCondCalibrationResults, Empty(), response);
}
bool CondCalibrationServiceClient::GetASpecificCalibrationResult(const common::UniqueID& request,
                                                                 common::GenericResponse* response) {
    // This RPC has no Cond in its name, unlike its neighbours. The lookup string follows the RPC,
    // so it must not be adapted to the pattern of the others.
    return callStub(mutex, plainSpec<Service>("GetASpecificCalibrationResult"), *stub,
                    &Stub::GetASpecificCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::AddNewCondCalibrationResult(const condcal::AddCondCalibrationResult& request,
                                                               condcal::CondCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("AddNewCondCalibrationResult"), *stub,
                    &Stub::AddNewCondCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::DeleteCondCalibrationResult(const common::UniqueID& request,
                                                               status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("DeleteCondCalibrationResult"), *stub,
                    &Stub::DeleteCondCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::UpdateCondCalibrationResult(const calibration::CalibrationResult& request,
                                                               condcal::CondCalibrationResultResponse* response) {
    return callStub(mutex, plainSpec<Service>("UpdateCondCalibrationResult"), *stub,
                    &Stub::UpdateCondCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::ResetToDefaultCondCalibrationResult(const calibration::CalibrationResult& request,
                                                                       status::RequestStatus* response) {
    // Takes the same request type as UpdateCondCalibrationResult but is answered with a
    // RequestStatus only, so a caller that wants the result after the reset has to fetch it with
    // another call.
    return callStub(mutex, plainSpec<Service>("ResetToDefaultCondCalibrationResult"), *stub,
                    &Stub::ResetToDefaultCondCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::GetCurrentCondCalibrationStatus(condcal::CondCalibrationStatusResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetCurrentCondCalibrationStatus"), *stub,
                    &Stub::GetCurrentCondCalibrationStatus, Empty(), response);
}
bool CondCalibrationServiceClient::GetCurrentCondCalibrationResult(common::GenericResponse* response) {
    return callStub(mutex, plainSpec<Service>("GetCurrentCondCalibrationResult"), *stub,
                    &Stub::GetCurrentCondCalibrationResult, Empty(), response);
}
bool CondCalibrationServiceClient::SetManualCondCalibrationResult(
    const condcal::CondCalibrationManualResultRequest& request, status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("SetManualCondCalibrationResult"), *stub,
                    &Stub::SetManualCondCalibrationResult, request, response);
}
bool CondCalibrationServiceClient::InitializeCondCalibration(const condcal::CondCalibrationInitRequest& request,
                                                             condcal::CondCalibrationInitResponse* response) {
    return callStub(mutex, plainSpec<Service>("InitializeCondCalibration"), *stub,
                    &Stub::InitializeCondCalibration, request, response);
}
// From here to CancelCondCalibration every request is Empty, so nothing sent says which
// calibration or step is meant. The client does not track the run or check the order either: a
// step asked for before the start is sent just the same.
bool CondCalibrationServiceClient::StartCondCalibration(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("StartCondCalibration"), *stub,
                    &Stub::StartCondCalibration, Empty(), response);
}
// Each call sends one request. Two threads calling at once are serialised, not merged, so the
// backend gets two step requests.
bool CondCalibrationServiceClient::ExecuteNextCondCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("ExecuteNextCondCalibrationStep"), *stub,
                    &Stub::ExecuteNextCondCalibrationStep, Empty(), response);
}
bool CondCalibrationServiceClient::RepeatCondCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("RepeatCondCalibrationStep"), *stub,
                    &Stub::RepeatCondCalibrationStep, Empty(), response);
}
bool CondCalibrationServiceClient::ContinueToNextCondCalibrationStep(status::RequestStatus* response) {
    // The execute, repeat and continue calls share their request and reply types, so naming the
    // wrong stub method here would still compile and send a different command.
    return callStub(mutex, plainSpec<Service>("ContinueToNextCondCalibrationStep"), *stub,
                    &Stub::ContinueToNextCondCalibrationStep, Empty(), response);
}
bool CondCalibrationServiceClient::GenerateCondCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("GenerateCondCalibrationResult"), *stub,
                    &Stub::GenerateCondCalibrationResult, Empty(), response);
}
bool CondCalibrationServiceClient::TransferCondCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("TransferCondCalibrationResult"), *stub,
                    &Stub::TransferCondCalibrationResult, Empty(), response);
}
// Sends an RPC of its own, once; there is no loop here, and repeating the attempt is up to the
// caller.
bool CondCalibrationServiceClient::RetryTransferCondCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("RetryTransferCondCalibrationResult"), *stub,
                    &Stub::RetryTransferCondCalibrationResult, Empty(), response);
}
// Waits for the same mutex as the other calls, so a cancel issued while one of them is under way
// goes out only after that call has returned.
bool CondCalibrationServiceClient::CancelCondCalibration(status::RequestStatus* response) {
    return callStub(mutex, plainSpec<Service>("CancelCondCalibration"), *stub,
                    &Stub::CancelCondCalibration, Empty(), response);
}
