#pragma once

#include <optional>
#include <string>

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_vex_sensor_events.pb.h"

// Ratings of calibrations: the slope rule of optical oxygen sensors, the quality classes of
// the calibration summary, the texts that reports print, and the acceptance window of a
// conductivity cell constant.
namespace korvane::vex {

using StandardQuality = proto::korvane::ds::sensorevents::StandardQuality;
using O2CalibrationQuality = proto::korvane::ds::o2cal::CalibrationQuality;
using CondCalibrationStandard = proto::korvane::ds::condcal::CondCalibrationStandard;

// Rating 0 to 3 of an optical oxygen sensor's relative slope. The slope is a single-precision
// value: it is widened to double and compared with the double bounds 0.90, 0.92, 0.94, 1.06,
// 1.08 and 1.10 (all inclusive), so a slope given as 0.94f lies just below 0.94 and rates 2.
// A slope that is not a number rates 0.
int rateRelativeSlope(float slope);
// Slopes carried in double fields are single-precision values: narrowed first, then rated.
int rateRelativeSlope(double slope);

// The oxygen calibration result's rating: the same rule as named values.
O2CalibrationQuality o2QualityFromSlope(float slope);

// Quality classes of the calibration summary, per sensor kind.
StandardQuality oxygenStandardQuality(float slope);
// The oxygen calibration quality 0 to 3 (kError .. kTripplePlus); any other value is unknown.
StandardQuality o2QualityToStandardQuality(int quality);
// Conductivity and BOD-probe validity codes: 0 invalid, 3 three plus, any other unknown.
StandardQuality validityCodeStandardQuality(int code);
// The pH standard grade 0 to 4: 0 invalid, 1 empty, 2 to 4 one to three plus.
StandardQuality phStandardQuality(int qualityNumber);
StandardQuality turbidityStandardQuality(int qualityCode);
// Conductivity and BOD probes: three plus when the sensor lists calibrations.
StandardQuality listedCalibrationStandardQuality(bool sensorListsCalibrations);

// The rating of a calibration summary: in quality mode 0 by standard quality ("No Rating", "+",
// "++", "+++", "Error", "-"), in mode 1 the percentage clamped to 0..100 and " %"; otherwise and
// for other standard qualities an empty text.
std::string calibrationRatingText(int qualityMode, int standardQuality, int percent);

// Report texts: an oxygen record's quality taken as a whole number (0 "Error", 1 "+", 2 "++",
// 3 "+++", else "No Rating"); a turbidity record's quality code (2 "+++", 1 "-", else
// "Error"). A default calibration prints no rating.
std::optional<std::string> oxygenReportRating(double quality, bool isDefault);
std::optional<std::string> turbidityReportRating(int quality, bool isDefault);

// A computed cell constant (single precision, widened) is accepted within 0.45 to 0.50 1/cm
// for the 1413 µS/cm standard and within 0.09 to 0.11 1/cm for every other standard.
bool isCellConstantAccepted(int calibStandard, float cellConstant);
// nQuality of a generated conductivity result: 1 (kTripplePlus) when valid, else 0 (kError).
int condQualityCode(bool valid);

}  // namespace korvane::vex
