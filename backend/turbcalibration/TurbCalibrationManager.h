#pragma once

#include "calibrationdata/KeptResultsKindManager.h"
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

// What turbidity calibration gives the shared manager operations.
struct TurbKind {
    using Machine = TurbCalibrationStateMachine;
    using InitRequest = proto::korvane::ds::turbcal::TurbCalibrationInitRequest;
    using InitResponse = proto::korvane::ds::turbcal::TurbCalibrationInitResponse;
    using StatusResponse = proto::korvane::ds::turbcal::TurbCalibrationStatusResponse;
    using AddRequest = proto::korvane::ds::turbcal::AddTurbCalibrationResult;
    using ResultResponse = proto::korvane::ds::turbcal::TurbCalibrationResultResponse;
    using ResultInfo = proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo;
    static constexpr auto type = proto::korvane::ds::calibration::kTurbidity;
    static constexpr const char* name = "Turb";
    static constexpr const char* family = "Turb";
    static std::string methodName(const ResultInfo&) { return "Turbidity Calibration"; }
    static const std::string& settingVersionOf(const AddRequest& request) { return request.turbsettingversionuuid(); }
};

// Everything turbidity calibration behind the turbidity calibration service: the versioned
// setting, stored results, the return to the sensor's default calibration and the live run, one
// machine at a time, replaced by each initialisation. One operation per RPC.
class TurbCalibrationManager : public sensor::KeptResultsKindManager<TurbKind> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbTurbCalibrationManagement>;
    using SensorManagerPtr = TurbCalibrationStateMachine::SensorManagerPtr;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;

    // pendingResultsDirectory: where a run keeps its result from the accept until it is stored.
    TurbCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                           TurbTiming timing = TurbTiming(), std::string pendingResultsDirectory = std::string());

    // The name its callers know for onCalibrationResultAdded.
    std::function<void(const std::string&)>& resultAddedCallback = onCalibrationResultAdded;

    void GetTurbCalibrationSetting(proto::korvane::ds::turbcal::TurbCalibrationSettingResponse& response);
    void GetAllVersionsOfTurbCalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfTurbCalibrationSetting(const UniqueID& request,
                                                     proto::korvane::ds::turbcal::TurbCalibrationSettingResponse& response);
    void UpdateTurbCalibrationSetting(const proto::korvane::ds::turbcal::TurbCalibrationSetting& request,
                                      CreateUpateResponse& response);
    void ResetToDefaultTurbCalibrationResult(const CalibrationResult& request, RequestStatus& response);

    // The shared operations under the service's names.
    void GetCurrentTurbCalibrationStatus(TurbKind::StatusResponse& response) { status(response); }
    void GetCurrentTurbCalibrationResult(GenericResponse& response) { currentResult(response); }
    void UpdateTurbCalibrationResult(const CalibrationResult& request, TurbKind::ResultResponse& response) {
        updateResult(request, response);
    }
    void AddNewTurbCalibrationResult(const TurbKind::AddRequest& request, TurbKind::ResultResponse& response) {
        addResult(request, response);
    }
    // A result a cut run left for the sensor is settled first.
    void InitializeTurbCalibration(const TurbKind::InitRequest& request, TurbKind::InitResponse& response) {
        initialize(request, response);
    }
    void StartTurbCalibration(RequestStatus& response) { start(response); }
    void ExecuteNextTurbCalibrationStep(RequestStatus& response) { executeNextStep(response); }
    void RepeatTurbCalibrationStep(RequestStatus& response) { repeatStep(response); }
    void ContinueToNextTurbCalibrationStep(RequestStatus& response) { continueToNextStep(response); }
    void GenerateTurbCalibrationResult(RequestStatus& response) { generateResult(response); }
    void TransferTurbCalibrationResult(RequestStatus& response) { transferResult(response); }
    void RetryTransferTurbCalibrationResult(RequestStatus& response) { retryTransferResult(response); }
    void CancelTurbCalibration(RequestStatus& response) { cancel(response); }

protected:
    // The current step and its standard.
    void addStatusDetails(const TurbCalibrationStateMachine& machine, TurbKind::StatusResponse& response) const override;

private:
    const SettingsDbPtr settingsDb;
    const SensorManagerPtr sensorManager;
};

}  // namespace korvane::turbcal
