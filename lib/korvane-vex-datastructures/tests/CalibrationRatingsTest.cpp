/*
 * Pins the calibration ratings, the acceptance limits and the choice of calibration runs with
 * tables of inputs and expected results. Many inputs sit directly on a limit, because slopes and
 * cell constants arrive in single precision and rounding decides which side they fall on. Other
 * cases cover values outside the known codes, where the sensor kinds deliberately differ in their
 * fallback. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "helpers/CalibrationRatings.h"

namespace evpb = proto::korvane::ds::sensorevents;
namespace o2pb = proto::korvane::ds::o2cal;
namespace condpb = proto::korvane::ds::condcal;
using namespace korvane::vex;

// Bounds as single-precision values: 0.94f, 1.06f, 0.90f lie below their double bounds,
// 0.92f, 1.08f, 1.10f above.
TEST(SlopeRating, SinglePrecisionBoundsAsTable) {
  // Neighbouring values show where the steps lie: 0.94f rates 2 but 0.9400001f rates 3, and 1.10f
  // rates 0 but 1.0999999f rates 1. Replacing the floats by doubles would move values on the
  // limits to another rating.
  const std::vector<std::pair<float, int>> cases{
      {1.0f, 3},  {0.94f, 2}, {1.06f, 3}, {0.92f, 2}, {1.08f, 1},  {0.90f, 0}, {1.10f, 0},
      {1.05f, 3}, {0.93f, 2}, {1.07f, 2}, {0.91f, 1}, {1.09f, 1},  {0.85f, 0}, {1.15f, 0},
      {0.0f, 0},  {-1.0f, 0}, {0.9400001f, 3},        {1.0999999f, 1}};
  for (const auto& [slope, rating] : cases) {
    EXPECT_EQ(rateRelativeSlope(slope), rating) << slope;
  }
}

TEST(SlopeRating, WidenedBoundsDifferFromDoubleLiterals) {
  // The same values as doubles pass through single precision first.
  EXPECT_EQ(rateRelativeSlope(0.94), 2);
  // Narrowed to float, 0.90 becomes slightly less than the double 0.90 and so falls out of the
  // lowest accepted step.
  EXPECT_EQ(rateRelativeSlope(0.90), 0);
  EXPECT_EQ(rateRelativeSlope(static_cast<double>(0.94f)), 2);
  // Here narrowing works the other way: 1.06 ends up just below the upper limit and keeps the best
  // rating.
  EXPECT_EQ(rateRelativeSlope(1.06), 3);
}

// Every ordered comparison with NaN is false, so a rule that only looked for values outside the
// limits would let NaN through as a good slope.
TEST(SlopeRating, NotANumberIsAnError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(rateRelativeSlope(nan), 0);
  EXPECT_EQ(o2QualityFromSlope(nan), o2pb::kError);
  EXPECT_EQ(oxygenStandardQuality(nan), evpb::STD_QUALITY_INVALID);
  EXPECT_EQ(rateRelativeSlope(std::numeric_limits<float>::infinity()), 0);
}

// Both named scales must agree with the number from rateRelativeSlope: 3, 2 and 1 become three,
// two and one plus, and 0 becomes error or invalid.
TEST(SlopeRating, NamedRatingsFollowTheSameRule) {
  const std::vector<std::tuple<float, int, int>> cases{
      {1.00f, o2pb::kTripplePlus, evpb::STD_QUALITY_THREE_PLUS},
      {0.93f, o2pb::kDoublePlus, evpb::STD_QUALITY_TWO_PLUS},
      {1.09f, o2pb::kPlus, evpb::STD_QUALITY_ONE_PLUS},
      {0.94f, o2pb::kDoublePlus, evpb::STD_QUALITY_TWO_PLUS},
      {1.15f, o2pb::kError, evpb::STD_QUALITY_INVALID}};
  for (const auto& [slope, quality, standard] : cases) {
    EXPECT_EQ(o2QualityFromSlope(slope), quality) << slope;
    EXPECT_EQ(oxygenStandardQuality(slope), standard) << slope;
  }
}

TEST(StandardQualities, PerSensorKind) {
  // The pH number runs one ahead of the plus signs: 1 is empty, 2 is one plus, 4 is three plus.
  // Numbers outside 0 to 4 are unknown, whereas turbidity treats its unlisted codes as invalid.
  const std::vector<std::pair<int, int>> ph{{0, evpb::STD_QUALITY_INVALID},
                                            {1, evpb::STD_QUALITY_EMPTY},
                                            {2, evpb::STD_QUALITY_ONE_PLUS},
                                            {3, evpb::STD_QUALITY_TWO_PLUS},
                                            {4, evpb::STD_QUALITY_THREE_PLUS},
                                            {5, evpb::STD_QUALITY_UNKNOWN},
                                            {-1, evpb::STD_QUALITY_UNKNOWN}};
  for (const auto& [number, quality] : ph) EXPECT_EQ(phStandardQuality(number), quality) << number;
  const std::vector<std::pair<int, int>> turbidity{{1, evpb::STD_QUALITY_EMPTY},
                                                   {2, evpb::STD_QUALITY_THREE_PLUS},
                                                   {0, evpb::STD_QUALITY_INVALID},
                                                   {3, evpb::STD_QUALITY_INVALID}};
  for (const auto& [code, quality] : turbidity) {
    EXPECT_EQ(turbidityStandardQuality(code), quality) << code;
  }
  EXPECT_EQ(listedCalibrationStandardQuality(true), evpb::STD_QUALITY_THREE_PLUS);
  EXPECT_EQ(listedCalibrationStandardQuality(false), evpb::STD_QUALITY_UNKNOWN);
}

TEST(ReportRatings, OxygenAndTurbidityTexts) {
  // The fraction is dropped and not rounded, so 2.7 rates "++". Values outside the scale and NaN
  // give "No Rating", while turbidity answers "Error" for the unlisted code 3.
  const std::vector<std::pair<double, std::string>> oxygen{
      {0.0, "Error"}, {1.0, "+"}, {2.0, "++"}, {3.0, "+++"}, {2.7, "++"}, {4.0, "No Rating"},
      {-1.0, "No Rating"}, {std::nan(""), "No Rating"}};
  for (const auto& [quality, text] : oxygen) {
    EXPECT_EQ(oxygenReportRating(quality, false), text) << quality;
  }
  // With true as second argument there is no text at all, even for the best quality.
  EXPECT_FALSE(oxygenReportRating(3.0, true).has_value());
  EXPECT_EQ(turbidityReportRating(2, false), "+++");
  EXPECT_EQ(turbidityReportRating(1, false), "-");
  EXPECT_EQ(turbidityReportRating(0, false), "Error");
  EXPECT_EQ(turbidityReportRating(3, false), "Error");
  EXPECT_FALSE(turbidityReportRating(2, true).has_value());
}

TEST(CellConstant, AcceptanceWindowPerStandard) {
  const int k1413 = condpb::COND_CALIB_STANDARD_1413;
  const int k5 = condpb::COND_CALIB_STANDARD_5;
  // The same constant passes for one standard and fails for the other, which shows that the window
  // depends on the standard.
  EXPECT_TRUE(isCellConstantAccepted(k1413, 0.475f));
  EXPECT_FALSE(isCellConstantAccepted(k5, 0.475f));
  EXPECT_TRUE(isCellConstantAccepted(k5, 0.100f));
  EXPECT_FALSE(isCellConstantAccepted(k1413, 0.100f));
  // 0.45f widens to just below 0.45; 0.09f and 0.11f stay inside their window.
  EXPECT_FALSE(isCellConstantAccepted(k1413, 0.45f));
  // 0.50 is exact in binary, so this case proves that the upper limit itself is accepted.
  EXPECT_TRUE(isCellConstantAccepted(k1413, 0.50f));
  EXPECT_TRUE(isCellConstantAccepted(k5, 0.09f));
  EXPECT_TRUE(isCellConstantAccepted(k5, 0.11f));
  // The unknown standard accepts 0.1, a value that the 1413 window rejects.
  EXPECT_TRUE(isCellConstantAccepted(condpb::COND_CALIB_STANDARD_UNKNOWN, 0.1f));
  EXPECT_FALSE(isCellConstantAccepted(k5, -1.0f));
  EXPECT_EQ(condQualityCode(true), 1);
  EXPECT_EQ(condQualityCode(false), 0);
}

#include "helpers/CalibrationRuns.h"

TEST(CalibrationRuns, OxygenRunChoiceAndStandards) {
  proto::korvane::ds::o2cal::O2CalibrationInitRequest request;
  EXPECT_EQ(oxygenRunOf(request), OxygenRun::O2Calibration);
  request.set_lyrcheck(true);
  EXPECT_EQ(oxygenRunOf(request), OxygenRun::LyrCheck);
  // lyrcheck is still set from the step above, so this checks that the BOD flag takes precedence
  // when both are on.
  request.set_bod_calibration(true);
  EXPECT_EQ(oxygenRunOf(request), OxygenRun::BodCalibration);

  proto::korvane::ds::o2cal::O2CalibrationSetting setting;
  EXPECT_EQ(bodCalibrationStandard(setting), 100.0);
  // A flag explicitly set to false must behave like one never set: both give the standard 100.
  setting.set_zero_cal(false);
  EXPECT_EQ(bodCalibrationStandard(setting), 100.0);
  setting.set_zero_cal(true);
  EXPECT_EQ(bodCalibrationStandard(setting), 0.0);
}

TEST(CalibrationRuns, TurbidityPointsAndStandards) {
  // Points outside 1 to 3 take the nearest end: -2 and 0 give 0 like point 1, and 4 gives 1010
  // like point 3.
  const std::vector<std::pair<int, double>> standards{{0, 0}, {1, 0}, {2, 124}, {3, 1010}, {4, 1010}, {-2, 0}};
  for (const auto& [point, standard] : standards) {
    EXPECT_EQ(turbidityStandardForPoint(point), standard) << point;
  }
  EXPECT_EQ(turbidityCalibrationPoints("THREE_POINT"), 3);
  EXPECT_EQ(turbidityCalibrationPoints("TWO_POINT"), 2);
  // The match is case-sensitive, and a text that is not recognized falls back to two points.
  EXPECT_EQ(turbidityCalibrationPoints("three_point"), 2);
}

TEST(CalibrationRuns, RebuiltOxygenRecordQuality) {
  EXPECT_EQ(lyrRecordQuality(1.0, false), 3.0);
  // A double input follows the single-precision rule too: 0.94 gives 2, as in the slope tests.
  EXPECT_EQ(lyrRecordQuality(0.94, false), 2.0);
  // The flag overrides the slope: even a perfect 1.0 is recorded with quality 0.
  EXPECT_EQ(lyrRecordQuality(1.0, true), 0.0);
}
