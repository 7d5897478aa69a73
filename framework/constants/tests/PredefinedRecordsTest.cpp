/*
 * Pins the exact text of identifiers, export names and file locations, and checks how the report
 * logo and header are looked up on disk. The first two tests compare constants with literals, so a
 * changed constant fails here until its literal is changed too. The last two build folders under a
 * temporary directory, with touch() creating the files, and repeat the lookups as the tree grows,
 * so the order of their steps matters.
 */
#include "UuidText.h"

#include "constants/ExportNames.h"
#include "constants/PredefinedRecords.h"
#include "constants/ReportAssets.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace korvane::constants;

TEST(PredefinedRecords, IdentifiersAreTheFixedTexts)
{
    const std::pair<const std::string&, const char*> ids[] = {
        {PREDEFINED_RECORD_CREATOR_ID, "92b29708-4434-4bf8-93cf-384e53858ab2"},
        {O2_CALIBRATION_SETTING_ID, "bbbbbbbb-0000-1000-b000-000000000000"},
        {O2_CALIBRATION_SETTING_VERSION_ID, "b001e79c-466c-47e3-85e9-1abe83b78b01"},
        {COND_CALIBRATION_SETTING_ID, "bbbbbbbb-0000-1000-c000-000000000000"},
        {COND_CALIBRATION_SETTING_VERSION_ID, "18ff3007-419e-4d89-b9c8-be1317d743d5"},
        {TURB_CALIBRATION_SETTING_ID, "bbbbbbbb-0000-1000-d000-000000000000"},
        {TURB_CALIBRATION_SETTING_VERSION_ID, "3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47"},
        {AUDIT_TRAIL_SETTINGS_ID, "cccccccc-0000-1000-e000-000000000000"},
        {DATA_TRANSFER_SETTING_ID, "f8c8c8c8-b1a2-4d3e-9a5f-6c7d8e9f0a1b"},
        {METHOD_OUR_SOUR_ID, "dddddddd-0000-1000-a000-000000000000"},
        {METHOD_OUR_SOUR_VERSION_ID, "300777a5-3c2f-4814-a6ab-96760d431dc6"},
        {METHOD_FREE_MEASUREMENT_ID, "dddddddd-0000-1000-b000-000000000000"},
        {METHOD_FREE_MEASUREMENT_VERSION_ID, "b3a4bfb3-4f9f-46b3-9cf8-b1d52e9e9a76"},
        {METHOD_LYR_CHECK_ID, "dddddddd-0000-1000-c000-000000000000"},
        {METHOD_LYR_CHECK_VERSION_ID, "9c7f5a13-2f84-4f9a-bb2a-3b8e5b7f4b21"},
        {METHOD_DATA_LOGGER_ID, "dddddddd-0000-1000-d000-000000000000"},
        {METHOD_DATA_LOGGER_VERSION_ID, "6a0e2c5d-91b4-4f37-a8d2-3c71e9f0b54a"},
        {DEFAULT_SENSOR_ID, "aaaaaaaa-0000-4000-a000-000000000000"},
        {DEFAULT_CALIBRATION_RESULT_ID, "aaaaaaaa-0000-4000-b000-000000000000"},
        {DEFAULT_CALIBRATION_RESULT_VERSION_ID, "aaaaaaaa-0000-4000-c000-000000000000"},
        {DEFAULT_CALIBRATION_SETTING_VERSION_ID, "481eb69d-a238-4ad2-9b29-a4663d284580"},
    };
    for (const auto& [constant, text] : ids) {
        EXPECT_EQ(constant, text);
        // The comparison above would also pass if a constant and its literal shared the same
        // typing slip, such as an upper-case digit; the form check catches that.
        EXPECT_TRUE(isLowerCaseUuidText(constant)) << constant;
    }
    EXPECT_EQ(PREDEFINED_RECORD_TIMESTAMP, "2023-12-15T12:09:37+0000");
    EXPECT_EQ(PREDEFINED_RECORD_VERSION, "1");
    EXPECT_EQ(METHOD_DATA_LOGGER_NAME, "Data Logger");
    // The extra parentheses keep the commas of the braced list from being read as macro arguments.
    EXPECT_EQ(SUPPORTED_LOCALES, (std::vector<std::string>{"en_US", "de_DE", "fr_FR", "es_ES"}));
}

TEST(PredefinedRecords, ExportNamesAndAssetLocations)
{
    EXPECT_EQ(SENSOR_SETTINGS_FIRST_VERSION, "1");
    EXPECT_EQ(EXPORT_PREFIX_TOTAL + EXPORT_PREFIX_MEASUREMENT, "Total-export_Measurement_");
    EXPECT_EQ(EXPORT_PREFIX_TOTAL + EXPORT_PREFIX_CALIBRATION, "Total-export_Calibration_");
    EXPECT_EQ(EXPORT_PREFIX_CAL_PH, "Cal_pH_");
    EXPECT_EQ(EXPORT_PREFIX_CAL_PH_HMK, "Cal_pH_HMK_");
    EXPECT_EQ(EXPORT_PREFIX_CAL_O2, "Cal_O2_");
    EXPECT_EQ(EXPORT_PREFIX_CAL_COND, "Cal_COND_");
    EXPECT_EQ(EXPORT_PREFIX_CAL_TURB, "Cal_TURB_");
    EXPECT_EQ(EXPORT_PREFIX_AUDIT_TRAIL, "AuditTrail-export_");
    // Folder and file name are joined without adding a separator, so one of the two constants has
    // to supply the slash.
    EXPECT_EQ(LOGO_DIR + LOGO_FILE_NAME, "/media/data/.app/logo/logo.jpeg");
    EXPECT_EQ(DEFAULT_LOGO_PATH + DEFAULT_LOGO_FILE_NAME, "/usr/share/korvane/logo");
    EXPECT_EQ(REPORT_HEADER_DIR + REPORT_HEADER_FILE_NAME, "/media/data/.app/report-header/header.json");
    // The home folders begin with a slash and end without one, so they can be appended directly to
    // a home path such as /home/tester.
    EXPECT_EQ(HOME_LOGO_DIR, "/.app/logo");
    EXPECT_EQ(HOME_REPORT_HEADER_DIR, "/.app/report-header");
    EXPECT_EQ(REPORT_HEADER_IMPORT_DIR, "/korvane-import/report-header");
}

namespace {

void touch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

} // namespace

// With nothing on disk the logo lookup still returns the built-in path, while the header lookup
// returns no value. Once the files exist under the root, both lookups give those files.
TEST(ReportAssets, InstrumentFallsBackToTheBuiltInLogoUnchecked)
{
    QTemporaryDir dir;
    // The root is put before the absolute instrument paths, which keeps the lookup inside the
    // temporary directory.
    const ReportAssetLocation where{true, dir.path().toStdString(), {}};
    EXPECT_EQ(reportLogoPath(where), where.root + "/usr/share/korvane/logo");
    EXPECT_FALSE(reportHeaderPath(where));

    touch(where.root + "/media/data/.app/logo/logo.jpeg");
    touch(where.root + "/media/data/.app/report-header/header.json");
    EXPECT_EQ(reportLogoPath(where), where.root + "/media/data/.app/logo/logo.jpeg");
    EXPECT_EQ(reportHeaderPath(where), where.root + "/media/data/.app/report-header/header.json");
}

// The logo lookup has three outcomes here: no folder gives no value, a folder without the file
// gives the folder itself, and a folder with logo.jpeg gives the file. A caller therefore can't
// assume that a returned path names a file.
TEST(ReportAssets, DevelopmentComputerUsesTheHomeFolders)
{
    QTemporaryDir dir;
    const std::string home = dir.path().toStdString() + "/home/tester";
    const ReportAssetLocation where{false, {}, home};
    EXPECT_FALSE(reportLogoPath(where));

    std::filesystem::create_directories(home + "/.app/logo");
    EXPECT_EQ(reportLogoPath(where), home + "/.app/logo");
    touch(home + "/.app/logo/logo.jpeg");
    EXPECT_EQ(reportLogoPath(where), home + "/.app/logo/logo.jpeg");
    touch(home + "/.app/report-header/header.json");
    EXPECT_EQ(reportHeaderPath(where), home + "/.app/report-header/header.json");
}
