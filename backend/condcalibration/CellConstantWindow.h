#pragma once

#include "korvane_datastructures_condcalibration.pb.h"

namespace korvane::condcal {

// The cell constants a run accepts, in 1/cm, both ends included: the sensor's range from the
// init request, or 0.45 to 0.50 when the request gives none (both limits 0, or no usable range).
struct CellConstantWindow {
    double min;
    double max;
    bool givenByRequest;

    // The computed constant is single precision; it is widened before the comparison.
    bool contains(float cellConstant) const;
};

CellConstantWindow cellConstantWindow(const proto::korvane::ds::condcal::CondCalibrationInitRequest& request);

// A cell constant as the sensor's settings keep it and its readings use it: to the thousandth.
double asSensorKeepsIt(double cellConstant);

// A manually entered cell constant: finite, above 0 and inside the request's range when it gives one.
bool isManualCellConstantAccepted(double cellConstant,
                                  const proto::korvane::ds::condcal::CondCalibrationInitRequest& request);

}  // namespace korvane::condcal
