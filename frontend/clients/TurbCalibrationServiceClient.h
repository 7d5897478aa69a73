#pragma once

#include <mutex>
#include <string>

#include "backend/clients/KeptResultFatesClient.h"
#include "korvane_turbcalibration_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the backend's turbidity calibration service: one blocking
// call per remote call, serialised by the client's mutex, each under its deadline. A null reply
// is refused without a call; the reply's own status is the caller's to judge.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class TurbCalibrationServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::turbcalibration::TurbCalibrationService>,
      public korvane::clients::KeptResultFatesClient<grpc::korvane::turbcalibration::TurbCalibrationService> {
public:
    using Service = grpc::korvane::turbcalibration::TurbCalibrationService;

    explicit TurbCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit TurbCalibrationServiceClient(const std::string& target);
    TurbCalibrationServiceClient();

    bool GetTurbCalibrationSetting(proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* response);
    bool GetAllVersionsOfTurbCalibrationSetting(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificVersionOfTurbCalibrationSetting(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* response);
    bool UpdateTurbCalibrationSetting(const proto::korvane::ds::turbcal::TurbCalibrationSetting& request, proto::korvane::ds::common::CreateUpateResponse* response);
    bool GetCurrentTurbCalibrationStatus(proto::korvane::ds::turbcal::TurbCalibrationStatusResponse* response);
    bool GetCurrentTurbCalibrationResult(proto::korvane::ds::common::GenericResponse* response);
    bool UpdateTurbCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response);
    bool AddNewTurbCalibrationResult(const proto::korvane::ds::turbcal::AddTurbCalibrationResult& request, proto::korvane::ds::turbcal::TurbCalibrationResultResponse* response);
    bool ResetToDefaultTurbCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::status::RequestStatus* response);
    bool InitializeTurbCalibration(const proto::korvane::ds::turbcal::TurbCalibrationInitRequest& request, proto::korvane::ds::turbcal::TurbCalibrationInitResponse* response);
    bool StartTurbCalibration(proto::korvane::ds::status::RequestStatus* response);
    bool ExecuteNextTurbCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool RepeatTurbCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool ContinueToNextTurbCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool GenerateTurbCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool TransferTurbCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool RetryTransferTurbCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool CancelTurbCalibration(proto::korvane::ds::status::RequestStatus* response);

private:
    std::mutex mutex;
};
