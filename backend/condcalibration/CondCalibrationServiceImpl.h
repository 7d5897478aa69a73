/*
 * Exposes conductivity calibration over gRPC by overriding the generated service's virtual
 * methods. The base template is given both the generated Service class and the manager type, and
 * so provides the manager pointer and the common call wrapper the handlers use. The class declares
 * no field and no lock of its own, and a synchronous gRPC server may run handlers on several
 * threads at once, so calls that meet have to be ordered below this layer. The override keyword
 * ties each signature to the proto: a changed message type breaks the build here, whereas an RPC
 * added to the proto without an override answers UNIMPLEMENTED.
 */
#pragma once

#include <memory>

#include "calibrationdata/KeptResultFatesService.h"
#include "condcalibration/CondCalibrationManager.h"
#include "korvane_condcalibration_service.grpc.pb.h"

// The conductivity calibration service: each handler hands its request to the manager's
// operation of the same name.
// Its two kept-result handlers are those of KeptResultFatesService.
class CondCalibrationServiceImpl final
    : public korvane::sensor::KeptResultFatesService<grpc::korvane::condcalibration::CondCalibrationService::Service,
                                                     korvane::condcal::CondCalibrationManager> {
public:
    // Shares ownership of the manager, so the manager lives at least as long as the service. The
    // service itself is not owned by gRPC: a ServerBuilder registers it by raw pointer, so it must
    // outlive the server that uses it. The manager has to be given here, since there is no other
    // constructor and no setter, and the handlers call through it without a null check.
    // logPayloads goes unchanged to the base and is not looked at by the handlers. The context
    // parameter of the handlers below is unnamed because none of them reads the deadline, metadata
    // or cancellation; a handler that should stop early when the client leaves would need it
    // named.
    CondCalibrationServiceImpl(std::shared_ptr<korvane::condcal::CondCalibrationManager> manager, bool logPayloads);

    ::grpc::Status GetCondCalibrationSetting(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::condcal::CondCalibrationSettingResponse* response) override;
    ::grpc::Status GetAllVersionsOfCondCalibrationSetting(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfCondCalibrationSetting(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::condcal::CondCalibrationSettingResponse* response) override;
    ::grpc::Status UpdateCondCalibrationSetting(::grpc::ServerContext*,
                                                const proto::korvane::ds::condcal::CondCalibrationSetting* request,
                                                proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status GetAllCondCalibrationResults(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificCalibrationResult(::grpc::ServerContext*,
                                                 const proto::korvane::ds::common::UniqueID* request,
                                                 proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status AddNewCondCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::condcal::AddCondCalibrationResult* request,
        proto::korvane::ds::condcal::CondCalibrationResultResponse* response) override;
    ::grpc::Status DeleteCondCalibrationResult(::grpc::ServerContext*,
                                               const proto::korvane::ds::common::UniqueID* request,
                                               proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status UpdateCondCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
        proto::korvane::ds::condcal::CondCalibrationResultResponse* response) override;
    ::grpc::Status ResetToDefaultCondCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
        proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetCurrentCondCalibrationStatus(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::condcal::CondCalibrationStatusResponse* response) override;
    ::grpc::Status GetCurrentCondCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                   proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status SetManualCondCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::condcal::CondCalibrationManualResultRequest* request,
        proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status InitializeCondCalibration(
        ::grpc::ServerContext*, const proto::korvane::ds::condcal::CondCalibrationInitRequest* request,
        proto::korvane::ds::condcal::CondCalibrationInitResponse* response) override;
    ::grpc::Status StartCondCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                        proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ExecuteNextCondCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                  proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RepeatCondCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                             proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ContinueToNextCondCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                     proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GenerateCondCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status TransferCondCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RetryTransferCondCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CancelCondCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                         proto::korvane::ds::status::RequestStatus* response) override;
};
