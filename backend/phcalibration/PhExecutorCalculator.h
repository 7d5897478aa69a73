#pragma once

#include "phcalibration/PhCalculator.h"

namespace korvane::phcal {

// The calculator of a run built from its init request on the pH calibration executor.
PhCalculatorFactory phExecutorCalculatorFactory();

}  // namespace korvane::phcal
