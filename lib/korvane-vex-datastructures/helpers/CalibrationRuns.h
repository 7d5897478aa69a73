#pragma once

#include <string>

#include "korvane_datastructures_o2calibration.pb.h"

// Choices that the calibration messages fix for a run: which run an oxygen initialisation
// prepares, the standards of BOD-probe and turbidity points and the number of turbidity
// points a setting asks for.
namespace korvane::vex {

enum class OxygenRun { O2Calibration, LyrCheck, BodCalibration };

// bod_calibration wins over lyrCheck; neither gives the oxygen calibration.
OxygenRun oxygenRunOf(const proto::korvane::ds::o2cal::O2CalibrationInitRequest& request);

// The one point of a BOD-probe calibration: 0 at the zero point, else 100.
double bodCalibrationStandard(const proto::korvane::ds::o2cal::O2CalibrationSetting& setting);

// Standards of the turbidity points: point n has the n-th of 0, 124 and 1010; point 0 (and
// below) reports the first, a point beyond the list the last.
double turbidityStandardForPoint(int point);

// Points of a turbidity run: 3 for the setting "THREE_POINT", 2 otherwise.
int turbidityCalibrationPoints(const std::string& calibType);

// The quality of an oxygen calibration record rebuilt from its slope: 0 for a default
// calibration, else the slope rating.
double lyrRecordQuality(double slope, bool isDefault);

}  // namespace korvane::vex
