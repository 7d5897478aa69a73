/*
 * Runs withinStandardTolerance over a table of readings around the standards 0, 124 and 1010 and
 * compares each verdict with the expected one.
 */
#include "turbcalibration/TurbCalibrationStateMachine.h"

#include <gtest/gtest.h>

namespace korvane::turbcal {
namespace {

// For 124 the band is 12.4 wide each way, so 111.61 passes and 111.59 fails; only the zero
// standard tests its exact edges.
TEST(TurbTolerance, AReadingMustLieStrictlyWithinTenPercentOfItsStandardOrTenNtuAroundZero) {
    const struct {
        double standard, reading;
        bool accepted;
    } cases[] = {
        {0.0, 0.0, true},       {0.0, 9.99, true},      {0.0, 10.0, false},     {0.0, -9.99, true},
        {0.0, -10.0, false},    {124.0, 111.61, true},  {124.0, 111.59, false}, {124.0, 136.39, true},
        {124.0, 136.41, false}, {1010.0, 909.1, true},  {1010.0, 908.9, false}, {1010.0, 1110.9, true},
        {1010.0, 1111.1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withinStandardTolerance(c.reading, c.standard), c.accepted) << c.reading << " against " << c.standard;
    }
}

}  // namespace
}  // namespace korvane::turbcal
