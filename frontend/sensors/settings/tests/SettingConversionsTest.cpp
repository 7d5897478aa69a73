// The settings screens' conversions and the cap-coefficient check, over tables of cases.
#include "frontend/sensors/settings/CapCoefficients.h"
#include "frontend/sensors/settings/SensorSettingConversions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace conv = korvane::frontend::sensors::conversions;
namespace cap = korvane::frontend::sensors::capcoefficients;

// The two directions are not inverses. Only 1, 2 and 3 places have a text of their own; 0, -1 and
// 4 fall back to "0.01", so 0 turned into text and back gives 2. The way back counts the digits
// written, so "0.10" is 2 places, and an empty or non-numeric text gives 2 as well.
TEST(SettingConversions, DecimalPlacesBothWays) {
    const std::vector<std::pair<int, QString>> toText = {
        {1, "0.1"}, {2, "0.01"}, {3, "0.001"}, {0, "0.01"}, {-1, "0.01"}, {4, "0.01"}};
    for (const auto& [places, text] : toText) EXPECT_EQ(conv::decimalPointToFloatString(places), text) << places;
    const std::vector<std::pair<QString, int>> toPlaces = {
        {"0.1", 1}, {"0.01", 2}, {"0.001", 3}, {"0.10", 2}, {"", 2}, {"abc", 2}};
    for (const auto& [text, places] : toPlaces)
        EXPECT_EQ(conv::floatStringToDecimalPoint(text), places) << text.toStdString();
}

// The percentage is the slope divided by -59.16, times 100, with one decimal: -57 gives 96.349,
// shown as "96.3". The sign is kept, so a positive slope gives a negative percentage. Leading
// blanks and a trailing unit are skipped, and a text without a number counts as 0.
TEST(SettingConversions, SlopeAndZeroPoint) {
    const std::vector<std::pair<QString, QString>> slopes = {
        {"-59.16", "100.0"}, {"-56.2", "95.0"}, {"-57", "96.3"}, {"59.16", "-100.0"},
        {"0", "0.0"},        {"abc", "0.0"},    {"-56.2mV", "95.0"}, {"  -59.16", "100.0"}};
    for (const auto& [slope, percent] : slopes)
        EXPECT_EQ(conv::slopeToPercent(slope), percent) << slope.toStdString();

    struct ZeroPoint {
        QString zero, slope, ph;
    };
    // The pH is 7 minus zero point over slope, with six decimals: 10 / -59 is -0.169492, which
    // gives 7.169492. A slope of 0 yields the neutral 7 instead of a division, while a text that
    // is no number, in either field, yields an empty result.
    const std::vector<ZeroPoint> zeroPoints = {{"0", "-59.16", "7.000000"}, {"10", "-59", "7.169492"},
                                               {"-30", "-58", "6.482759"},  {"123", "0", "7.000000"},
                                               {"abc", "-59", ""},          {"10", "", ""}};
    for (const auto& row : zeroPoints)
        EXPECT_EQ(conv::zeroPointToPh(row.zero, row.slope), row.ph) << row.zero.toStdString() << " " << row.slope.toStdString();
}

TEST(SettingConversions, ModeTextsOverTheMeasuringRangeTable) {
    struct Row {
        // The conversions share one signature, so a single loop can run them all from the table.
        QString (*convert)(const QString&);
        QString in, out;
    };
    // The name, short-form and selection-text lookups match exactly and answer an unknown text
    // with an empty one: "voltage" and "Voltage(U)" both miss. The label and symbol conversions
    // hand an unknown text back unchanged instead.
    const std::vector<Row> rows = {
        {conv::modeNameOfShortForm, "U", "Voltage"},
        {conv::modeNameOfShortForm, "Conc", "Concentration"},
        {conv::modeNameOfShortForm, "\u03F0", "Conductivity"},
        {conv::modeNameOfShortForm, "X", ""},
        {conv::shortFormOfModeName, "Voltage", "U"},
        {conv::shortFormOfModeName, "PartialPressure", "P"},
        {conv::shortFormOfModeName, "Resistivity", "\u03A9"},
        {conv::shortFormOfModeName, "voltage", ""},
        {conv::selectionTextOfModeName, "Voltage", "Voltage (U)"},
        {conv::selectionTextOfModeName, "Conductance", "Conductance (G)"},
        {conv::selectionTextOfModeName, "Nothing", ""},
        {conv::modeNameOfSelectionText, "Concentration", "Concentration"},
        {conv::modeNameOfSelectionText, "Redox Potential (U)", "ORP"},
        {conv::modeNameOfSelectionText, "Voltage(U)", ""},
        // Without a catalogue a translation is its key.
        {conv::translatedModeLabel, "SaturationNormalized", "T_Mode_SaturationNormalized"},
        {conv::translatedModeLabel, "PartialPressure (P)", "T_Mode_PartialPressure"},
        {conv::translatedModeLabel, "Saturation (N)", "Saturation (N)"},
        {conv::translatedModeLabel, "TDS", "TDS"},
        {conv::translatedModeLabel, "Conductivity (\u03F0)", "T_Mode_Conductivity"},
        {conv::translatedModeLabel, "Resistivity (\u03A9)", "T_Mode_Resistivity"},
        {conv::translatedModeLabel, "Standard Hydrogen Electrode Potential (U\u029C)", "T_Mode_SHEPotential"},
        {conv::translatedModeLabel, "Conductivity", "Conductivity"},
        // A shown oxygen symbol reads back as the symbol it stands for.
        {conv::translatedModeSymbol, "Conc", "T_Mode_Symbol_Concentration"},
        {conv::translatedModeSymbol, "pH", "pH"},
        {conv::modeSymbolOfShownText, "T_Mode_Symbol_SaturationNormalized", "Sat (N)"},
        {conv::modeSymbolOfShownText, "Conc", "Conc"},
        {conv::modeSymbolOfShownText, "U", "U"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.convert(row.in).toStdString(), row.out.toStdString()) << row.in.toStdString();

    // An unknown mode keeps its place in the list as it is, so the result has one text per input
    // mode. Voltage is written without a blank here, unlike the "Voltage (U)" of
    // selectionTextOfModeName.
    EXPECT_EQ(conv::sensorModesToSelectionTexts({"Voltage", "X", "ORP", "SHEP"}),
              (QStringList{"Voltage(U)", "X", "Redox Potential (U)", "Standard Hydrogen Electrode Potential (U\u029C)"}));
}

TEST(CapCoefficients, FieldsNormaliseToTheirWidth) {
    // Blanks and a 0x or 0X prefix go first, then the digits are upper-cased and padded with zeros
    // on the left. Too long an input loses its leading digits: "123456789" at width 8 becomes
    // "23456789".
    const std::vector<std::pair<QString, QString>> fields = {
        {"0xa", "0000000A"}, {"a", "0000000A"}, {"0000000A", "0000000A"}, {"  0Xa ", "0000000A"},
        {"123456789", "23456789"}, {"", "00000000"}};
    for (const auto& [typed, digits] : fields) EXPECT_EQ(cap::normalised(typed, 8), digits) << typed.toStdString();
    EXPECT_EQ(cap::normalised(" 0xf6", 2), "F6");
}

TEST(CapCoefficients, ChecksumTable) {
    struct Row {
        QStringList fields;
        bool valid;
    };
    const QString zero = "00000000";
    // A row is valid when the bytes of all six fields add up to 0 modulo 256. For "01020304" the
    // sum is 0x0A, so the checksum must be 0xF6. The row with prefixes and blanks shows that
    // fields are normalised before they are added.
    const std::vector<Row> rows = {
        {{zero, zero, zero, zero, zero, "00"}, true},
        {{"00000001", zero, zero, zero, zero, "FF"}, true},
        {{"00000001", zero, zero, zero, zero, "00"}, false},
        {{"01020304", zero, zero, zero, zero, "F6"}, true},
        {{"0x01020304", "0", " 0 ", zero, zero, "0xf6"}, true},
        {{"01020304", zero, zero, zero, zero, "F7"}, false},
        {{"zz", zero, zero, zero, zero, "00"}, true},  // no hexadecimal digit counts as 0
    };
    for (const Row& row : rows) EXPECT_EQ(cap::checksumMatches(row.fields), row.valid) << row.fields.join(',').toStdString();
}

TEST(CapCoefficients, StoredFormAndSplit) {
    const QStringList typed = {"0x1", " a ", "00000003", "4", "5", "0xf1"};
    // The five fields of eight digits and the checksum of two are joined without separators,
    // giving 42 characters. The checksum is only formatted here, not compared with the other
    // fields.
    const QString stored = cap::storedForm(typed);
    EXPECT_EQ(stored, "000000010000000A000000030000000400000005F1");
    EXPECT_EQ(stored.size(), cap::STORED_LENGTH);
    EXPECT_EQ(cap::split(stored), (QStringList{"00000001", "0000000A", "00000003", "00000004", "00000005", "F1"}));
    // One character too few or too many gives an empty list, never a partly filled one.
    EXPECT_TRUE(cap::split(stored.left(41)).isEmpty());
    EXPECT_TRUE(cap::split(stored + "0").isEmpty());
}

}  // namespace
