/*
 * Connects the turbidity calibration RPCs to the manager. Each handler defined here gives the
 * shared forward helper its log name, the request, the response and a lambda that calls one
 * manager operation on that same response. The outcome of an operation travels inside the response
 * message, while the gRPC status is whatever forward returns. The handlers keep no state between
 * calls; the setting, the results and the live run are reached through the manager.
 */
#include "turbcalibration/TurbCalibrationServiceImpl.h"

namespace calpb = proto::korvane::ds::calibration;
namespace common = proto::korvane::ds::common;
namespace statuspb = proto::korvane::ds::status;
namespace turbpb = proto::korvane::ds::turbcal;

namespace {
// Log lines of the handlers begin with the class name.
std::string named(const char* rpc) { return std::string("TurbCalibrationServiceImpl::") + rpc; }
}  // namespace

// The base class implements the two kept-result handlers, so it needs their log names from here to
// write them with this class's prefix. The pointer m is moved into the base and is empty
// afterwards; handlers use the inherited manager instead.
TurbCalibrationServiceImpl::TurbCalibrationServiceImpl(std::shared_ptr<korvane::turbcal::TurbCalibrationManager> m,
                                                       bool logPayloads)
    : KeptResultFatesService(
          std::move(m), logPayloads,
          {named("GetKeptCalibrationResultFates"), named("AcknowledgeKeptCalibrationResultFate")}) {}

::grpc::Status TurbCalibrationServiceImpl::GetTurbCalibrationSetting(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     turbpb::TurbCalibrationSettingResponse* response) {
    // The lambda captures by reference, and both messages belong to gRPC for the length of this
    // call, so it has to run before the handler returns. The same holds for the handlers below.
    // The Empty request carries no data and is passed only to forward.
    return forward(named("GetTurbCalibrationSetting"), request, response,
                   [&] { manager->GetTurbCalibrationSetting(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::GetAllVersionsOfTurbCalibrationSetting(
    ::grpc::ServerContext*, const google::protobuf::Empty* request, common::UniqueIDListResponse* response) {
    // The answer is a list of ids, not of settings; a client reads one version by sending its id
    // to GetASpecificVersionOfTurbCalibrationSetting.
    return forward(named("GetAllVersionsOfTurbCalibrationSetting"), request, response,
                   [&] { manager->GetAllVersionsOfTurbCalibrationSetting(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::GetASpecificVersionOfTurbCalibrationSetting(
    ::grpc::ServerContext*, const common::UniqueID* request, turbpb::TurbCalibrationSettingResponse* response) {
    // The request holds the id of the wanted version. The answer has the same message type as
    // GetTurbCalibrationSetting, so a client can treat both alike.
    return forward(named("GetASpecificVersionOfTurbCalibrationSetting"), request, response,
                   [&] { manager->GetASpecificVersionOfTurbCalibrationSetting(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::UpdateTurbCalibrationSetting(::grpc::ServerContext*,
                                                                        const turbpb::TurbCalibrationSetting* request,
                                                                        common::CreateUpateResponse* response) {
    // The setting is versioned, so the answer is a CreateUpateResponse and not the bare
    // RequestStatus that the run commands use.
    return forward(named("UpdateTurbCalibrationSetting"), request, response,
                   [&] { manager->UpdateTurbCalibrationSetting(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::GetCurrentTurbCalibrationStatus(
    ::grpc::ServerContext*, const google::protobuf::Empty* request, turbpb::TurbCalibrationStatusResponse* response) {
    // No run has to be named, because the manager has one machine at a time. The current step and
    // its standard are added to the shared fields by the manager's addStatusDetails.
    return forward(named("GetCurrentTurbCalibrationStatus"), request, response,
                   [&] { manager->GetCurrentTurbCalibrationStatus(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::GetCurrentTurbCalibrationResult(::grpc::ServerContext*,
                                                                           const google::protobuf::Empty* request,
                                                                           common::GenericResponse* response) {
    return forward(named("GetCurrentTurbCalibrationResult"), request, response,
                   [&] { manager->GetCurrentTurbCalibrationResult(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::UpdateTurbCalibrationResult(
    ::grpc::ServerContext*, const calpb::CalibrationResult* request, turbpb::TurbCalibrationResultResponse* response) {
    // Takes a complete CalibrationResult, whereas adding a result uses a message of its own.
    return forward(named("UpdateTurbCalibrationResult"), request, response,
                   [&] { manager->UpdateTurbCalibrationResult(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::AddNewTurbCalibrationResult(
    ::grpc::ServerContext*, const turbpb::AddTurbCalibrationResult* request,
    turbpb::TurbCalibrationResultResponse* response) {
    // AddTurbCalibrationResult also names the setting version the result belongs to;
    // TurbKind::settingVersionOf reads it from turbsettingversionuuid.
    return forward(named("AddNewTurbCalibrationResult"), request, response,
                   [&] { manager->AddNewTurbCalibrationResult(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::ResetToDefaultTurbCalibrationResult(::grpc::ServerContext*,
                                                                               const calpb::CalibrationResult* request,
                                                                               statuspb::RequestStatus* response) {
    // Takes the same message as the update handler but answers with a RequestStatus, since it
    // orders a return to the sensor's default calibration and hands back no result.
    return forward(named("ResetToDefaultTurbCalibrationResult"), request, response,
                   [&] { manager->ResetToDefaultTurbCalibrationResult(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::InitializeTurbCalibration(::grpc::ServerContext*,
                                                                     const turbpb::TurbCalibrationInitRequest* request,
                                                                     turbpb::TurbCalibrationInitResponse* response) {
    // Sensor, user, setting version and calibration points must all come with this request,
    // because the run commands that follow carry none. A further call replaces the machine, and
    // those commands then act on the new run.
    return forward(named("InitializeTurbCalibration"), request, response,
                   [&] { manager->InitializeTurbCalibration(*request, *response); });
}

::grpc::Status TurbCalibrationServiceImpl::StartTurbCalibration(::grpc::ServerContext*,
                                                                const google::protobuf::Empty* request,
                                                                statuspb::RequestStatus* response) {
    // From here down to the cancel handler the request is Empty and the target is the manager's
    // current machine.
    return forward(named("StartTurbCalibration"), request, response, [&] { manager->StartTurbCalibration(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::ExecuteNextTurbCalibrationStep(::grpc::ServerContext*,
                                                                          const google::protobuf::Empty* request,
                                                                          statuspb::RequestStatus* response) {
    // The client does not say which step is meant: the position is held by the run, whose step
    // index is reset at initialisation.
    return forward(named("ExecuteNextTurbCalibrationStep"), request, response,
                   [&] { manager->ExecuteNextTurbCalibrationStep(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::RepeatTurbCalibrationStep(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     statuspb::RequestStatus* response) {
    // With an Empty request, the choice between repeating a step and going on is expressed by
    // which RPC the client calls.
    return forward(named("RepeatTurbCalibrationStep"), request, response,
                   [&] { manager->RepeatTurbCalibrationStep(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::ContinueToNextTurbCalibrationStep(::grpc::ServerContext*,
                                                                             const google::protobuf::Empty* request,
                                                                             statuspb::RequestStatus* response) {
    return forward(named("ContinueToNextTurbCalibrationStep"), request, response,
                   [&] { manager->ContinueToNextTurbCalibrationStep(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::GenerateTurbCalibrationResult(::grpc::ServerContext*,
                                                                         const google::protobuf::Empty* request,
                                                                         statuspb::RequestStatus* response) {
    // Generating and transferring are separate commands; the accept is written to the sensor only
    // once the run enters its transferring state.
    return forward(named("GenerateTurbCalibrationResult"), request, response,
                   [&] { manager->GenerateTurbCalibrationResult(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::TransferTurbCalibrationResult(::grpc::ServerContext*,
                                                                         const google::protobuf::Empty* request,
                                                                         statuspb::RequestStatus* response) {
    // A good answer here does not show that the result is stored. The wait for an idle sensor runs
    // as a separate task and changes state asynchronously, so the final outcome is seen through
    // GetCurrentTurbCalibrationStatus.
    return forward(named("TransferTurbCalibrationResult"), request, response,
                   [&] { manager->TransferTurbCalibrationResult(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::RetryTransferTurbCalibrationResult(::grpc::ServerContext*,
                                                                              const google::protobuf::Empty* request,
                                                                              statuspb::RequestStatus* response) {
    // A transfer can fail after the accept has reached the sensor, for example when the database
    // write fails. That is why transferring looks for the run's own record in the sensor and does
    // not rely on the order having been sent.
    return forward(named("RetryTransferTurbCalibrationResult"), request, response,
                   [&] { manager->RetryTransferTurbCalibrationResult(*response); });
}

::grpc::Status TurbCalibrationServiceImpl::CancelTurbCalibration(::grpc::ServerContext*,
                                                                 const google::protobuf::Empty* request,
                                                                 statuspb::RequestStatus* response) {
    // This can arrive while the idle wait is still running. The wait is given a cancellation check
    // and tests it again before it touches the run.
    return forward(named("CancelTurbCalibration"), request, response,
                   [&] { manager->CancelTurbCalibration(*response); });
}
