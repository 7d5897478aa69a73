#pragma once

#include "calibration/CalibrationManagerBase.h"
#include "phcalibration/PhCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::phcal {

// Everything pH calibration behind the pH calibration service: stored results and the live
// run, one machine at a time, replaced by each initialisation. One operation per RPC.
class PhCalibrationManager : public calib::CalibrationManagerBase<PhCalibrationStateMachine> {
public:
    using CalibrationDbPtr = PhCalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = PhCalibrationStateMachine::SensorManagerPtr;
    using TemperatureSource = PhCalibrationStateMachine::TemperatureSource;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    PhCalibrationManager(CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager, TemperatureSource temperatureSource,
                         PhCalculatorFactory calculatorFactory, std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                         PhStepTiming timing = PhStepTiming());

    std::function<void(const std::string&)> onCalibrationResultAdded;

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

    const CalibrationDbPtr calibrationDb;
    const SensorManagerPtr sensorManager;
    const TemperatureSource temperatureSource;
    const PhCalculatorFactory calculatorFactory;
    const std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    const PhStepTiming timing;
};

}  // namespace korvane::phcal
