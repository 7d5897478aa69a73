/*
 * Settles the accepted range of cell constants from the init request, and checks and rounds single
 * values against it.
 */
#include "condcalibration/CellConstantWindow.h"

#include <cmath>

namespace korvane::condcal {

namespace {
constexpr double kDefaultMin = 0.45;
constexpr double kDefaultMax = 0.5;
}  // namespace

bool CellConstantWindow::contains(float cellConstant) const {
    const double widened = static_cast<double>(cellConstant);
    return widened >= min && widened <= max;
}

CellConstantWindow cellConstantWindow(const proto::korvane::ds::condcal::CondCalibrationInitRequest& request) {
    const double min = request.min_cell_constant();
    const double max = request.max_cell_constant();
    // The test on max turns away a request with both limits 0, while a min of 0 alone is fine.
    // Reversed limits such as 0.6 and 0.5 also lead to the defaults.
    const bool usable = std::isfinite(min) && std::isfinite(max) && min >= 0.0 && max > 0.0 && min <= max;
    if (!usable) return {kDefaultMin, kDefaultMax, false};
    return {min, max, true};
}

double asSensorKeepsIt(double cellConstant) {
    constexpr double kSensorSteps = 1000.0;  // the settings hold thousandths of 1/cm
    // For example, 0.4867 becomes 486.7, rounds to 487 and gives 0.487.
    return std::round(cellConstant * kSensorSteps) / kSensorSteps;
}

bool isManualCellConstantAccepted(double cellConstant,
                                  const proto::korvane::ds::condcal::CondCalibrationInitRequest& request) {
    if (!std::isfinite(cellConstant) || cellConstant <= 0.0) return false;
    const CellConstantWindow window = cellConstantWindow(request);
    // The default window does not bind manual values: without a request range, 1.2 is accepted.
    return !window.givenByRequest || (cellConstant >= window.min && cellConstant <= window.max);
}

}  // namespace korvane::condcal
