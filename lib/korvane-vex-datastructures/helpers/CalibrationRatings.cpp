#include "helpers/CalibrationRatings.h"

#include <cmath>

namespace korvane::vex {

namespace evpb = proto::korvane::ds::sensorevents;
namespace o2pb = proto::korvane::ds::o2cal;
namespace condpb = proto::korvane::ds::condcal;

namespace {

bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

int rateRelativeSlope(float slope) {
  const double s = static_cast<double>(slope);
  if (std::isnan(s)) return 0;
  if (within(s, 0.94, 1.06)) return 3;
  if (within(s, 0.92, 1.08)) return 2;
  if (within(s, 0.90, 1.10)) return 1;
  return 0;
}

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

StandardQuality oxygenStandardQuality(float slope) {
  switch (rateRelativeSlope(slope)) {
    case 3:
      return evpb::STD_QUALITY_THREE_PLUS;
    case 2:
      return evpb::STD_QUALITY_TWO_PLUS;
    case 1:
      return evpb::STD_QUALITY_ONE_PLUS;
    default:
      return evpb::STD_QUALITY_INVALID;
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

std::optional<std::string> oxygenReportRating(double quality, bool isDefault) {
  if (isDefault) return std::nullopt;
  if (std::isnan(quality)) return "No Rating";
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
  const double k = static_cast<double>(cellConstant);
  if (calibStandard == condpb::COND_CALIB_STANDARD_1413) return within(k, 0.45, 0.50);
  return within(k, 0.09, 0.11);
}

int condQualityCode(bool valid) { return valid ? condpb::kTripplePlus : condpb::kError; }

}  // namespace korvane::vex
