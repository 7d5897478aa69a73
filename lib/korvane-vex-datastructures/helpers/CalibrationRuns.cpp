/*
 * Derives fixed choices of a calibration run from request flags, point numbers and setting texts.
 * The functions are independent and keep no state; the record quality reuses the slope rating of
 * the oxygen sensors.
 */
#include "helpers/CalibrationRuns.h"

#include <array>

#include "helpers/CalibrationRatings.h"

namespace korvane::vex {

namespace {
constexpr std::array<double, 3> kTurbidityStandards{0.0, 124.0, 1010.0};
constexpr double kBodZeroStandard = 0.0;
constexpr double kBodSaturatedStandard = 100.0;
}  // namespace

OxygenRun oxygenRunOf(const proto::korvane::ds::o2cal::O2CalibrationInitRequest& request) {
  // Tested first because a request can carry both flags, and the BOD run has to win.
  if (request.bod_calibration()) return OxygenRun::BodCalibration;
  if (request.lyrcheck()) return OxygenRun::LyrCheck;
  return OxygenRun::O2Calibration;
}

double bodCalibrationStandard(const proto::korvane::ds::o2cal::O2CalibrationSetting& setting) {
  return setting.zero_cal() ? kBodZeroStandard : kBodSaturatedStandard;
}

double turbidityStandardForPoint(int point) {
  if (point <= 1) return kTurbidityStandards.front();
  if (point >= static_cast<int>(kTurbidityStandards.size())) return kTurbidityStandards.back();
  // Points are counted from 1, so point 2 reads index 1 and gives 124. The two returns above keep
  // the index within the array.
  return kTurbidityStandards[static_cast<size_t>(point - 1)];
}

int turbidityCalibrationPoints(const std::string& calibType) {
  return calibType == "THREE_POINT" ? 3 : 2;
}

double lyrRecordQuality(double slope, bool isDefault) {
  return isDefault ? 0.0 : static_cast<double>(rateRelativeSlope(slope));
}

}  // namespace korvane::vex
