/*
 * Gives conductivity calibration its manager by filling in a shared template: CondKind supplies
 * the proto types and labels at compile time, and KeptResultsKindManager supplies the operations
 * common to kept results. Calls whose work is shared are inline one-line forwards to the base,
 * while the setting, delete, reset and manual operations are declared here with bodies of their
 * own. A run is set up by the initialise call, moved on by the step calls and finished by the
 * transfer, all acting on the one machine the manager holds. Operations return nothing, so what a
 * caller is to learn must be put into the response.
 */
#pragma once

#include "calibrationdata/KeptResultsKindManager.h"
#include "condcalibration/CondCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::dblayer {
// A forward declaration is enough, since the header only holds a shared_ptr to the type; code that
// calls through the pointer needs the full definition.
class DbCondCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::condcal {

// What conductivity calibration gives the shared manager operations.
struct CondKind {
    using Machine = CondCalibrationStateMachine;
    using InitRequest = proto::korvane::ds::condcal::CondCalibrationInitRequest;
    using InitResponse = proto::korvane::ds::condcal::CondCalibrationInitResponse;
    using StatusResponse = proto::korvane::ds::condcal::CondCalibrationStatusResponse;
    using AddRequest = proto::korvane::ds::condcal::AddCondCalibrationResult;
    using ResultResponse = proto::korvane::ds::condcal::CondCalibrationResultResponse;
    using ResultInfo = proto::korvane::ds::condcal::CondCalibrationResultInfo;
    static constexpr auto type = proto::korvane::ds::calibration::kCond;
    static constexpr const char* name = "Cond";
    static constexpr const char* family = "Cond";
    // The result info is ignored because conductivity has one method, so stored results get the
    // same text whatever their payload.
    static std::string methodName(const ResultInfo&) { return "Cond Calibration"; }
    // Returns a reference into the request, so it must not be kept longer than the request lives
    // or used after the field changes.
    static const std::string& settingVersionOf(const AddRequest& request) { return request.condsettingversionuuid(); }
};

// Everything conductivity calibration behind the conductivity calibration service: the
// versioned setting, stored results, the sensor's default calibration and the live run, one
// machine at a time, replaced by each initialisation. One operation per RPC.
class CondCalibrationManager : public sensor::KeptResultsKindManager<CondKind> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbCondCalibrationManagement>;
    using SensorManagerPtr = CondCalibrationStateMachine::SensorManagerPtr;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;

    // The database and sensor pointers are shared, so the manager keeps its own reference to them.
    // CondStepTiming is a parameter so that a caller can run the steps with other times than the
    // default ones.
    CondCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                           CondStepTiming timing = CondStepTiming(),
                           std::string pendingResultsDirectory = std::string());

    void GetCondCalibrationSetting(proto::korvane::ds::condcal::CondCalibrationSettingResponse& response);
    void GetAllVersionsOfCondCalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfCondCalibrationSetting(const UniqueID& request,
                                                     proto::korvane::ds::condcal::CondCalibrationSettingResponse& response);
    void UpdateCondCalibrationSetting(const proto::korvane::ds::condcal::CondCalibrationSetting& request,
                                      CreateUpateResponse& response);
    void DeleteCondCalibrationResult(const UniqueID& request, RequestStatus& response);
    // A record with the default flag set is matched on the sensor by user, completion time and
    // that flag: markedValues gives {1.0} for it, whether the payload's cell constant is 0.47 or
    // 0.50.
    void ResetToDefaultCondCalibrationResult(const CalibrationResult& request, RequestStatus& response);
    // A manual result differs from a run's by bautocal: buildResult sets it to true, while a kept
    // result with it false makes sensorHolds write the payload's cell constant into the sensor
    // settings when that record is the one in force.
    void SetManualCondCalibrationResult(const proto::korvane::ds::condcal::CondCalibrationManualResultRequest& request,
                                        RequestStatus& response);

    // The shared operations under the service's names.
    void GetAllCondCalibrationResults(UniqueIDListResponse& response) { listResults(response); }
    void GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response) { getResult(request, response); }
    void AddNewCondCalibrationResult(const CondKind::AddRequest& request, CondKind::ResultResponse& response) {
        addResult(request, response);
    }
    void UpdateCondCalibrationResult(const CalibrationResult& request, CondKind::ResultResponse& response) {
        updateResult(request, response);
    }
    void GetCurrentCondCalibrationStatus(CondKind::StatusResponse& response) { status(response); }
    void GetCurrentCondCalibrationResult(GenericResponse& response) { currentResult(response); }
    // A result a cut run left for the sensor is settled first.
    void InitializeCondCalibration(const CondKind::InitRequest& request, CondKind::InitResponse& response) {
        // The run keeps this request and reads it again much later: buildResult takes the user
        // name from it, and the transfer copies the device type and serial number into the
        // payload. A wrong value here therefore shows up only in the finished record.
        initialize(request, response);
    }
    // The run calls carry no run id, so they reach whichever run was initialised last, even if
    // another client did that.
    void StartCondCalibration(RequestStatus& response) { start(response); }
    void ExecuteNextCondCalibrationStep(RequestStatus& response) { executeNextStep(response); }
    void RepeatCondCalibrationStep(RequestStatus& response) { repeatStep(response); }
    void ContinueToNextCondCalibrationStep(RequestStatus& response) { continueToNextStep(response); }
    void GenerateCondCalibrationResult(RequestStatus& response) { generateResult(response); }
    void TransferCondCalibrationResult(RequestStatus& response) { transferResult(response); }
    void RetryTransferCondCalibrationResult(RequestStatus& response) { retryTransferResult(response); }
    void CancelCondCalibration(RequestStatus& response) { cancel(response); }

protected:
    // Its editor, or its creator where the caller names no editor.
    const std::string& updatingUser(const proto::korvane::ds::common::VersionHeader& header) const override;

private:
    // The pointer is fixed at construction, but what it points to is not const, so operations can
    // still write settings through it.
    const SettingsDbPtr settingsDb;
    // The base is constructed before this member, so moving the constructor's argument into the
    // base would risk leaving this pointer null; copy it there and move it here.
    const SensorManagerPtr sensorManager;
};

}  // namespace korvane::condcal
