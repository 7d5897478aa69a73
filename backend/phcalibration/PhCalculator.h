#pragma once

#include "korvane_datastructures_phcalibration.pb.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace korvane::phcal {

// One calibration point of a finished pH calibration.
struct PhCalculatorPoint {
    double refPh = 0.0;
    double refTemperature = 0.0;
    double rawValue = 0.0;
    double temperature = 0.0;
};

// The calculator's verdict on a finished run, with the defaults of a run that gave none.
struct PhCalculatorResult {
    bool valid = false;
    std::int32_t quality = 0;
    bool isDefault = true;
    bool hmkCalibration = false;
    bool hmkActive = false;
    double slope = std::numeric_limits<double>::signaling_NaN();
    double offset = std::numeric_limits<double>::signaling_NaN();
    std::string buffersetName;
    std::string comment;
    std::vector<PhCalculatorPoint> points;
};

// The pH calibration calculator as the machine drives it: one stable reading per step.
class PhCalculator {
public:
    virtual ~PhCalculator() = default;
    // The step status back to kCalib_Wait_Next_Itreration.
    virtual void ResetStatus() = 0;
    // A calibration Status value for the reading of step 1..calibrationPoints.
    virtual std::int32_t OnUpdate(std::int32_t step, float mV, float temperature) = 0;
    virtual void GetResult(PhCalculatorResult& result) = 0;
    // The point of the step evaluated last.
    virtual PhCalculatorPoint GetLastStep() = 0;
};

// Builds the calculator of a run from its init request (buffer table, HMK options, order).
using PhCalculatorFactory =
    std::function<std::shared_ptr<PhCalculator>(const proto::korvane::ds::phcal::PhCalibrationInitRequest&)>;

}  // namespace korvane::phcal
