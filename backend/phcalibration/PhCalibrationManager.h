#pragma once

#include "calibration/CalibrationManagerBase.h"
#include "phcalibration/PhCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane::dblayer {
class DbPhCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::phcal {

// Everything pH calibration behind the pH calibration service: buffers, buffer sets, the
// calibration setting, stored results and the live run, one machine at a time, replaced by
// each initialisation. One operation per RPC; writes are checked against the acting user.
class PhCalibrationManager : public calib::CalibrationManagerBase<PhCalibrationStateMachine> {
public:
    using CalibrationDbPtr = PhCalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = PhCalibrationStateMachine::SensorManagerPtr;
    using TemperatureSource = PhCalibrationStateMachine::TemperatureSource;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using PhCalibrationDbPtr = std::shared_ptr<dblayer::DbPhCalibrationManagement>;
    using ItemVersionUuidPair = proto::korvane::ds::common::ItemVersionUuidPair;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using PhBuffer = proto::korvane::ds::phcal::PhBuffer;
    using PhBufferResponse = proto::korvane::ds::phcal::PhBufferResponse;
    using PhBufferset = proto::korvane::ds::phcal::PhBufferset;
    using PhBufferSetResponse = proto::korvane::ds::phcal::PhBufferSetResponse;
    using DeleteUniqueID = proto::korvane::ds::phcal::DeleteUniqueID;
    using CheckName = proto::korvane::ds::phcal::CheckName;
    using CheckNameResponse = proto::korvane::ds::phcal::CheckNameResponse;
    using PhCalibrationSetting = proto::korvane::ds::phcal::PhCalibrationSetting;
    using PhCalibrationSettingResponse = proto::korvane::ds::phcal::PhCalibrationSettingResponse;

    PhCalibrationManager(PhCalibrationDbPtr phCalibrationDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager, TemperatureSource temperatureSource,
                         PhCalculatorFactory calculatorFactory, std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                         PhStepTiming timing = PhStepTiming());

    std::function<void(const std::string&)> onCalibrationResultAdded;

    // Buffers (PhCalibrationManagerBuffers.cpp).
    void GetAllPhBuffers(UniqueIDListResponse& response);
    void GetASpecificPhBuffer(const UniqueID& request, PhBufferResponse& response);
    void GetAllVersionsOfASpecificPhBuffer(const UniqueID& request, UniqueIDListResponse& response);
    void GetASpecificVersionOfASpecificPhBuffer(const ItemVersionUuidPair& request, PhBufferResponse& response);
    void CreatePhBuffer(const PhBuffer& request, CreateUpateResponse& response);
    void UpdatePhBuffer(const PhBuffer& request, CreateUpateResponse& response);
    void DeletePhBuffer(const DeleteUniqueID& request, RequestStatus& response);
    void CheckIfPhBufferNameExist(const CheckName& request, CheckNameResponse& response);

    // Buffer sets.
    void GetAllPhBuffersets(UniqueIDListResponse& response);
    void GetAllUserDefinedPhBuffersets(UniqueIDListResponse& response);
    void GetASpecificPhBufferset(const UniqueID& request, PhBufferSetResponse& response);
    void GetAllVersionsOfASpecificPhBufferset(const UniqueID& request, UniqueIDListResponse& response);
    void GetASpecificVersionOfASpecificPhBufferset(const ItemVersionUuidPair& request, PhBufferSetResponse& response);
    void CreatePhBufferset(const PhBufferset& request, CreateUpateResponse& response);
    void UpdatePhBufferset(const PhBufferset& request, CreateUpateResponse& response);
    void DeletePhBufferset(const DeleteUniqueID& request, RequestStatus& response);
    void CheckIfPhBuffersetNameExist(const CheckName& request, CheckNameResponse& response);

    // The calibration setting.
    void GetPhCalibrationSetting(const UniqueID& request, PhCalibrationSettingResponse& response);
    void GetASpecificVersionOfPhCalibrationSetting(const UniqueID& request, PhCalibrationSettingResponse& response);
    void UpdatePhCalibrationSetting(const PhCalibrationSetting& request, CreateUpateResponse& response);

    void DeletePhCalibrationResult(const UniqueID& request, RequestStatus& response);
    void GetAllPhCalibrationResults(UniqueIDListResponse& response);
    void GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response);
    void AddNewPhCalibrationResult(const proto::korvane::ds::phcal::AddPhCalibrationResult& request,
                                   proto::korvane::ds::phcal::PhCalibrationResultResponse& response);
    void UpdatePhCalibrationResult(const CalibrationResult& request,
                                   proto::korvane::ds::phcal::PhCalibrationResultResponse& response);
    void ResetToDefaultPhCalibrationResult(const proto::korvane::ds::phcal::CalibCmdReq& request, RequestStatus& response);
    void GetCurrentPhCalibrationStatus(proto::korvane::ds::phcal::PhCalibrationStatusResponse& response);
    void GetCurrentPhCalibrationResult(GenericResponse& response);
    void InitializePhCalibration(const proto::korvane::ds::phcal::PhCalibrationInitRequest& request,
                                 proto::korvane::ds::phcal::PhCalibrationInitResponse& response);

    void StartPhCalibration(RequestStatus& response);
    void ExecuteNextPhCalibrationStep(RequestStatus& response);
    void RepeatPhCalibrationStep(RequestStatus& response);
    void ContinueToNextPhCalibrationStep(RequestStatus& response);
    void GeneratePhCalibrationResult(RequestStatus& response);
    void TransferPhCalibrationResult(RequestStatus& response);
    void RetryTransferPhCalibrationResult(RequestStatus& response);
    void CancelPhCalibration(RequestStatus& response);

private:
    std::shared_ptr<PhCalibrationStateMachine> newMachine() const;
    // A copy of the set with every buffer reference pinned to a version, or nothing when all
    // are pinned already; lookupFailed is set when a current version could not be read.
    std::optional<PhBufferset> resolveBufferVersions(const PhBufferset& set, bool& lookupFailed) const;

    const PhCalibrationDbPtr phCalibrationDb;
    const CalibrationDbPtr calibrationDb;
    const SensorManagerPtr sensorManager;
    const TemperatureSource temperatureSource;
    const PhCalculatorFactory calculatorFactory;
    const std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    const PhStepTiming timing;
};

}  // namespace korvane::phcal
