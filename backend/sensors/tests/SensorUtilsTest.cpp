/*
 * Checks the pure helper functions for quality codes, rating texts, number formatting and
 * measuring ranges, mostly with tables of inputs and expected results. The cases concentrate on
 * edges: unknown codes, rounding ties, values between two ranges and values beyond the last one.
 * Nothing is shared between the tests, and a failing table row prints its input so that it can be
 * found.
 */
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

using namespace utils::SensorUtils;

// There is no fallback common to all mappings: pH 5 and -1 give 0, but turbidity 7 gives 4.
// Conductivity has a gap inside its range, where 1 gives 0 although 0 and 3 are mapped.
TEST(SensorUtils, QualityMappings) {
    const struct {
        int (*map)(int);
        int in, out;
    } cases[] = {{phQualityToStandardQuality, 0, 4},   {phQualityToStandardQuality, 1, 5},   {phQualityToStandardQuality, 4, 3},
                 {phQualityToStandardQuality, 5, 0},   {phQualityToStandardQuality, -1, 0},  {o2QualityToStandardQuality, 0, 4},
                 {o2QualityToStandardQuality, 2, 2},   {o2QualityToStandardQuality, 4, 0},   {condQualityToStandardQuality, 0, 4},
                 {condQualityToStandardQuality, 3, 3}, {condQualityToStandardQuality, 1, 0}, {bodQualityToStandardQuality, 3, 3},
                 {bodQualityToStandardQuality, 4, 0},  {turbQualityToStandardQuality, 0, 4}, {turbQualityToStandardQuality, 1, 5},
                 {turbQualityToStandardQuality, 2, 3}, {turbQualityToStandardQuality, 7, 4}};
    for (const auto& c : cases) EXPECT_EQ(c.map(c.in), c.out) << c.in;
}

TEST(SensorUtils, RatingTexts) {
    // The first number selects the kind of rating. With 1 the third number is a percentage limited
    // to 0 to 100, so 150 shows as "100 %". With 0 the second number is a rating code, and with 2
    // the text is empty.
    EXPECT_EQ(calibrationQualityText({1, 0, 150}), "100 %");
    EXPECT_EQ(calibrationQualityText({1, 0, -3}), "0 %");
    EXPECT_EQ(calibrationQualityText({1, 0, 87}), "87 %");
    EXPECT_EQ(calibrationQualityText({0, 5, 0}), "-");
    EXPECT_EQ(calibrationQualityText({0, 0, 0}), "No Rating");
    EXPECT_TRUE(calibrationQualityText({0, 6, 0}).isEmpty());
    EXPECT_TRUE(calibrationQualityText({2, 3, 0}).isEmpty());
    EXPECT_EQ(o2QualityText(0), "Error");
    EXPECT_EQ(o2QualityText(3), "+++");
    EXPECT_EQ(o2QualityText(9), "No Rating");
}

// Fixed notation with a full stop whatever the locale, rounded from the exact binary value.
TEST(SensorUtils, FormatFixed) {
    // Exact ties go to the even digit: 70.25 gives "70.2" and 3.5 gives "4". 70.35 is stored
    // slightly below its decimal value and so becomes "70.3". A negative value that rounds to zero
    // loses its sign, while -0.05 is stored slightly beyond the tie and gives "-0.1". Negative
    // decimals mean six digits.
    const std::tuple<int, double, const char*> cases[] = {
        {1, 70.25, "70.2"},  {1, 70.35, "70.3"},   {0, 2.5, "2"},         {0, 3.5, "4"},
        {2, 0.125, "0.12"},  {3, 0.47125, "0.471"}, {1, -0.0, "0.0"},     {1, -0.04, "0.0"},
        {1, 1e20, "100000000000000000000.0"},       {-1, 1.5, "1.500000"}, {2, std::nan(""), "nan"},
        {1, -HUGE_VAL, "-inf"},   {0, -0.4, "0"},     {1, -0.05, "-0.1"},    {2, -0.001, "0.00"},
        {1, -10.04, "-10.0"},
    };
    for (const auto& [decimals, value, expected] : cases) EXPECT_EQ(formatFixed(decimals, value), expected) << value;
    // The largest double has 309 digits before the point, plus the point and one decimal: 311
    // characters that must not be cut off.
    EXPECT_EQ(formatFixed(1, 1.7976931348623157e308).size(), 311u);
}

TEST(SensorUtils, NamesAndNumbers) {
    EXPECT_EQ(sensorTypeFromName("LYR_Oxygen"), 2);
    EXPECT_EQ(sensorTypeFromName("lyr_oxygen"), 0);
    EXPECT_EQ(sensorTypeFromName("pH "), 0);
    EXPECT_EQ(sensorTypeName(9), "Ralvix_Oxygen");
    EXPECT_EQ(sensorTypeName(5), "T_Unknown");
    EXPECT_EQ(formatFixed(2, 3.14159), "3.14");
    // Resolution 0 still gives two decimals, so the result is not simply the argument.
    EXPECT_EQ(decimalsForResolution(0), 2);
    EXPECT_EQ(decimalsForResolution(2), 2);
    EXPECT_EQ(decimalsForResolution(3), 3);
    // A slope of 0 gives the neutral point 7 instead of a division by zero. Otherwise it is 7 -
    // offset / slope: 7 - 59.16 / -59.16 = 8.
    EXPECT_EQ(calcPhZeroPoint("0", "0"), "7.000000");
    EXPECT_EQ(calcPhZeroPoint("59.16", "-59.16"), "8.000000");
    EXPECT_THROW(calcPhZeroPoint("x1", "-59.16"), std::invalid_argument);
    EXPECT_EQ(slopeToPercentOfNernst("-59.16"), "100.0");
    EXPECT_EQ(slopeToPercentOfNernst("-29.58"), "50.0");
    // 58.5 / 59.16 is 0.9888, shown as 98.9. Text that is no number gives "0.0" here, whereas
    // calcPhZeroPoint throws.
    EXPECT_EQ(slopeToPercentOfNernst("-58.5"), "98.9");
    EXPECT_EQ(slopeToPercentOfNernst("abc"), "0.0");
    EXPECT_EQ(removeColons("12:34:56"), "123456");
    // The sign is ignored and the limit itself does not count as near zero.
    EXPECT_TRUE(isNearZero(-0.0004f, 0.001f));
    EXPECT_FALSE(isNearZero(0.001f, 0.001f));
}

// Upper limits are inclusive: 1250 mV fits and 1250.01 overflows. A value too small for its unit
// can overflow too, as 1.5 mS/cm does, but a negative oxygen value does not. Infinity and NaN
// overflow.
TEST(MeasuringRangeCheck, EdgeList) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *type, *mode, *unit;
        double value;
        bool overflow;
        int resolution;
    } cases[] = {
        {"pH", "Voltage", "mV", 1250.0, false, 1},
        {"pH", "Voltage", "mV", 1250.01, true, 1},
        {"pH", "pH", "", 14.0, false, 3},
        {"pH", "pH", "pH", 7, false, 2},
        {"Conductivity", "Conductivity", "\u00b5S/cm", 20, false, 1},
        {"Conductivity", "Conductivity", "mS/cm", 1.5, true, 2},
        {"LYR_Oxygen", "Concentration", "mg/l", -5, false, 3},
        {"LYR_Oxygen", "Concentration", "mg/l", 50, false, 2},
        {"LYR_Oxygen", "Saturation", "%", -1e300, false, 1},
        {"LYR_Oxygen", "Saturation", "%", inf, true, 2},
        {"LYR_Oxygen", "Saturation", "%", std::nan(""), true, 2},
        {"Temperature", "Temperature", "\u00b0C", 25, false, 2},
        {"Turbidity", "NTU", "NTU", 4000.5, true, 1},
        // Gaps between neighbouring ranges take the range below.
        {"Conductivity", "Conductivity", "\u00b5S/cm", 19.95, false, 2},
        {"Conductivity", "Conductivity", "\u00b5S/cm", 199.95, false, 1},
        {"Conductivity", "Conductivity", "mS/cm", 19.995, false, 2},
        {"LYR_Oxygen", "Concentration", "mg/l", 0.995, false, 3},
        {"Ralvix_Oxygen", "Concentration", "mg/l", 0.995, false, 3},
        // Above a unit's last range, below the next larger unit: the last range.
        {"Conductivity", "Conductivity", "\u00b5S/cm", 1999.5, false, 0},
        {"Conductivity", "Resistivity", "\u03a9\u00b7cm", 1999.5, false, 0},
        {"Conductivity", "Resistivity", "k\u03a9\u00b7cm", 1999.5, false, 0},
        {"Conductivity", "TDS", "mg/l", 1999.5, false, 0},
        // Beyond that the value overflows.
        {"Conductivity", "Conductivity", "\u00b5S/cm", 2500, true, 2},
        {"Conductivity", "Conductivity", "mS/cm", 2000.5, true, 2},
        {"Conductivity", "TDS", "g/l", 250, true, 2},
        {"Conductivity", "Resistivity", "M\u03a9\u00b7cm", 25, true, 2},
    };
    for (const auto& c : cases) {
        const auto r = checkMeasurementValueAndResolution(QString::fromUtf8(c.type), QString::fromUtf8(c.mode),
                                                          QString::fromUtf8(c.unit), c.value);
        EXPECT_EQ(r.overflow, c.overflow) << c.mode << " " << c.unit << " " << c.value;
        EXPECT_EQ(r.resolution, c.resolution) << c.mode << " " << c.unit << " " << c.value;
    }
}

// Symbols must not be trimmed: "U" is Voltage and "U " with a trailing space is ORP. An unknown
// symbol gives an empty name, while "Temperature" and "Sat (N)" come back unchanged from their
// conversions.
TEST(MeasuringRangeCheck, ModeConversions) {
    EXPECT_EQ(modeNameFromSymbol("P"), "PartialPressure");
    EXPECT_EQ(modeNameFromSymbol("U"), "Voltage");
    EXPECT_EQ(modeNameFromSymbol("U "), "ORP");
    EXPECT_EQ(modeNameFromSymbol("X"), "");
    EXPECT_EQ(modeSymbolFromName("Conductivity"), "\u03f0");
    EXPECT_EQ(modeSymbolFromName("Temperature"), "Temperature");
    EXPECT_EQ(modeDisplayNameFromName("SHEP"), "Standard Hydrogen Electrode Potential (U\u029c)");
    EXPECT_EQ(modeNameFromDisplayName("Sat (N)"), "Sat (N)");
    EXPECT_EQ(modeNameFromDisplayName("Redox Potential (U)"), "ORP");
}
