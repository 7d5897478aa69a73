/*
 * Plugs the pH machine and its sensor check into the shared kept-results manager, and adds the
 * operations that manager does not cover. Deleting a stored result goes to the pH store, while
 * resetting to default writes straight to the sensor and touches neither store nor live run. Both
 * take the inherited mutex for their whole length. The status hook takes no lock of its own and
 * reads the values of a completed step from the machine's calculator.
 */
#include "PhCalibrationManager.h"

#include "dblayer/DbPhCalibrationManagement.h"
#include "sensors/VexSensorManager.h"

#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;
namespace vex = core::lib::measurement::vex;

// calibrationDb and sensorManager are copied rather than moved, because the closures and the
// member need them too. Argument evaluation order is unspecified, so a move could leave a closure
// holding an empty pointer.
PhCalibrationManager::PhCalibrationManager(PhCalibrationDbPtr phCalibrationDb, CalibrationDbPtr calibrationDb,
                                           SensorManagerPtr sensorManager, TemperatureSource temperatureSource,
                                           PhCalculatorFactory calculatorFactory,
                                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                           PhStepTiming timing, std::string pendingResultsDirectory)
    : KeptResultsKindManager(
          calibrationDb, std::move(actingUser),
          [=](const PhKind::InitRequest&) {
              // Builds a fresh machine on each call. The closure holds its own copies of what it
              // captures, so it stays usable after the constructor returns; the init request plays
              // no part here.
              return std::make_shared<PhCalibrationStateMachine>(sensorManager, calibrationDb, temperatureSource,
                                                                 calculatorFactory, timing);
          },
          std::make_shared<sensor::PendingCalibrationResults>(std::move(pendingResultsDirectory), proto::korvane::ds::calibration::kPh),
          [sensorManager](cal::CalibrationResult& result) {
              return PhCalibrationStateMachine::sensorHolds(*sensorManager, result);
          }),
      phCalibrationDb(std::move(phCalibrationDb)),
      sensorManager(sensorManager) {}

void PhCalibrationManager::DeletePhCalibrationResult(const UniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->DeletePhCalibrationResult(request, &response);
}

void PhCalibrationManager::ResetToDefaultPhCalibrationResult(const phpb::CalibCmdReq& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Set first so that each early return below reports failure.
    response.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(request.uuid());
    if (!sensor) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult GetSensors error!";
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::kPh) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult not pH sensor!";
        return;
    }
    // The reported type alone does not prove the class; the cast yields null when the object is
    // not a VexpHSensor.
    const auto phSensor = std::dynamic_pointer_cast<vex::VexpHSensor>(sensor);
    if (!phSensor) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult pHSensor null!";
        return;
    }
    tessaro::vex::dto::PhCalibrationDetailsDto details;
    details.completedAt = utils::getCurrentTimeString("%FT%T%z");
    details.userName = request.currentuser();
    details.device.type = request.device().type();
    details.device.serial_no = request.device().serial_no();
    // Default and not valid together, with zero slope and offset, mark the details as a reset and
    // not as a measured calibration.
    details.bDefault = true;
    details.bValid = false;
    details.bHmkCal = false;
    details.nQuality = 0;
    details.dSlope = 0;
    details.dOffset = 0;
    response.set_successfull(phSensor->SetpHCalibrationDetails(details) == vex::VexApiStatus::kSuccess);
}

void PhCalibrationManager::addStatusDetails(const PhKind::Machine& machine,
                                            phpb::PhCalibrationStatusResponse& response) const {
    const auto executor = machine.getContext()->getExecutor();
    // GetLastStep gives the point evaluated last, so the values are filled in just for the
    // completed state; otherwise both fields stay as they were.
    if (response.current_status() == cal::kCalib_Step_Completed && executor) {
        const PhCalculatorPoint point = executor->GetLastStep();
        response.set_calib_assumed_value(point.refPh);
        response.set_calib_value(point.rawValue);
    }
}

}  // namespace korvane::phcal
