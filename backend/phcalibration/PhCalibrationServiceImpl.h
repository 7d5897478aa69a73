/*
 * Declares the RPC surface of pH calibration: buffers, buffer sets, the calibration setting,
 * stored results and the live run. Handlers take a request message and fill the response message
 * they are given, while the returned grpc::Status is a separate channel that tells the client how
 * the call itself went. Most live-run handlers take an Empty request, so the run they act on must
 * come from state kept on the server, and InitializePhCalibration is the call that brings in the
 * run's parameters. The class declares no data members of its own. Every handler is marked
 * override, so a signature that drifts from the generated service stops the build.
 */
#pragma once

#include <memory>

#include "calibrationdata/KeptResultFatesService.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "phcalibration/PhCalibrationManager.h"

// The gRPC front end of pH calibration: each handler logs, hands request and
// response to the manager operation of the same name and logs the answer.
// Its two kept-result handlers are those of KeptResultFatesService.
class phCalibrationServiceImpl final
    : public korvane::sensor::KeptResultFatesService<grpc::korvane::phcalibration::PhCalibrationService::Service,
                                                     korvane::phcal::PhCalibrationManager> {
public:
    // The manager comes in as a shared_ptr by value, so a caller can pass a copy and go on using
    // the same manager, or move its own share in. logPayloads has no default, so whoever builds
    // the service has to decide it explicitly.
    phCalibrationServiceImpl(std::shared_ptr<korvane::phcal::PhCalibrationManager> manager, bool logPayloads);

    ::grpc::Status GetAllPhBuffers(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                   proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificPhBuffer(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                        proto::korvane::ds::phcal::PhBufferResponse* response) override;
    ::grpc::Status GetAllVersionsOfASpecificPhBuffer(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfASpecificPhBuffer(
        ::grpc::ServerContext*, const proto::korvane::ds::common::ItemVersionUuidPair* request,
        proto::korvane::ds::phcal::PhBufferResponse* response) override;
    ::grpc::Status CreatePhBuffer(::grpc::ServerContext*, const proto::korvane::ds::phcal::PhBuffer* request,
                                  proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status UpdatePhBuffer(::grpc::ServerContext*, const proto::korvane::ds::phcal::PhBuffer* request,
                                  proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status DeletePhBuffer(::grpc::ServerContext*, const proto::korvane::ds::phcal::DeleteUniqueID* request,
                                  proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CheckIfPhBufferNameExist(::grpc::ServerContext*, const proto::korvane::ds::phcal::CheckName* request,
                                            proto::korvane::ds::phcal::CheckNameResponse* response) override;
    ::grpc::Status GetAllPhBuffersets(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetAllUserDefinedPhBuffersets(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificPhBufferset(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                           proto::korvane::ds::phcal::PhBufferSetResponse* response) override;
    ::grpc::Status GetAllVersionsOfASpecificPhBufferset(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfASpecificPhBufferset(
        ::grpc::ServerContext*, const proto::korvane::ds::common::ItemVersionUuidPair* request,
        proto::korvane::ds::phcal::PhBufferSetResponse* response) override;
    ::grpc::Status CreatePhBufferset(::grpc::ServerContext*, const proto::korvane::ds::phcal::PhBufferset* request,
                                     proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status UpdatePhBufferset(::grpc::ServerContext*, const proto::korvane::ds::phcal::PhBufferset* request,
                                     proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status DeletePhBufferset(::grpc::ServerContext*, const proto::korvane::ds::phcal::DeleteUniqueID* request,
                                     proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CheckIfPhBuffersetNameExist(::grpc::ServerContext*,
                                               const proto::korvane::ds::phcal::CheckName* request,
                                               proto::korvane::ds::phcal::CheckNameResponse* response) override;
    ::grpc::Status ImportPhBuffers(::grpc::ServerContext*, const grpc::korvane::phcalibration::PhBufferImport* request,
                                   proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetPhCalibrationSetting(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                           proto::korvane::ds::phcal::PhCalibrationSettingResponse* response) override;
    ::grpc::Status GetASpecificVersionOfPhCalibrationSetting(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::phcal::PhCalibrationSettingResponse* response) override;
    ::grpc::Status UpdatePhCalibrationSetting(::grpc::ServerContext*,
                                              const proto::korvane::ds::phcal::PhCalibrationSetting* request,
                                              proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status GetAllPhCalibrationResults(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                              proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificCalibrationResult(::grpc::ServerContext*,
                                                 const proto::korvane::ds::common::UniqueID* request,
                                                 proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status AddNewPhCalibrationResult(::grpc::ServerContext*,
                                             const proto::korvane::ds::phcal::AddPhCalibrationResult* request,
                                             proto::korvane::ds::phcal::PhCalibrationResultResponse* response) override;
    ::grpc::Status DeletePhCalibrationResult(::grpc::ServerContext*,
                                             const proto::korvane::ds::common::UniqueID* request,
                                             proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status UpdatePhCalibrationResult(::grpc::ServerContext*,
                                             const proto::korvane::ds::calibration::CalibrationResult* request,
                                             proto::korvane::ds::phcal::PhCalibrationResultResponse* response) override;
    ::grpc::Status ResetToDefaultPhCalibrationResult(::grpc::ServerContext*,
                                                     const proto::korvane::ds::phcal::CalibCmdReq* request,
                                                     proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetCurrentPhCalibrationStatus(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::phcal::PhCalibrationStatusResponse* response) override;
    ::grpc::Status GetCurrentPhCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status InitializePhCalibration(::grpc::ServerContext*,
                                           const proto::korvane::ds::phcal::PhCalibrationInitRequest* request,
                                           proto::korvane::ds::phcal::PhCalibrationInitResponse* response) override;
    ::grpc::Status StartPhCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ExecuteNextPhCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RepeatPhCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ContinueToNextPhCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                   proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GeneratePhCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status TransferPhCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RetryTransferPhCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                    proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CancelPhCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                       proto::korvane::ds::status::RequestStatus* response) override;
};
