#pragma once

#include "calibration/CalibrationManagerBase.h"
#include "turbcalibration/TurbCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::dblayer {
class DbTurbCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::turbcal {

// Everything turbidity calibration behind the turbidity calibration service: the versioned
// setting, stored results, the return to the sensor's default calibration and the live run, one
// machine at a time, replaced by each initialisation. One operation per RPC.
class TurbCalibrationManager : public calib::CalibrationManagerBase<TurbCalibrationStateMachine> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbTurbCalibrationManagement>;
    using CalibrationDbPtr = TurbCalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = TurbCalibrationStateMachine::SensorManagerPtr;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    TurbCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                           TurbTiming timing = TurbTiming());

    // Called with the sensor id whenever a result of that sensor was stored.
    std::function<void(const std::string&)> resultAddedCallback;

    void GetTurbCalibrationSetting(proto::korvane::ds::turbcal::TurbCalibrationSettingResponse& response);
    void GetAllVersionsOfTurbCalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfTurbCalibrationSetting(const UniqueID& request,
                                                     proto::korvane::ds::turbcal::TurbCalibrationSettingResponse& response);
    void UpdateTurbCalibrationSetting(const proto::korvane::ds::turbcal::TurbCalibrationSetting& request,
                                      CreateUpateResponse& response);
    void GetCurrentTurbCalibrationStatus(proto::korvane::ds::turbcal::TurbCalibrationStatusResponse& response);
    void GetCurrentTurbCalibrationResult(GenericResponse& response);
    void UpdateTurbCalibrationResult(const CalibrationResult& request,
                                     proto::korvane::ds::turbcal::TurbCalibrationResultResponse& response);
    void AddNewTurbCalibrationResult(const proto::korvane::ds::turbcal::AddTurbCalibrationResult& request,
                                     proto::korvane::ds::turbcal::TurbCalibrationResultResponse& response);
    void ResetToDefaultTurbCalibrationResult(const CalibrationResult& request, RequestStatus& response);
    void InitializeTurbCalibration(const proto::korvane::ds::turbcal::TurbCalibrationInitRequest& request,
                                   proto::korvane::ds::turbcal::TurbCalibrationInitResponse& response);

    void StartTurbCalibration(RequestStatus& response);
    void ExecuteNextTurbCalibrationStep(RequestStatus& response);
    void RepeatTurbCalibrationStep(RequestStatus& response);
    void ContinueToNextTurbCalibrationStep(RequestStatus& response);
    void GenerateTurbCalibrationResult(RequestStatus& response);
    void TransferTurbCalibrationResult(RequestStatus& response);
    void RetryTransferTurbCalibrationResult(RequestStatus& response);
    void CancelTurbCalibration(RequestStatus& response);

private:
    std::shared_ptr<TurbCalibrationStateMachine> CreateStateMachine();

    const SettingsDbPtr settingsDb;
    const CalibrationDbPtr calibrationDb;
    const SensorManagerPtr sensorManager;
    const std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    const TurbTiming timing;
};

}  // namespace korvane::turbcal
