#pragma once

#include "calibration/CalibrationManagerBase.h"
#include "condcalibration/CondCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::dblayer {
class DbCondCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::condcal {

// Everything conductivity calibration behind the conductivity calibration service: the
// versioned setting, stored results, the sensor's default calibration and the live run, one
// machine at a time, replaced by each initialisation. One operation per RPC.
class CondCalibrationManager : public calib::CalibrationManagerBase<CondCalibrationStateMachine> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbCondCalibrationManagement>;
    using CalibrationDbPtr = CondCalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = CondCalibrationStateMachine::SensorManagerPtr;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    CondCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                           CondStepTiming timing = CondStepTiming());

    // Called with the sensor id after a result was added (on the caller's thread, under the lock).
    std::function<void(const std::string&)> onCalibrationResultAdded;

    void GetCondCalibrationSetting(proto::korvane::ds::condcal::CondCalibrationSettingResponse& response);
    void GetAllVersionsOfCondCalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfCondCalibrationSetting(const UniqueID& request,
                                                     proto::korvane::ds::condcal::CondCalibrationSettingResponse& response);
    void UpdateCondCalibrationSetting(const proto::korvane::ds::condcal::CondCalibrationSetting& request,
                                      CreateUpateResponse& response);
    void GetAllCondCalibrationResults(UniqueIDListResponse& response);
    void GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response);
    void AddNewCondCalibrationResult(const proto::korvane::ds::condcal::AddCondCalibrationResult& request,
                                     proto::korvane::ds::condcal::CondCalibrationResultResponse& response);
    void DeleteCondCalibrationResult(const UniqueID& request, RequestStatus& response);
    void UpdateCondCalibrationResult(const CalibrationResult& request,
                                     proto::korvane::ds::condcal::CondCalibrationResultResponse& response);
    void ResetToDefaultCondCalibrationResult(const CalibrationResult& request, RequestStatus& response);
    void GetCurrentCondCalibrationStatus(proto::korvane::ds::condcal::CondCalibrationStatusResponse& response);
    void GetCurrentCondCalibrationResult(GenericResponse& response);
    void SetManualCondCalibrationResult(const proto::korvane::ds::condcal::CondCalibrationManualResultRequest& request,
                                        RequestStatus& response);
    void InitializeCondCalibration(const proto::korvane::ds::condcal::CondCalibrationInitRequest& request,
                                   proto::korvane::ds::condcal::CondCalibrationInitResponse& response);

    void StartCondCalibration(RequestStatus& response);
    void ExecuteNextCondCalibrationStep(RequestStatus& response);
    void RepeatCondCalibrationStep(RequestStatus& response);
    void ContinueToNextCondCalibrationStep(RequestStatus& response);
    void GenerateCondCalibrationResult(RequestStatus& response);
    void TransferCondCalibrationResult(RequestStatus& response);
    void RetryTransferCondCalibrationResult(RequestStatus& response);
    void CancelCondCalibration(RequestStatus& response);

private:
    std::shared_ptr<CondCalibrationStateMachine> newMachine() const;

    const SettingsDbPtr settingsDb;
    const CalibrationDbPtr calibrationDb;
    const SensorManagerPtr sensorManager;
    const std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    const CondStepTiming timing;
};

}  // namespace korvane::condcal
