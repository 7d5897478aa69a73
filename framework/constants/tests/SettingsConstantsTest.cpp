/*
 * Pins setting record names and database values, formats a fixed time with both time formats, and
 * checks the form of the export hash suffix.
 */
#include "constants/DatabaseConstants.h"
#include "constants/ExportHash.h"
#include "constants/ProductSettingsNames.h"
#include "constants/SettingsNames.h"
#include "constants/TimeFormats.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

using namespace korvane::constants;

TEST(SettingsConstants, RecordNamesAreTheStoredTexts)
{
    const std::pair<const std::string&, const char*> names[] = {
        {DATE_TIME_SETTINGS, "DateTimeSettings"},
        {USER_MANAGEMENT_SETTINGS, "UserManagementSettings"},
        {KEYBOARD_LAYOUT_SETTINGS, "KeyboardLayoutSettings"},
        {NETWORK_SETTINGS, "NetworkSettings"},
        {AUDIT_TRAIL_SETTINGS, "AuditTrailSettings"},
        {SYSTEM_EXPORT_SETTINGS, "SystemExportSettings"},
        {DISPLAY_SCREEN_SETTINGS, "DisplayScreenSettings"},
        {CSV_EXPORT_SETTINGS, "CsvExportSettings"},
        {LANGUAGE_SETTINGS, "LanguageSettings"},
        {MISC_SETTINGS, "MiscSettings"},
        {ACTIVE_METHOD_SETTINGS, "ActiveMethodSettings"},
    };
    for (const auto& [constant, text] : names) {
        EXPECT_EQ(constant, text);
    }
}

TEST(SettingsConstants, DatabaseValues)
{
    EXPECT_EQ(DB_SCHEMA_VERSION_KEY, QStringLiteral("DbSchemaVersion"));
    EXPECT_EQ(DB_SCHEMA_VERSION_ID, QStringLiteral("dbb9e341-64b5-4691-a9bc-60107e8e7795"));
    EXPECT_EQ(DB_NAME, "db_base_unit");
    EXPECT_EQ(DB_HOST, "localhost");
    EXPECT_EQ(DB_USER, "dbuser");
    EXPECT_TRUE(DB_HARDWARE_USER.empty());
    EXPECT_TRUE(DB_HARDWARE_PASSWORD.empty());
    EXPECT_EQ(DB_DEVELOPMENT_PASSWORD, "kiwo847");
}

TEST(SettingsConstants, TimeFormatsFormatALocalTimeWithItsOffset)
{
    // The fields are filled by hand, so the machine's time zone plays no part. Years count from
    // 1900 and months from 0, so 124 and 6 mean July 2024; tm_gmtoff is in seconds east of UTC, so
    // 7200 prints as +0200.
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 6;
    moment.tm_mday = 1;
    moment.tm_hour = 14;
    moment.tm_min = 5;
    moment.tm_sec = 9;
    moment.tm_gmtoff = 2 * 3600;
    char text[64];
    // strftime returns 0 if the text doesn't fit, and the buffer contents are then undefined, so
    // the test stops before reading them.
    ASSERT_GT(std::strftime(text, sizeof text, TIMESTAMP_FORMAT.c_str(), &moment), 0u);
    EXPECT_STREQ(text, "2024-07-01T14:05:09+0200");
    // The file format leaves out the offset and the colons.
    ASSERT_GT(std::strftime(text, sizeof text, FILE_TIMESTAMP_FORMAT.c_str(), &moment), 0u);
    EXPECT_STREQ(text, "20240701_140509");
}

TEST(SettingsConstants, ExportHashSuffixIsSixteenBytesInLowerCaseHex)
{
    // Sixteen bytes give 32 hex digits. Only the form is checked, not the value.
    EXPECT_TRUE(std::regex_match(EXPORT_HASH_SUFFIX, std::regex("^[0-9a-f]{32}$")));
}
