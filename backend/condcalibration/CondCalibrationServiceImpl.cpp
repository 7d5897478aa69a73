/*
 * Turns each conductivity RPC written here into one call on the manager. A handler passes its own
 * signature, the request, the response and a lambda to forward, which comes with the manager
 * pointer from the KeptResultFatesService base, and returns the gRPC status forward gives back.
 * The manager writes its answer into the response, so that status and the answer's own content are
 * separate channels. No handler keeps state between calls; whatever order a run needs is the
 * manager's and its state machine's concern.
 */
#include "condcalibration/CondCalibrationServiceImpl.h"

namespace {
// The kept-result handlers log under their signatures, as the other handlers do.
const korvane::sensor::KeptResultFatesLogNames KEPT_RESULT_LOG_NAMES{
    "virtual grpc::Status CondCalibrationServiceImpl::GetKeptCalibrationResultFates(grpc::ServerContext*, "
    "const proto::korvane::ds::calibration::KeptResultFatesRequest*, "
    "proto::korvane::ds::calibration::KeptResultFatesResponse*)",
    "virtual grpc::Status CondCalibrationServiceImpl::AcknowledgeKeptCalibrationResultFate(grpc::ServerContext*, "
    "const proto::korvane::ds::calibration::KeptResultFateAcknowledgement*, "
    "proto::korvane::ds::status::RequestStatus*)"};
}  // namespace

// The pointer is moved into the base, so the parameter is empty afterwards and a constructor body
// would have to use the base's manager instead. The log names are spelled out because the
// kept-result handlers live in a template, where __PRETTY_FUNCTION__ would give the template's
// signature; they must be edited by hand if those RPC signatures change.
CondCalibrationServiceImpl::CondCalibrationServiceImpl(std::shared_ptr<korvane::condcal::CondCalibrationManager> m,
                                                       bool logPayloads)
    : KeptResultFatesService(std::move(m), logPayloads, KEPT_RESULT_LOG_NAMES) {}

::grpc::Status CondCalibrationServiceImpl::GetCondCalibrationSetting(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::condcal::CondCalibrationSettingResponse* response) {
    // __PRETTY_FUNCTION__ is expanded here, in the handler, so that it names this RPC; inside the
    // lambda or a shared helper it would name those instead. The Empty request still goes to
    // forward, though the manager operation has no use for it.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetCondCalibrationSetting(*response); });
}

::grpc::Status CondCalibrationServiceImpl::GetAllVersionsOfCondCalibrationSetting(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::common::UniqueIDListResponse* response) {
    // The lambda captures by reference, so it must run before the handler returns; it must not be
    // queued for later, when gRPC may already have released the response.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->GetAllVersionsOfCondCalibrationSetting(*response); });
}

::grpc::Status CondCalibrationServiceImpl::GetASpecificVersionOfCondCalibrationSetting(
    ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
    proto::korvane::ds::condcal::CondCalibrationSettingResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->GetASpecificVersionOfCondCalibrationSetting(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::UpdateCondCalibrationSetting(
    ::grpc::ServerContext*, const proto::korvane::ds::condcal::CondCalibrationSetting* request,
    proto::korvane::ds::common::CreateUpateResponse* response) {
    // The manager call returns void, so a refused update can reach the client only through the
    // response it fills.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->UpdateCondCalibrationSetting(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::GetAllCondCalibrationResults(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::common::UniqueIDListResponse* response) {
    // The reply type is a list of ids, so a client that wants the contents asks for them one at a
    // time through GetASpecificCalibrationResult.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllCondCalibrationResults(*response); });
}

::grpc::Status CondCalibrationServiceImpl::GetASpecificCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
    proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->GetASpecificCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::AddNewCondCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::condcal::AddCondCalibrationResult* request,
    proto::korvane::ds::condcal::CondCalibrationResultResponse* response) {
    // The request names the setting version the result belongs to, which
    // CondKind::settingVersionOf reads for the shared code.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->AddNewCondCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::DeleteCondCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->DeleteCondCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::UpdateCondCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
    proto::korvane::ds::condcal::CondCalibrationResultResponse* response) {
    // Takes the same message type as the reset below but answers with another, so mixing up the
    // two manager calls would fail to compile.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->UpdateCondCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::ResetToDefaultCondCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->ResetToDefaultCondCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::GetCurrentCondCalibrationStatus(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::condcal::CondCalibrationStatusResponse* response) {
    // The transfer makes its last move to kSucceeded through TransitionToAsync, so a client should
    // follow the run by its status and not take the end of another call as the end of the work.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->GetCurrentCondCalibrationStatus(*response); });
}

::grpc::Status CondCalibrationServiceImpl::GetCurrentCondCalibrationResult(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::common::GenericResponse* response) {
    // On entry to the result-ready state a result is built only for an automatic calibration;
    // otherwise that callback returns without setting one.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->GetCurrentCondCalibrationResult(*response); });
}

::grpc::Status CondCalibrationServiceImpl::SetManualCondCalibrationResult(
    ::grpc::ServerContext*, const proto::korvane::ds::condcal::CondCalibrationManualResultRequest* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->SetManualCondCalibrationResult(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::InitializeCondCalibration(
    ::grpc::ServerContext*, const proto::korvane::ds::condcal::CondCalibrationInitRequest* request,
    proto::korvane::ds::condcal::CondCalibrationInitResponse* response) {
    // The request also settles validity: buildResult checks the measured cell constant against
    // cellConstantWindow of this request. A constant outside the window still yields a result,
    // with the valid flag false and quality 0 in place of 1.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->InitializeCondCalibration(*request, *response); });
}

::grpc::Status CondCalibrationServiceImpl::StartCondCalibration(::grpc::ServerContext*,
                                                                const google::protobuf::Empty* request,
                                                                proto::korvane::ds::status::RequestStatus* response) {
    // Start, the step calls, generate, both transfers and cancel share one signature, Empty in and
    // RequestStatus out. A handler wired to the wrong one of them would still compile, so check
    // the name in the lambda when adding or copying one.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->StartCondCalibration(*response); });
}

::grpc::Status CondCalibrationServiceImpl::ExecuteNextCondCalibrationStep(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->ExecuteNextCondCalibrationStep(*response); });
}

::grpc::Status CondCalibrationServiceImpl::RepeatCondCalibrationStep(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->RepeatCondCalibrationStep(*response); });
}

::grpc::Status CondCalibrationServiceImpl::ContinueToNextCondCalibrationStep(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->ContinueToNextCondCalibrationStep(*response); });
}

::grpc::Status CondCalibrationServiceImpl::GenerateCondCalibrationResult(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    // The result reports the conductance of the newest usable reading but the mean temperature of
    // all usable ones. Readings of 100 at 24.0 and then 102 at 25.0 give 102 and 24.5; with no
    // usable reading both are 0.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GenerateCondCalibrationResult(*response); });
}

::grpc::Status CondCalibrationServiceImpl::TransferCondCalibrationResult(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    // The result must be kept before the sensor is written: if keeping it fails, the transfer ends
    // there and the sensor is left untouched.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->TransferCondCalibrationResult(*response); });
}

::grpc::Status CondCalibrationServiceImpl::RetryTransferCondCalibrationResult(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* response) {
    // What is repeated depends on the run's flags. If the sensor write succeeded but the store
    // failed, the retry skips the write, looks up the run's record on the sensor again, stores the
    // result and then updates the settings.
    return forward(__PRETTY_FUNCTION__, request, response,
                   [&] { manager->RetryTransferCondCalibrationResult(*response); });
}

::grpc::Status CondCalibrationServiceImpl::CancelCondCalibration(::grpc::ServerContext*,
                                                                 const google::protobuf::Empty* request,
                                                                 proto::korvane::ds::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->CancelCondCalibration(*response); });
}
