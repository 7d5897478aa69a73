/*
 * Pins the fallback colours of a sensor type, first their written form and then their exact
 * values.
 */
#include "frontend/sensors/SensorTypeColorFallback.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using korvane::sensor::DEFAULT_SENSOR_TYPE_COLORS;

TEST(SensorTypeColorFallback, WhiteFillAndLightBlueLineInTheTablesColourForm)
{
    // Accepts upper-case digits only, so #80c0ff would fail here.
    const QRegularExpression colour("^#[0-9A-F]{6}$");
    EXPECT_TRUE(colour.match(DEFAULT_SENSOR_TYPE_COLORS.fill).hasMatch());
    EXPECT_TRUE(colour.match(DEFAULT_SENSOR_TYPE_COLORS.line).hasMatch());
    EXPECT_EQ(DEFAULT_SENSOR_TYPE_COLORS.fill, "#FFFFFF");
    EXPECT_EQ(DEFAULT_SENSOR_TYPE_COLORS.line, "#80C0FF");
}

}  // namespace
