#pragma once

#include "calibration/CalibrationManagerBase.h"
#include "o2calibration/O2CalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"

#include <memory>

namespace korvane::dblayer {
class DbO2CalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::o2cal {

// Everything oxygen calibration behind the oxygen calibration service: the versioned setting,
// the stored optical-oxygen results and the live run (a calibration, a check or a BOD-probe
// calibration, as the init request asks), one machine at a time. One operation per RPC.
class O2CalibrationManager : public calib::CalibrationManagerBase<O2CalibrationStateMachine> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbO2CalibrationManagement>;
    using CalibrationDbPtr = O2CalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = O2CalibrationStateMachine::SensorManagerPtr;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;

    O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                         std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                         O2StepTiming timing = O2StepTiming());

    void GetO2CalibrationSetting(proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response);
    void GetAllVersionsOfO2CalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfO2CalibrationSetting(const UniqueID& request,
                                                   proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response);
    void UpdateO2CalibrationSetting(const proto::korvane::ds::o2cal::O2CalibrationSetting& request,
                                    CreateUpateResponse& response);
    void GetAllO2CalibrationResults(UniqueIDListResponse& response);
    void GetASpecificO2CalibrationResult(const UniqueID& request, GenericResponse& response);
    void GetCurrentO2CalibrationStatus(proto::korvane::ds::o2cal::O2CalibrationStatusResponse& response);
    void GetCurrentO2CalibrationResult(GenericResponse& response);
    void InitializeO2Calibration(const proto::korvane::ds::o2cal::O2CalibrationInitRequest& request,
                                 proto::korvane::ds::o2cal::O2CalibrationInitResponse& response);

    void StartO2Calibration(RequestStatus& response);
    void ExecuteNextO2CalibrationStep(RequestStatus& response);
    void RepeatO2CalibrationStep(RequestStatus& response);
    void ContinueToNextO2CalibrationStep(RequestStatus& response);
    void GenerateO2CalibrationResult(RequestStatus& response);
    void TransferO2CalibrationResult(RequestStatus& response);
    void RetryTransferO2CalibrationResult(RequestStatus& response);
    void CancelO2Calibration(RequestStatus& response);

private:
    // The machine of the run the request asks for.
    std::shared_ptr<O2CalibrationStateMachine> createStateMachine(bool lyrCheck, bool bodCalibration) const;

    const SettingsDbPtr settingsDb;
    const CalibrationDbPtr calibrationDb;
    const SensorManagerPtr sensorManager;
    const std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    const O2StepTiming timing;
};

}  // namespace korvane::o2cal
