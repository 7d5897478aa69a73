/*
 * Records which calibration point a settled reading belongs to and confirms it as a completed
 * step, without checking the number against the configured count. Status and current point are
 * touched only under the mutex.
 */
#include "measurement/calibration/TurbCalibrationExecutor.h"

#include "logging/Logger.h"

#include "korvane_datastructures_calibration.pb.h"

namespace korvane::core::lib::measurement::vex {

namespace calpb = proto::korvane::ds::calibration;

TurbCalibrationExecutor::TurbCalibrationExecutor(int32_t points)
    : calibrationPoints(points), status(calpb::kCalib_Wait_Next_Itreration) {
    logging::logTrace() << "TurbCalibrationExecutor::TurbCalibrationExecutor()";
}

// Only the status goes back to waiting; currentPoint keeps the last recorded point.
void TurbCalibrationExecutor::Reset() {
    std::lock_guard lock(mutex);
    status = calpb::kCalib_Wait_Next_Itreration;
}

int32_t TurbCalibrationExecutor::OnUpdate(uint32_t point, float, float) {
    logging::logTrace() << "TurbCalibrationExecutor::OnUpdate()";
    std::lock_guard lock(mutex);
    currentPoint = point;
    status = calpb::kCalib_Step_Completed;
    return status;
}

uint32_t TurbCalibrationExecutor::GetCurrentPoint() {
    std::lock_guard lock(mutex);
    return currentPoint;
}

}  // namespace korvane::core::lib::measurement::vex
