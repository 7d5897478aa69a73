/*
 * Declares the overrides through which the gRPC runtime reaches the oxygen calibration manager.
 * The template base joins the generated service class with the manager type and supplies the
 * kept-result handlers, so this class adds the rest of the operations: settings and their
 * versions, stored results, the run from initialisation to transfer or cancel, and the sensor
 * settings that could not be restored. A synchronous gRPC server calls handlers from several
 * threads at once, so calls on one instance can overlap and meet in the one shared manager. An
 * operation's own outcome travels in its response message, apart from the returned transport
 * status.
 */
#pragma once

#include <memory>

#include "calibrationdata/KeptResultFatesService.h"
#include "korvane_o2calibration_service.grpc.pb.h"
#include "o2calibration/O2CalibrationManager.h"

// The gRPC front end of oxygen calibration: each handler logs, hands request and response to
// the manager operation of the same name and logs the answer.
// Its two kept-result handlers are those of KeptResultFatesService.
class o2CalibrationServiceImpl final
    : public korvane::sensor::KeptResultFatesService<grpc::korvane::o2calibration::O2CalibrationService::Service,
                                                     korvane::o2cal::O2CalibrationManager> {
public:
    // The manager comes as a shared pointer because other owners may hold it too. A gRPC server
    // keeps only a plain pointer to a registered service, so the instance must outlive the server
    // it is registered with. Neither argument has a default: whoever builds the service decides
    // about payload logging. On the handlers below, override turns a signature that no longer
    // matches the proto into a compile error, while an rpc added to the proto without an override
    // here still compiles and answers UNIMPLEMENTED.
    o2CalibrationServiceImpl(std::shared_ptr<korvane::o2cal::O2CalibrationManager> manager, bool logPayloads);

    ::grpc::Status GetO2CalibrationSetting(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           proto::korvane::ds::o2cal::O2CalibrationSettingResponse* response) override;
    ::grpc::Status GetAllVersionsOfO2CalibrationSetting(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfO2CalibrationSetting(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::o2cal::O2CalibrationSettingResponse* response) override;
    ::grpc::Status UpdateO2CalibrationSetting(::grpc::ServerContext*,
                                              const proto::korvane::ds::o2cal::O2CalibrationSetting* request,
                                              proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status GetAllO2CalibrationResults(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                              proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificO2CalibrationResult(::grpc::ServerContext*,
                                                   const proto::korvane::ds::common::UniqueID* request,
                                                   proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetCurrentO2CalibrationStatus(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::o2cal::O2CalibrationStatusResponse* response) override;
    ::grpc::Status GetCurrentO2CalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status InitializeO2Calibration(::grpc::ServerContext*,
                                           const proto::korvane::ds::o2cal::O2CalibrationInitRequest* request,
                                           proto::korvane::ds::o2cal::O2CalibrationInitResponse* response) override;
    ::grpc::Status StartO2Calibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ExecuteNextO2CalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RepeatO2CalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ContinueToNextO2CalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                   proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GenerateO2CalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status TransferO2CalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RetryTransferO2CalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                    proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CancelO2Calibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                       proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetUnrestoredO2SensorSettings(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse* response) override;
    ::grpc::Status ConfirmO2SensorSettings(::grpc::ServerContext*,
                                           const grpc::korvane::o2calibration::O2SensorSettingsConfirmation* request,
                                           proto::korvane::ds::status::RequestStatus* response) override;
};
