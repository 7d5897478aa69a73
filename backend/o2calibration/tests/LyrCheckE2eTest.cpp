/*
 * Runs a calibration with the lyrcheck flag on a sensor whose reading is set to a known multiple
 * of air-saturated water. The result must carry that multiple as its slope, with the matching
 * rating, while the sensor's settings and the stored results stay untouched.
 */
#include "O2CalibrationFixture.h"

#include <gtest/gtest.h>

namespace korvane::o2cal::test {
namespace {

// A sensor reading air-saturated water by this factor, and the rating of its check.
struct CheckCase {
    const char* name;
    double readingFactor;
    // 0 also means that the result's details are marked not valid.
    int rating;
};

class LyrCheck : public O2CalibrationService, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LyrCheck, RatesTheSlopeItsReadingCallsForAndChangesNothing) {
    startBackend(0.0);
    // With a slope adjustment of 1.0, a reading of 1.25 times saturation calls for the slope 1.25.
    ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturatedPartialPressure() * GetParam().readingFactor) +
                      ",temperature=25"),
              "ok\n");
    setRuntimeSettings(1.0, 30.0);
    auto request = initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT);
    request.set_lyrcheck(true);
    ASSERT_TRUE(initialize(request).successfull());
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    // A check gets here from the start alone, with no continue, generate or transfer command.
    ASSERT_TRUE(reaches(cal::kSucceeded, 30s)) << describe();

    const auto reply = currentResult();
    ASSERT_TRUE(reply.status().successfull());
    cal::CalibrationResult result;
    ASSERT_TRUE(reply.data().UnpackTo(&result));
    const auto info = lyrResultOf(result);
    EXPECT_EQ(info.quality(), GetParam().rating);
    EXPECT_DOUBLE_EQ(info.lyr_calibration_details().quality(), GetParam().rating);
    EXPECT_EQ(info.lyr_calibration_details().is_valid(), GetParam().rating != 0);
    EXPECT_NEAR(info.lyr_calibration_details().slope(), GetParam().readingFactor, 1e-3);
    EXPECT_GT(info.lyr_calibration_details().measurements(0).parameters(0).parameter_modes(0).value(), 0.0);

    // Sent before the settings are read back, so that a transfer that took effect would show
    // below.
    EXPECT_FALSE(command(&Stub::TransferO2CalibrationResult));
    const auto after = runtimeSettings();
    EXPECT_DOUBLE_EQ(after.slopeAdjust, 1.0);
    EXPECT_DOUBLE_EQ(after.t90, 30.0);
    EXPECT_TRUE(storedResults().empty());
}

// The names become part of the test names, so GoogleTest needs them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Readings, LyrCheck,
                         ::testing::Values(CheckCase{"QuarterHigh", 1.25, 0}, CheckCase{"Right", 1.0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::o2cal::test
