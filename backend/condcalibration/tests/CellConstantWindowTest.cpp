// The cell constants an automatic run rates valid and a manual entry may set.
#include "condcalibration/CellConstantWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using korvane::condcal::cellConstantWindow;
using korvane::condcal::isManualCellConstantAccepted;
using proto::korvane::ds::condcal::CondCalibrationInitRequest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

CondCalibrationInitRequest withRange(double min, double max,
                                     proto::korvane::ds::condcal::CondCalibrationStandard standard =
                                         proto::korvane::ds::condcal::COND_CALIB_STANDARD_5) {
    CondCalibrationInitRequest request;
    request.set_min_cell_constant(min);
    request.set_max_cell_constant(max);
    request.mutable_condcalibrationsetting()->set_calibstandard(standard);
    return request;
}

TEST(CellConstantWindow, AutomaticRatingUsesTheSensorsRangeOrTheDefault) {
    const struct {
        double min, max;
        float cellConstant;
        bool valid;
    } cases[] = {
        // The factory standard (5) with the sensor's range: a 0.475 cell is valid.
        {0.4, 0.55, 0.475f, true},
        {0.4, 0.55, 0.4f, true},     // float 0.4 widened lies just above 0.4
        {0.4, 0.55, 0.56f, false},
        {0.4, 0.55, 0.1f, false},
        {0.08, 0.12, 0.1f, true},
        // No range in the request: 0.45 to 0.50, ends included.
        {0.0, 0.0, 0.475f, true},
        {0.0, 0.0, 0.45f, false},   // float 0.45 widened lies just below 0.45
        {0.0, 0.0, 0.5f, true},
        {0.0, 0.0, 0.44f, false},
        {0.0, 0.0, 0.55f, false},
        {0.0, 0.0, -1.0f, false},   // no positive conductance
        // A range that cannot be one falls back to the default.
        {0.6, 0.4, 0.475f, true},
        {kNaN, 0.6, 0.475f, true},
        {-0.1, kInf, 0.3f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellConstantWindow(withRange(c.min, c.max)).contains(c.cellConstant), c.valid)
            << c.min << ".." << c.max << " K=" << c.cellConstant;
    }
}

TEST(CellConstantWindow, TheSettingsStandardNoLongerDecides) {
    for (const auto standard : {proto::korvane::ds::condcal::COND_CALIB_STANDARD_1413,
                                proto::korvane::ds::condcal::COND_CALIB_STANDARD_5,
                                proto::korvane::ds::condcal::COND_CALIB_STANDARD_100}) {
        EXPECT_TRUE(cellConstantWindow(withRange(0.0, 0.0, standard)).contains(0.475f)) << standard;
        EXPECT_FALSE(cellConstantWindow(withRange(0.0, 0.0, standard)).contains(0.1f)) << standard;
    }
}

TEST(CellConstantWindow, ManualValuesMustBeFinitePositiveAndInsideTheGivenRange) {
    const struct {
        double min, max, cellConstant;
        bool accepted;
    } cases[] = {
        {0.4, 0.55, 0.48, true},   {0.4, 0.55, 0.4, true},   {0.4, 0.55, 0.55, true},
        {0.4, 0.55, 0.39, false},  {0.4, 0.55, 0.56, false}, {0.4, 0.55, 0.0, false},
        {0.4, 0.55, -0.48, false}, {0.4, 0.55, kNaN, false}, {0.4, 0.55, kInf, false},
        // Without a range any finite constant above 0 is taken.
        {0.0, 0.0, 1.0, true},     {0.0, 0.0, 0.1, true},    {0.0, 0.0, 0.0, false},
        {0.0, 0.0, -kInf, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isManualCellConstantAccepted(c.cellConstant, withRange(c.min, c.max)), c.accepted)
            << c.min << ".." << c.max << " K=" << c.cellConstant;
    }
}

}  // namespace
