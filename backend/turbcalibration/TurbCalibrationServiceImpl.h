/*
 * Declares the object gRPC calls for turbidity calibration. It derives from
 * KeptResultFatesService, which receives the generated service base and the manager type, so
 * generated methods and shared kept-result handlers meet in one class. A client reads or updates
 * the setting, initialises a run, starts it, works through its steps, generates the result and
 * transfers it, and can ask for the status along the way. gRPC may call handlers from several
 * threads at once, and they all share one manager.
 */
#pragma once

#include <memory>

#include "calibrationdata/KeptResultFatesService.h"
#include "korvane_turbcalibration_service.grpc.pb.h"
#include "turbcalibration/TurbCalibrationManager.h"

// The gRPC front end of turbidity calibration: each handler logs, hands request and response to
// the manager operation of the same name and logs the answer.
// Its two kept-result handlers are those of KeptResultFatesService.
class TurbCalibrationServiceImpl final
    : public korvane::sensor::KeptResultFatesService<grpc::korvane::turbcalibration::TurbCalibrationService::Service,
                                                     korvane::turbcal::TurbCalibrationManager> {
public:
    // Shares ownership of the manager, which therefore lives at least as long as the service. It
    // must not be null, since the handlers call through it without a test. The handlers below have
    // gRPC's synchronous form: gRPC owns the request and response, and the response has to be
    // filled before the handler returns. Keep override on each of them: if a signature in the
    // service definition changes, the build then fails, whereas without it the generated default
    // would quietly answer the RPC as unimplemented.
    TurbCalibrationServiceImpl(std::shared_ptr<korvane::turbcal::TurbCalibrationManager> manager, bool logPayloads);

    ::grpc::Status GetTurbCalibrationSetting(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* response) override;
    ::grpc::Status GetAllVersionsOfTurbCalibrationSetting(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfTurbCalibrationSetting(
        ::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
        proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* response) override;
    ::grpc::Status UpdateTurbCalibrationSetting(::grpc::ServerContext*,
                                                const proto::korvane::ds::turbcal::TurbCalibrationSetting* request,
                                                proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status GetCurrentTurbCalibrationStatus(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        proto::korvane::ds::turbcal::TurbCalibrationStatusResponse* response) override;
    ::grpc::Status GetCurrentTurbCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                   proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status UpdateTurbCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
        proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response) override;
    ::grpc::Status AddNewTurbCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::turbcal::AddTurbCalibrationResult* request,
        proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response) override;
    ::grpc::Status ResetToDefaultTurbCalibrationResult(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
        proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status InitializeTurbCalibration(
        ::grpc::ServerContext*, const proto::korvane::ds::turbcal::TurbCalibrationInitRequest* request,
        proto::korvane::ds::turbcal::TurbCalibrationInitResponse* response) override;
    ::grpc::Status StartTurbCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                        proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ExecuteNextTurbCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                  proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RepeatTurbCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                             proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ContinueToNextTurbCalibrationStep(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                     proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GenerateTurbCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status TransferTurbCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                 proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status RetryTransferTurbCalibrationResult(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CancelTurbCalibration(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                         proto::korvane::ds::status::RequestStatus* response) override;
};
