/*
 * Finds the cell constant that makes a measured conductance match the standard, by Newton's method
 * with a numeric derivative. OnUpdate() needs just one reading, stores the outcome under the mutex
 * and reports completion, and the getters fetch it afterwards.
 */
#include "measurement/calibration/CondCalibrationExecutor.h"

#include "calculation/ConductivityCalculation.h"

#include "korvane_datastructures_calibration.pb.h"

#include <cmath>

namespace korvane::core::lib::measurement::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace calc = korvane::calculation;

namespace {

constexpr float kLinearCoefficient = 1.995f;
constexpr double kStep = 0.001;
constexpr int kMaxSteps = 100;
constexpr double kConvergence = 0.01;

}  // namespace

CondCalibrationExecutor::CondCalibrationExecutor(bool autoCal, const CondCalibrationLimits& l)
    : autoCalibration(autoCal && l.automaticCalibSupported), limits(l), status(calpb::kCalib_Wait_Next_Itreration) {}

void CondCalibrationExecutor::Reset() {
    std::lock_guard lock(mutex);
    iteration = 1;
    status = calpb::kCalib_Wait_Next_Itreration;
}

double CondCalibrationExecutor::searchCellConstant(float conductance, float temperature) const {
    calc::CondCompensationInput input{conductance / 1000000.0f, temperature, 0.0f, 25.0f, kLinearCoefficient,
                                      calc::kCompensationLinear, calc::kModeConductivity, 1.0f};
    // Writes k into the captured input before computing, so each call overwrites the previous
    // trial. The factor 1000 brings the result to the µS/cm of the standard.
    const auto deviation = [&input](double k) {
        input.cellConstant = static_cast<float>(k);
        return static_cast<double>(input.compute()) * 1000.0 - CondCalibrationExecutor::kStandardValue;
    };
    double k = static_cast<float>(limits.defaultCellConstant);
    for (int step = 0; step < kMaxSteps; ++step) {
        const double g = deviation(k);
        // At 25 °C, where linear compensation changes nothing, 2826 µS and k = 0.475 give g =
        // -70.65 and h of about 2826, so next is 0.5. The following pass moves less than
        // kConvergence and returns 0.5.
        const double h = (deviation(k + kStep) - g) / kStep;
        if (std::fabs(h) < 1e-9) return k;
        const double next = k - g / h;
        // A value outside the limits ends the search and is returned unclamped, so the caller can
        // see that it is out of range.
        if (next < limits.minCellConstant || next > limits.maxCellConstant) return next;
        if (std::fabs(next - k) < kConvergence) return next;
        k = next;
    }
    return k;
}

int32_t CondCalibrationExecutor::OnUpdate(float conductance, float temperature) {
    std::lock_guard lock(mutex);
    calibrationTemperature = temperature;
    // A conductance of 0 would make the deviation flat, and the search would return the default
    // constant as if it had been measured.
    if (conductance <= 0.0f) {
        cellConstant = -1.0f;
    } else {
        cellConstant = static_cast<float>(std::round(searchCellConstant(conductance, temperature) * 1000.0) / 1000.0);
    }
    status = calpb::kCalib_Completed_ResultReady;
    return status;
}

float CondCalibrationExecutor::GetCellConstant() {
    std::lock_guard lock(mutex);
    return cellConstant;
}

}  // namespace korvane::core::lib::measurement::vex
