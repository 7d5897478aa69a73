/*
 * Carries the oxygen calibration RPCs over to the one shared O2CalibrationManager and holds no run
 * state of its own. Every handler passes forward its log name, the request, the response and a
 * lambda that calls the manager operation of the same name. The lambdas capture by reference, so
 * they may run only while the handler's arguments are still alive. A run begins with
 * InitializeO2Calibration, whose request names the sensor, the user and the setting; the
 * run-control calls after it carry an Empty request and act on the manager's live run.
 */
#include "o2calibration/O2CalibrationServiceImpl.h"

namespace common = proto::korvane::ds::common;
namespace o2pb = proto::korvane::ds::o2cal;
namespace statuspb = proto::korvane::ds::status;

namespace {
// Log lines of the handlers begin with the class name.
std::string named(const char* rpc) { return std::string("o2CalibrationServiceImpl::") + rpc; }
}  // namespace

// The pointer is moved into the base, so m is empty afterwards and the handlers reach the manager
// through the inherited manager member. The two names are given in the order fates,
// acknowledgement; both are strings, so a swap would compile and only mislabel the calls. Behind
// the acknowledgement the manager asks the probe results first and the oxygen store only if they
// do not answer successful, clearing the response before it reports that success.
o2CalibrationServiceImpl::o2CalibrationServiceImpl(std::shared_ptr<korvane::o2cal::O2CalibrationManager> m,
                                                   bool logPayloads)
    : KeptResultFatesService(
          std::move(m), logPayloads,
          {named("GetKeptCalibrationResultFates"), named("AcknowledgeKeptCalibrationResultFate")}) {}

::grpc::Status o2CalibrationServiceImpl::GetO2CalibrationSetting(::grpc::ServerContext*,
                                                                 const google::protobuf::Empty* request,
                                                                 o2pb::O2CalibrationSettingResponse* response) {
    return forward(named("GetO2CalibrationSetting"), request, response,
                   [&] { manager->GetO2CalibrationSetting(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GetAllVersionsOfO2CalibrationSetting(::grpc::ServerContext*,
                                                                              const google::protobuf::Empty* request,
                                                                              common::UniqueIDListResponse* response) {
    return forward(named("GetAllVersionsOfO2CalibrationSetting"), request, response,
                   [&] { manager->GetAllVersionsOfO2CalibrationSetting(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GetASpecificVersionOfO2CalibrationSetting(
    ::grpc::ServerContext*, const common::UniqueID* request, o2pb::O2CalibrationSettingResponse* response) {
    // A finished run's result carries the version id from its init request's setting header in
    // calib_setting_version_id, so a setting version has to stay readable after a newer one
    // replaces it.
    return forward(named("GetASpecificVersionOfO2CalibrationSetting"), request, response,
                   [&] { manager->GetASpecificVersionOfO2CalibrationSetting(*request, *response); });
}

::grpc::Status o2CalibrationServiceImpl::UpdateO2CalibrationSetting(::grpc::ServerContext*,
                                                                    const o2pb::O2CalibrationSetting* request,
                                                                    common::CreateUpateResponse* response) {
    return forward(named("UpdateO2CalibrationSetting"), request, response,
                   [&] { manager->UpdateO2CalibrationSetting(*request, *response); });
}

::grpc::Status o2CalibrationServiceImpl::GetAllO2CalibrationResults(::grpc::ServerContext*,
                                                                    const google::protobuf::Empty* request,
                                                                    common::UniqueIDListResponse* response) {
    // Results get into this list through a run's transfer, not through an RPC that takes a result
    // from the client.
    return forward(named("GetAllO2CalibrationResults"), request, response,
                   [&] { manager->GetAllO2CalibrationResults(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GetASpecificO2CalibrationResult(::grpc::ServerContext*,
                                                                         const common::UniqueID* request,
                                                                         common::GenericResponse* response) {
    // For a result made by buildResult the oxygen details lie packed in calib_data as a
    // LyrCalibrationResult, so a reader has to unpack that type to get at slope, quality and cap.
    return forward(named("GetASpecificO2CalibrationResult"), request, response,
                   [&] { manager->GetASpecificO2CalibrationResult(*request, *response); });
}

::grpc::Status o2CalibrationServiceImpl::GetCurrentO2CalibrationStatus(::grpc::ServerContext*,
                                                                       const google::protobuf::Empty* request,
                                                                       o2pb::O2CalibrationStatusResponse* response) {
    return forward(named("GetCurrentO2CalibrationStatus"), request, response,
                   [&] { manager->GetCurrentO2CalibrationStatus(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GetCurrentO2CalibrationResult(::grpc::ServerContext*,
                                                                       const google::protobuf::Empty* request,
                                                                       common::GenericResponse* response) {
    // An oxygen result can be read here before it is transferred. Until the transfer has found the
    // run's own record in the sensor, the sensor's internal calibration id is not yet filled in.
    return forward(named("GetCurrentO2CalibrationResult"), request, response,
                   [&] { manager->GetCurrentO2CalibrationResult(*response); });
}

::grpc::Status o2CalibrationServiceImpl::InitializeO2Calibration(::grpc::ServerContext*,
                                                                 const o2pb::O2CalibrationInitRequest* request,
                                                                 o2pb::O2CalibrationInitResponse* response) {
    // May take longer than the other calls, since it can wait for the restorer to finish with the
    // sensor's record; that wait comes before the manager's lock, so status calls are not held up
    // by it. The user, device serial and setting version sent here are copied into the result
    // later.
    return forward(named("InitializeO2Calibration"), request, response,
                   [&] { manager->InitializeO2Calibration(*request, *response); });
}

::grpc::Status o2CalibrationServiceImpl::StartO2Calibration(::grpc::ServerContext*,
                                                            const google::protobuf::Empty* request,
                                                            statuspb::RequestStatus* response) {
    return forward(named("StartO2Calibration"), request, response, [&] { manager->StartO2Calibration(*response); });
}

::grpc::Status o2CalibrationServiceImpl::ExecuteNextO2CalibrationStep(::grpc::ServerContext*,
                                                                      const google::protobuf::Empty* request,
                                                                      statuspb::RequestStatus* response) {
    // This call, the repeat and the continue take the same argument types, so the compiler would
    // not notice if one were forwarded to another's operation.
    return forward(named("ExecuteNextO2CalibrationStep"), request, response,
                   [&] { manager->ExecuteNextO2CalibrationStep(*response); });
}

::grpc::Status o2CalibrationServiceImpl::RepeatO2CalibrationStep(::grpc::ServerContext*,
                                                                 const google::protobuf::Empty* request,
                                                                 statuspb::RequestStatus* response) {
    return forward(named("RepeatO2CalibrationStep"), request, response,
                   [&] { manager->RepeatO2CalibrationStep(*response); });
}

::grpc::Status o2CalibrationServiceImpl::ContinueToNextO2CalibrationStep(::grpc::ServerContext*,
                                                                         const google::protobuf::Empty* request,
                                                                         statuspb::RequestStatus* response) {
    return forward(named("ContinueToNextO2CalibrationStep"), request, response,
                   [&] { manager->ContinueToNextO2CalibrationStep(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GenerateO2CalibrationResult(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     statuspb::RequestStatus* response) {
    // The result's temperature is the mean of the readings that yield values: 20.0, 21.0 and one
    // unusable reading give 41.0 / 2 = 20.5, and no usable reading gives 0.0. A slope rated 0
    // still gives a result, marked not valid.
    return forward(named("GenerateO2CalibrationResult"), request, response,
                   [&] { manager->GenerateO2CalibrationResult(*response); });
}

::grpc::Status o2CalibrationServiceImpl::TransferO2CalibrationResult(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     statuspb::RequestStatus* response) {
    // The result is kept on disk before the sensor is written, so that a run cut in between can be
    // settled later. The database comes last because the stored result needs the id the sensor
    // gave its record.
    return forward(named("TransferO2CalibrationResult"), request, response,
                   [&] { manager->TransferO2CalibrationResult(*response); });
}

::grpc::Status o2CalibrationServiceImpl::RetryTransferO2CalibrationResult(::grpc::ServerContext*,
                                                                          const google::protobuf::Empty* request,
                                                                          statuspb::RequestStatus* response) {
    // Fetches the sensor settings and compares the cap again, then skips what already succeeded:
    // after a failed database write the details are not sent twice, but the record is looked up
    // and the settings written again. After a cap change the run has ended, so there is nothing to
    // retry.
    return forward(named("RetryTransferO2CalibrationResult"), request, response,
                   [&] { manager->RetryTransferO2CalibrationResult(*response); });
}

::grpc::Status o2CalibrationServiceImpl::CancelO2Calibration(::grpc::ServerContext*,
                                                             const google::protobuf::Empty* request,
                                                             statuspb::RequestStatus* response) {
    return forward(named("CancelO2Calibration"), request, response, [&] { manager->CancelO2Calibration(*response); });
}

::grpc::Status o2CalibrationServiceImpl::GetUnrestoredO2SensorSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse* response) {
    return forward(named("GetUnrestoredO2SensorSettings"), request, response,
                   [&] { manager->GetUnrestoredO2SensorSettings(*response); });
}

::grpc::Status o2CalibrationServiceImpl::ConfirmO2SensorSettings(
    ::grpc::ServerContext*, const grpc::korvane::o2calibration::O2SensorSettingsConfirmation* request,
    statuspb::RequestStatus* response) {
    // Names its sensor in the request because it concerns a marked sensor, not the live run.
    // Repeating it after a lost answer does no harm, as an unmarked sensor also answers
    // successful.
    return forward(named("ConfirmO2SensorSettings"), request, response,
                   [&] { manager->ConfirmO2SensorSettings(*request, *response); });
}
