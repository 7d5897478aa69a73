/*
 * Maps calibration figures to ratings, and ratings to summary classes and report texts. An oxygen
 * slope is first reduced to a grade of 0 to 3 by the shared calculation library, and the named
 * quality and the standard quality are both derived from that grade. Other sensor kinds bring
 * their own code numbers, so each has its own switch: the same number can mean different classes,
 * as 2 does for pH and turbidity. The functions keep no state and can be called in any order.
 */
#include "helpers/CalibrationRatings.h"

#include "calculation/ConductivityCalculation.h"
#include "calculation/OxygenCalculation.h"

#include <algorithm>
#include <cmath>

namespace korvane::vex {

namespace evpb = proto::korvane::ds::sensorevents;
namespace o2pb = proto::korvane::ds::o2cal;
namespace condpb = proto::korvane::ds::condcal;

int rateRelativeSlope(float slope) { return korvane::calculation::rateLyrSlopeAdjust(slope); }

// Without the narrowing, a double 0.94 would meet the 0.94 bound and rate 3, while the same slope
// held as a float rates 2.
int rateRelativeSlope(double slope) { return rateRelativeSlope(static_cast<float>(slope)); }

O2CalibrationQuality o2QualityFromSlope(float slope) {
  switch (rateRelativeSlope(slope)) {
    case 3:
      return o2pb::kTripplePlus;
    case 2:
      return o2pb::kDoublePlus;
    case 1:
      return o2pb::kPlus;
    default:
      return o2pb::kError;
  }
}

// The numeric grade goes straight into a switch over the oxygen quality enumeration, so the grades
// 0 to 3 must keep matching the numbers of kError to kTripplePlus.
StandardQuality oxygenStandardQuality(float slope) { return o2QualityToStandardQuality(rateRelativeSlope(slope)); }

StandardQuality o2QualityToStandardQuality(int quality) {
  switch (quality) {
    case o2pb::kError:
      return evpb::STD_QUALITY_INVALID;
    case o2pb::kPlus:
      return evpb::STD_QUALITY_ONE_PLUS;
    case o2pb::kDoublePlus:
      return evpb::STD_QUALITY_TWO_PLUS;
    case o2pb::kTripplePlus:
      return evpb::STD_QUALITY_THREE_PLUS;
    default:
      return evpb::STD_QUALITY_UNKNOWN;
  }
}

StandardQuality validityCodeStandardQuality(int code) {
  switch (code) {
    case 0:
      return evpb::STD_QUALITY_INVALID;
    case 3:
      return evpb::STD_QUALITY_THREE_PLUS;
    default:
      return evpb::STD_QUALITY_UNKNOWN;
  }
}

StandardQuality phStandardQuality(int qualityNumber) {
  switch (qualityNumber) {
    case 0:
      return evpb::STD_QUALITY_INVALID;
    case 1:
      return evpb::STD_QUALITY_EMPTY;
    case 2:
      return evpb::STD_QUALITY_ONE_PLUS;
    case 3:
      return evpb::STD_QUALITY_TWO_PLUS;
    case 4:
      return evpb::STD_QUALITY_THREE_PLUS;
    default:
      return evpb::STD_QUALITY_UNKNOWN;
  }
}

// Code 0 and undeclared codes count as invalid here, whereas the pH and validity-code switches
// turn undeclared numbers into unknown.
StandardQuality turbidityStandardQuality(int qualityCode) {
  switch (qualityCode) {
    case 1:
      return evpb::STD_QUALITY_EMPTY;
    case 2:
      return evpb::STD_QUALITY_THREE_PLUS;
    default:
      return evpb::STD_QUALITY_INVALID;
  }
}

StandardQuality listedCalibrationStandardQuality(bool sensorListsCalibrations) {
  return sensorListsCalibrations ? evpb::STD_QUALITY_THREE_PLUS : evpb::STD_QUALITY_UNKNOWN;
}

std::string calibrationRatingText(int qualityMode, int standardQuality, int percent) {
  // The percentage mode ignores the standard quality: 120 gives "100 %" and -5 gives "0 %".
  if (qualityMode == 1) return std::to_string(std::clamp(percent, 0, 100)) + " %";
  if (qualityMode != 0) return {};
  switch (standardQuality) {
    case proto::korvane::ds::sensorevents::STD_QUALITY_UNKNOWN: return "No Rating";
    case proto::korvane::ds::sensorevents::STD_QUALITY_ONE_PLUS: return "+";
    case proto::korvane::ds::sensorevents::STD_QUALITY_TWO_PLUS: return "++";
    case proto::korvane::ds::sensorevents::STD_QUALITY_THREE_PLUS: return "+++";
    case proto::korvane::ds::sensorevents::STD_QUALITY_INVALID: return "Error";
    case proto::korvane::ds::sensorevents::STD_QUALITY_EMPTY: return "-";
    default: return {};
  }
}

std::optional<std::string> oxygenReportRating(double quality, bool isDefault) {
  if (isDefault) return std::nullopt;
  if (std::isnan(quality)) return "No Rating";
  // Truncation drops the fraction instead of rounding, so 2.9 prints "++" and 0.7 prints "Error".
  // A value such as -0.5 becomes negative zero, which equals 0.0 and also prints "Error".
  const double whole = std::trunc(quality);
  if (whole == 0.0) return "Error";
  if (whole == 1.0) return "+";
  if (whole == 2.0) return "++";
  if (whole == 3.0) return "+++";
  return "No Rating";
}

std::optional<std::string> turbidityReportRating(int quality, bool isDefault) {
  if (isDefault) return std::nullopt;
  if (quality == 2) return "+++";
  if (quality == 1) return "-";
  return "Error";
}

bool isCellConstantAccepted(int calibStandard, float cellConstant) {
  // The standard decides the window: 0.475 passes for the 1413 standard but fails for any other,
  // whose window ends at 0.11.
  if (calibStandard == condpb::COND_CALIB_STANDARD_1413) return korvane::calculation::checkCellConstantRangeHigh(cellConstant);
  return korvane::calculation::checkCellConstantRangeLow(cellConstant);
}

int condQualityCode(bool valid) { return valid ? condpb::kTripplePlus : condpb::kError; }

}  // namespace korvane::vex
