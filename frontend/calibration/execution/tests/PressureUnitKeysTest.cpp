/*
 * Checks, row by row, that a unit key selects both the unit text and the conversion from millibar,
 * and that a key which does not match exactly falls back to millibar for both.
 */
#include "frontend/calibration/execution/PressureUnitKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvane::frontend::convertFromMbar;
using korvane::frontend::pressureUnitText;

TEST(PressureUnitKeys, KeysSelectTheirUnitAnyOtherMeansMillibar)
{
    struct Row {
        QString key;
        QString unit;
        double standardAtmosphere;
    };
    const std::vector<Row> rows = {
        {"MMHG", "mmHg", 759.99999999577}, {"INHG", "inHg", 29.92125527},
        {"MBAR", "mbar", 1013.25},         {"", "mbar", 1013.25},
        {"mmhg", "mbar", 1013.25},         {"InHg", "mbar", 1013.25},
        {"MMHG ", "mbar", 1013.25},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(pressureUnitText(row.key), row.unit) << row.key.toStdString();
        // The tolerance matters: 759.99999999577 lies about 4e-9 below 760, so a result of exactly
        // 760 passes too.
        EXPECT_NEAR(convertFromMbar(row.key, 1013.25), row.standardAtmosphere, 1e-8) << row.key.toStdString();
    }
    EXPECT_EQ(QString::number(convertFromMbar("MMHG", 1013.25), 'f', 1), "760.0");
    EXPECT_EQ(QString::number(convertFromMbar("INHG", 1013.25), 'f', 1), "29.9");
}

}  // namespace
