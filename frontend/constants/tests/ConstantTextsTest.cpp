/*
 * Pins the exact characters of the interface constants, which a compiler cannot check. Most tests
 * compare a constant with a literal written out again here, so a deliberate change of a text needs
 * the same change in its test. Characters outside ASCII are given as bytes or code points, because
 * look-alikes would pass unnoticed by eye. The calibration test also compares addresses, to show
 * that sets with equal texts remain separate objects.
 */
#include "frontend/constants/ApplicationPaths.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/constants/CoreNames.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/constants/LicenceTexts.h"
#include "frontend/constants/MethodEditorNames.h"
#include "frontend/constants/SensorUnits.h"
#include "frontend/constants/SoftwareUpdateNames.h"
#include "frontend/constants/TlVar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace ui = korvane::frontend::constants;

TEST(ReportAssetPaths, InterfaceDirectoriesFollowTheDataRootAndTargetOnesAreFull)
{
    EXPECT_EQ(ui::REPORT_HEADER_DIR, "/.app/report-header");
    EXPECT_EQ(ui::LOGO_DIR, "/.app/logo");
    // The data root is put before the relative directory without a separator: "/media/data" and
    // "/.app/report-header" give the instrument's full path.
    EXPECT_EQ(ui::APP_DATA_DIR.toStdString() + ui::REPORT_HEADER_DIR, ui::TARGET_REPORT_HEADER_DIR);
    EXPECT_EQ(ui::APP_DATA_DIR.toStdString() + ui::LOGO_DIR, ui::TARGET_LOGO_DIR);
    // The file name brings its own leading slash: "/media/data/.app/logo" and "/logo.jpeg". Adding
    // a separator in calling code would double it.
    EXPECT_EQ(ui::TARGET_LOGO_DIR + ui::LOGO_FILE_NAME, "/media/data/.app/logo/logo.jpeg");
    EXPECT_EQ(ui::TARGET_REPORT_HEADER_DIR + ui::REPORT_HEADER_FILE_NAME, "/media/data/.app/report-header/header.json");
    // The installed default logo lies outside the data root and has no file extension.
    EXPECT_EQ(ui::DEFAULT_LOGO_DIR + ui::DEFAULT_LOGO_SUFFIX, "/usr/share/korvane/logo");
}

TEST(SensorUnits, UnitsAreUtf8BytesOfTheBackendsTexts)
{
    // The unit is a reference to the constant itself; the expected bytes are the row's own copy.
    struct Row {
        const std::string& unit;
        std::string bytes;
    };
    // A \x escape takes in as many hexadecimal digits as follow. Here S and * end it; a following
    // letter from A to F would be read as part of the number.
    const std::vector<Row> rows = {
        {ui::UNIT_MICRO_SIEMENS, "\xC2\xB5S"},
        {ui::UNIT_MICRO_SIEMENS_PER_CM, "\xC2\xB5S/cm"},
        {ui::UNIT_MEGAOHM_CM, "M\xCE\xA9*cm"},
        {ui::UNIT_MG_PER_L, "mg/l"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.unit, row.bytes);
    }
    // size() counts bytes, not characters. The micro sign and omega take two bytes each, so "µS"
    // has 2 + 1 = 3, "µS/cm" 2 + 4 = 6 and "MΩ*cm" 1 + 2 + 3 = 6.
    EXPECT_EQ(ui::UNIT_MICRO_SIEMENS.size(), 3u);
    EXPECT_EQ(ui::UNIT_MICRO_SIEMENS_PER_CM.size(), 6u);
    EXPECT_EQ(ui::UNIT_MEGAOHM_CM.size(), 6u);
}

TEST(MethodEditorNames, SlotChannelsAreTheFourWiredSlotsInOrder)
{
    // List equality covers length and order, so adding CHANNEL_WIRELESS or CHANNEL_NONE to the
    // slots would fail here.
    EXPECT_EQ(ui::SENSOR_SLOT_CHANNELS,
              QStringList({"CHANNEL_1_VEX", "CHANNEL_2_VEX", "CHANNEL_3_VEX", "CHANNEL_4_VEX"}));
    EXPECT_EQ(ui::CHANNEL_SENSOR_PREFIX, "CHANNEL_SENSOR:");
}

TEST(SoftwareUpdateNames, StateNamesGiveTheirNumbersAndAnyOtherZero)
{
    // The last four rows are near misses: an empty name, an extra underscore, small letters and a
    // trailing blank. Each gives 0, as the lookup neither trims nor folds case.
    const std::vector<std::pair<std::string, int>> rows = {
        {"INVALID", 0}, {"IDLE", 1}, {"UPDATE_INPROGRESS", 2}, {"UPDATE_SUCCESSFUL", 3}, {"UPDATE_FAILED", 4},
        {"", 0}, {"UPDATE_IN_PROGRESS", 0}, {"idle", 0}, {"IDLE ", 0},
    };
    for (const auto& [name, number] : rows) {
        // The name is streamed so that a failure tells which row it was.
        EXPECT_EQ(ui::updateStateNumber(name), number) << name;
    }
    // The blank is part of the prefix and separates it from a message appended directly.
    EXPECT_EQ(ui::UPDATE_MANAGER_LOG_PREFIX.back(), ' ');
    EXPECT_EQ(ui::UPDATE_CONTROLLER_LOG_PREFIX.back(), ' ');
}

TEST(LicenceTexts, NoticeHasItsNonBreakingHyphenAndHeadingsTheirBlank)
{
    // QString::size() counts UTF-16 units, so the non-breaking hyphen counts as one, though it
    // takes three bytes in UTF-8. An edit that changes the notice's length must change this
    // number.
    EXPECT_EQ(ui::LICENSE_SOURCE_NOTICE.size(), 282);
    // An ordinary "-" in the notice would look much the same but fail this check.
    EXPECT_TRUE(ui::LICENSE_SOURCE_NOTICE.contains(QString("third") + QChar(0x2011) + "party"));
    EXPECT_TRUE(ui::LICENSE_SOURCE_NOTICE.contains("libraries/ components"));
    EXPECT_EQ(ui::LICENSE_HEADING_THIRD_PARTY, "Third-Party Libraries/ Components:");
    EXPECT_EQ(ui::LICENSE_INDENT, QString(4, ' '));
    EXPECT_EQ(ui::LICENSE_ITEM_INDENT, QString(8, ' '));
}

TEST(ItemDefaults, LanguagesAreOfferedInOrderEnglishFirst)
{
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(ui::SUPPORTED_LANGUAGES, (std::vector<std::string>{"en_US", "de_DE", "fr_FR", "es_ES"}));
}

TEST(TlVar, QuantityTextsKeepTheirCharacters)
{
    struct Row {
        const QString& text;
        QString expected;
    };
    // The rows cover texts that are easily damaged: special characters, the trailing blank of "U "
    // beside the plain "U", and the temperature unit beside its symbol.
    const std::vector<Row> rows = {
        {ui::TlVar::CONDUCTANCE_UNIT, QString(QChar(0x00B5)) + "S"},
        {ui::TlVar::CONDUCTIVITY_SYMBOL, QString(QChar(0x03F0))},
        {ui::TlVar::CONDUCTIVITY_UNIT, QString(QChar(0x00B5)) + "S/cm"},
        {ui::TlVar::RESISTIVITY_SYMBOL, QString(QChar(0x03A9))},
        {ui::TlVar::RESISTIVITY_UNIT_2, QString("k") + QChar(0x03A9) + QChar(0x00B7) + "cm"},
        {ui::TlVar::SHEP_SYMBOL, QString("U") + QChar(0x029C)},
        {ui::TlVar::TEMPERATURE_UNIT, QString(QChar(0x00B0)) + "C"},
        {ui::TlVar::ORP_SYMBOL, "U "},
        {ui::TlVar::VOLTAGE_SYMBOL, "U"},
        {ui::TlVar::ORP_LABEL, "Redox Potential (U)"},
        {ui::TlVar::SATURATION_NORMALIZED_SYMBOL, "Sat (N)"},
        {ui::TlVar::TEMPERATURE_KEY, "Temperature"},
        {ui::TlVar::TEMPERATURE_SYMBOL, "C"},
        {ui::TlVar::PH_UNIT, ""},
    };
    for (const auto& row : rows) {
        // Converted to std::string because a standard stream has no operator for QString.
        EXPECT_EQ(row.text, row.expected) << row.expected.toStdString();
    }
}

// The nine state objects of one calibration kind, in declaration order.
#define KORVANE_STATE_SET(kind)                                                                                     \
    std::vector<const QString*>{&kind::STATE_IDLE, &kind::STATE_INITIALIZED, &kind::STATE_STEP_IN_PROGRESS,         \
                                &kind::STATE_STEP_FAILED, &kind::STATE_STEP_COMPLETED, &kind::STATE_SUCCEEDED,      \
                                &kind::STATE_FAILED, &kind::STATE_CANCELLED,                                        \
                                &kind::STATE_INTERNAL_COMMUNICATION_ERROR}

TEST(CalibrationStates, FourSeparateSetsOfTheNineNames)
{
    // The sets hold addresses, so the loop can check both the text and the identity of a state
    // object.
    const std::vector<std::vector<const QString*>> sets = {
        KORVANE_STATE_SET(ui::ph_calibration), KORVANE_STATE_SET(ui::o2_calibration),
        KORVANE_STATE_SET(ui::cond_calibration), KORVANE_STATE_SET(ui::turb_calibration)};
    // Must keep the order of KORVANE_STATE_SET, since both are read with the same index.
    const QStringList names = {"STATE_IDLE", "STATE_INITIALIZED", "STATE_STEP_IN_PROGRESS", "STATE_STEP_FAILED",
                               "STATE_STEP_COMPLETED", "STATE_SUCCEEDED", "STATE_FAILED", "STATE_CANCELLED",
                               "STATE_INTERNAL_COMMUNICATION_ERROR"};
    for (std::size_t set = 0; set < sets.size(); ++set) {
        for (int state = 0; state < names.size(); ++state) {
            EXPECT_EQ(*sets[set][state], names[state]);
            // Set 0 is the one compared against, so it is skipped: 4 × 9 = 36 text checks, but 3 ×
            // 9 = 27 address checks.
            if (set > 0) {
                // Compares pointers, not texts; the texts are equal by the check above.
                EXPECT_NE(sets[set][state], sets[0][state]) << names[state].toStdString();
            }
        }
    }
}

}  // namespace
