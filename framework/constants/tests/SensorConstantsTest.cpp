/*
 * Pins quantity symbols, units, sensor names, calibration names and log prefixes character by
 * character. Several symbols have look-alikes in Unicode, so the tests compare code points or
 * UTF-8 bytes instead of relying on how the text appears.
 */
#include "constants/CalibrationNames.h"
#include "constants/MeasuredQuantities.h"

#include <gtest/gtest.h>

using namespace korvane::constants;

TEST(SensorConstants, QuantitiesKeepTheirExactCodePoints)
{
    EXPECT_EQ(QUANTITY_CONDUCTIVITY_SYMBOL.size(), 1);
    // U+03F0 is the kappa symbol, not the ordinary small kappa U+03BA; in UTF-8 it is CF B0, the
    // bytes expected in the label below.
    EXPECT_EQ(QUANTITY_CONDUCTIVITY_SYMBOL.at(0).unicode(), 0x03F0);
    EXPECT_EQ(QUANTITY_CONDUCTIVITY_LABEL, QString::fromUtf8("Conductivity (\xCF\xB0)"));
    // This is the Greek capital omega, not the ohm sign U+2126; likewise the unit below uses the
    // micro sign, not the Greek mu U+03BC.
    EXPECT_EQ(QUANTITY_RESISTIVITY_SYMBOL.at(0).unicode(), 0x03A9);
    EXPECT_EQ(QUANTITY_CONDUCTANCE_UNIT.at(0).unicode(), 0x00B5);
    EXPECT_EQ(QUANTITY_CONDUCTIVITY_UNIT, QString::fromUtf8("\xC2\xB5S/cm"));
    // The literal is split before cm because c is a hex digit and would be read as part of the
    // escape in front of it.
    EXPECT_EQ(QUANTITY_RESISTIVITY_UNIT, QString::fromUtf8("\xCE\xA9\xC2\xB7" "cm"));
    EXPECT_EQ(QUANTITY_RESISTIVITY_UNIT_2.toUtf8(), QByteArray("k\xCE\xA9\xC2\xB7" "cm"));
    EXPECT_EQ(QUANTITY_RESISTIVITY_UNIT_3.toUtf8(), QByteArray("M\xCE\xA9\xC2\xB7" "cm"));
    EXPECT_EQ(QUANTITY_SHE_POTENTIAL_SYMBOL.toUtf8(), QByteArray("U\xCA\x9C"));
    EXPECT_EQ(QUANTITY_SHE_POTENTIAL_LABEL.toUtf8(),
              QByteArray("Standard Hydrogen Electrode Potential (U\xCA\x9C)"));
}

TEST(SensorConstants, QuantityTexts)
{
    EXPECT_EQ(QUANTITY_VOLTAGE_SYMBOL, QStringLiteral("U"));
    // The trailing space is part of the symbol and tells it apart from the voltage symbol;
    // trimming would make the two equal.
    EXPECT_EQ(QUANTITY_REDOX_POTENTIAL_SYMBOL, QStringLiteral("U "));
    EXPECT_EQ(QUANTITY_REDOX_POTENTIAL_NAME, SENSOR_TYPE_NAME_ORP);
    // A default-constructed QString is null; this unit has to be empty but not null.
    EXPECT_TRUE(QUANTITY_PH_UNIT.isEmpty() && !QUANTITY_PH_UNIT.isNull());
    EXPECT_TRUE(QUANTITY_SALINITY_UNIT.isEmpty());
    EXPECT_EQ(QUANTITY_TDS_UNIT_2, QStringLiteral("g/l"));
    EXPECT_EQ(QUANTITY_PARTIAL_PRESSURE_LABEL, QStringLiteral("PartialPressure (P)"));
    EXPECT_EQ(QUANTITY_SATURATION_NORMALIZED_SYMBOL, QStringLiteral("Sat (N)"));
    EXPECT_EQ(QUANTITY_TURBIDITY_FNU_UNIT, QStringLiteral("FNU"));
    EXPECT_EQ(SENSOR_TYPE_NAME_LYR_OXYGEN, QStringLiteral("LYR_Oxygen"));
    EXPECT_EQ(SENSOR_TYPE_NAME_RALVIX_OXYGEN, QStringLiteral("Ralvix_Oxygen"));
}

TEST(SensorConstants, CalibrationNamesAndPrefixes)
{
    EXPECT_EQ(CALIBRATION_TYPE_NAME_LYR, "Lyr");
    EXPECT_EQ(CALIBRATION_TYPE_NAME_TURB, "Turb");
    // The final underscore belongs to the name and makes it 29 characters long instead of 28.
    EXPECT_EQ(COND_TEMPERATURE_COMP_NAME_UNKNOWN, "COND_CALIB_TEMP_COMP_UNKNOWN_");
    EXPECT_EQ(COND_TEMPERATURE_COMP_NAME_UNKNOWN.size(), 29u);
    EXPECT_EQ(COND_CALIBRATION_STANDARD_NAME_1_3, "COND_CALIB_STANDARD_1_3");
    EXPECT_EQ(PH_CALIB_STATE_MACHINE_LOG_PREFIX + "pH Calibration step failed: Invalid context.",
              "PhCalibStateMachine : pH Calibration step failed: Invalid context.");
    EXPECT_EQ(O2_CALIB_STATE_MACHINE_LOG_PREFIX, "O2CalibStateMachine : ");
    EXPECT_EQ(TURB_CALIB_STATE_MACHINE_LOG_PREFIX, "TurbCalibrationStateMachine : ");
    EXPECT_EQ(LYR_CALIBRATION_EXECUTOR_LOG_PREFIX, "LyrCalibrationExecutor: ");
}
