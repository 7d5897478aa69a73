// Stored JSON objects of the settings records and the rows created with the database.
#include "datastructures/NetworkSettingsCheck.h"
#include "datastructures/SettingsRecords.h"

#include <gtest/gtest.h>

#include <map>

using namespace korvane::datastructures;
namespace app = proto::korvane::ds::appsettings;
namespace common = proto::korvane::ds::common;

// Indexing the rows by name means the order in which factorySettingsRows returns them is not
// checked. The values are compared as whole texts, though, so key order, missing spaces and number
// forms such as 25.0 are pinned.
TEST(SettingsRecords, FactoryRowsHoldTheStoredObjects) {
    std::map<std::string, FactorySettingsRow> rows;
    for (const auto& row : factorySettingsRows()) {
        // emplace refuses a name that is already in the map, so a duplicate row shows up here
        // instead of silently replacing the first.
        EXPECT_TRUE(rows.emplace(row.settingsName, row).second) << row.settingsName;
        EXPECT_EQ(row.header.name(), row.settingsName);
        EXPECT_EQ(row.header.itemuuid(), row.recordId);
        EXPECT_EQ(row.header.version(), "1");
        EXPECT_EQ(row.header.createdbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
        EXPECT_EQ(row.header.editedatts(), "2023-12-15T12:09:37+0000");
    }
    struct Expected {
        const char* name;
        const char* id;
        const char* value;
    };
    // Each entry gives the settings name, the record id and the exact stored text. The
    // enumerations of SystemExportSettings are stored as numbers, those of DisplayScreenSettings
    // as names.
    const Expected expected[] = {
        {"DateTimeSettings", "cccccccc-0000-1000-a000-000000000000",
         R"({"daylightSavingTime":false,"ntpEnabled":true,"ntpServerAddress":"pool.ntp.org","dateFormat":"3","timeFormat":"24","timeZone":"Europe/Berlin"})"},
        {"UserManagementSettings", "cccccccc-0000-1000-b000-000000000000", R"({"userManagementEnabled":false})"},
        {"KeyboardLayoutSettings", "cccccccc-0000-1000-d000-000000000000", R"({"keyboardLayout":"en"})"},
        {"NetworkSettings", "91f19d21-e08d-4f17-a7af-303fa77ff16c", R"({"dhcp_status":true})"},
        {"AuditTrailSettings", "cccccccc-0000-1000-e000-000000000000", R"({"auditTrailActive":false})"},
        {"SystemExportSettings", "f8c8c8c8-b1a2-4d3e-9a5f-6c7d8e9f0a1b",
         R"({"dataExportType":0,"dataLocation":"","scheduleType":4})"},
        {"DisplayScreenSettings", "cccccccc-0000-1000-cc00-000000000000",
         R"({"dimScreenTime":"TWO_MIN","turnOffScreenTime":"TWENTY_MIN"})"},
        {"CsvExportSettings", "cccccccc-0000-1000-aa00-000000000000", R"({"separator":"TABULATOR","decimalPoint":"DOT"})"},
        {"LanguageSettings", "cccccccc-0000-1000-bb00-000000000000", R"({"active_language":"en_US_develop"})"},
        {"MiscSettings", "cccccccc-0000-1000-c000-000000000000",
         R"({"measurementUnit":"CELCIUS","manualTemperature":25.0,"externalCalibration":"ACCEPTED","barometricPressureUnit":"MBAR"})"},
        {"ActiveMethodSettings", "cccccccc-0000-1000-f000-000000000000",
         R"({"activeMethod":"Free_Measurement","activeMethodUuid":""})"},
    };
    // Equal sizes, together with the lookup of each expected name below, prove that no row exists
    // beyond the eleven listed. Adding a factory row therefore needs an entry in the table too.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (const auto& e : expected) {
        // This has to stop the test: operator[] below would insert an empty row for a missing name
        // and report misleading differences.
        ASSERT_TRUE(rows.count(e.name)) << e.name;
        EXPECT_EQ(rows[e.name].recordId, e.id) << e.name;
        EXPECT_EQ(rows[e.name].settingsValue, e.value) << e.name;
        // Among the factory rows just the date and time record is marked predefined.
        EXPECT_EQ(rows[e.name].predefined, std::string(e.name) == "DateTimeSettings") << e.name;
    }
}

// The header is not part of the stored text. It is put into the target before reading, which shows
// that settingsFromJson fills the caller's message without clearing what the text does not cover.
TEST(SettingsRecords, StoredObjectsReadBackWithTheCallersHeader) {
    // Starting from the factory record and changing two nested fields shows that edits inside
    // export_setting reach the text as well as the untouched datatype.
    app::DataTransferSetting written = factoryDataTransferSetting();
    written.mutable_export_setting()->set_datalocation("Lab share");
    written.mutable_export_setting()->set_datascheduletype(common::kWeekly);

    app::DataTransferSetting read;
    read.mutable_header()->set_itemuuid("from the record columns");
    ASSERT_TRUE(settingsFromJson(settingsToJson(written), &read));
    EXPECT_EQ(read.header().itemuuid(), "from the record columns");
    EXPECT_EQ(read.datatype(), common::kSystem);
    EXPECT_EQ(read.export_setting().datalocation(), "Lab share");
    EXPECT_EQ(read.export_setting().datascheduletype(), common::kWeekly);

    app::DateTimeSettings dateTime;
    // Set to true beforehand because false is the default: a read that reset the field would
    // otherwise go unnoticed.
    dateTime.set_predefined(true);
    ASSERT_TRUE(settingsFromJson(settingsToJson(factoryDateTimeSettings()), &dateTime));
    EXPECT_TRUE(dateTime.ntpenabled());
    EXPECT_EQ(dateTime.timezone(), "Europe/Berlin");
    EXPECT_TRUE(dateTime.predefined());  // a column of the record, not part of the text
}

// Three outcomes are kept apart: a missing key gives the default, a text that is no JSON object
// fails, and a key of the wrong type either reads as false (booleans) or fails the whole read
// (scheduleType).
TEST(SettingsRecords, MissingKeysReadAsDefaultsAndWrongTypesFailOrReadAsFalse) {
    app::DateTimeSettings dateTime;
    ASSERT_TRUE(settingsFromJson(R"({"timeZone":"UTC"})", &dateTime));
    EXPECT_FALSE(dateTime.ntpenabled());
    EXPECT_FALSE(dateTime.daylightsavingtime());
    EXPECT_EQ(dateTime.timezone(), "UTC");

    app::UserManagementSettings userManagement;
    // True differs from the default, so a failed read that had cleared or partly filled the
    // message would be caught in the loop.
    userManagement.set_enabled(true);
    // The first text is valid JSON but an array, the second is empty and the third is cut off. All
    // three are refused before the message is changed.
    for (const char* bad : {"[true]", "", "{broken"}) {
        EXPECT_FALSE(settingsFromJson(bad, &userManagement)) << bad;
        EXPECT_TRUE(userManagement.enabled()) << bad;  // untouched on failure
    }
    // A boolean key of another type reads as false, and the other keys still count.
    for (const char* other : {R"({"userManagementEnabled":1})", R"({"userManagementEnabled":"true"})",
                              R"({"userManagementEnabled":"yes"})", R"({"userManagementEnabled":{}})"}) {
        // Set again in each round, because the round before left the field false and the check
        // would then pass without any read.
        userManagement.set_enabled(true);
        ASSERT_TRUE(settingsFromJson(other, &userManagement)) << other;
        EXPECT_FALSE(userManagement.enabled()) << other;
    }
    // The array under ntpEnabled does not end the read: the two keys after it are still applied.
    ASSERT_TRUE(settingsFromJson(R"({"ntpEnabled":[true],"daylightSavingTime":true,"timeZone":"UTC"})", &dateTime));
    EXPECT_FALSE(dateTime.ntpenabled());
    EXPECT_TRUE(dateTime.daylightsavingtime());
    EXPECT_EQ(dateTime.timezone(), "UTC");
    app::DataTransferSetting transfer;
    // The schedule is stored as a number, so the enumeration's name as a string is refused. Unlike
    // a boolean of the wrong type, it is not replaced by a default.
    EXPECT_FALSE(settingsFromJson(R"({"scheduleType":"kDaily"})", &transfer));
}

TEST(SettingsRecords, TextsAreEscapedAsJsonAsksAndNoFurther) {
    app::LanguageSettings language;
    // The letters g and h also end the hex escapes before them. A character such as a or 1 in
    // their place would be read as a further hex digit.
    language.set_active_language("a\"b\\c\td\ne/f\x01g\x1fh\xc3\xa4");
    const std::string stored = settingsToJson(language);
    EXPECT_EQ(stored, R"({"active_language":"a\"b\\c\td\ne/f\u0001g\u001Fh)" "\xc3\xa4" R"("})");
    app::LanguageSettings read;
    ASSERT_TRUE(settingsFromJson(stored, &read));
    EXPECT_EQ(read.active_language(), language.active_language());
    // The explicit length keeps the zero byte in the string. Writing then stops at that byte, so
    // "DE" is dropped, and reading the escaped form below cuts at the same place.
    language.set_active_language(std::string("de\0DE", 5));
    EXPECT_EQ(settingsToJson(language), R"({"active_language":"de"})");
    ASSERT_TRUE(settingsFromJson(R"({"active_language":"de\u0000DE"})", &read));
    EXPECT_EQ(read.active_language(), "de");

    // One value only, the first of a repeated key, names exactly as stored.
    app::UserManagementSettings userManagement;
    // The object is complete in both texts, but something follows it, and that alone makes the
    // read fail.
    for (const char* text : {R"({"userManagementEnabled":true} x)", R"({"userManagementEnabled":true}})"})
        EXPECT_FALSE(settingsFromJson(text, &userManagement)) << text;
    ASSERT_TRUE(settingsFromJson(R"({"userManagementEnabled":true,"userManagementEnabled":false})", &userManagement));
    EXPECT_TRUE(userManagement.enabled());
    // A key in another case counts as missing, not as an error. The field was true from the read
    // before, so the false below also shows that a missing key overwrites an old value.
    ASSERT_TRUE(settingsFromJson(R"({"UserManagementEnabled":true})", &userManagement));
    EXPECT_FALSE(userManagement.enabled());
}

// Here keys are the proto field names, and dhcp_status is written even when false, while the unset
// gateway and dns are left out.
TEST(SettingsRecords, NetworkSettingsUseTheStrictProtobufForm) {
    app::NetworkSettings settings = factoryNetworkSettings();
    settings.set_dhcp_status(false);
    settings.set_ip_address("192.168.1.10");
    settings.set_subnetmask("255.255.255.0");
    EXPECT_EQ(settingsToJson(settings), R"({"dhcp_status":false,"ip_address":"192.168.1.10","subnetmask":"255.255.255.0"})");

    app::NetworkSettings read;
    // The result for network settings must be dereferenced, unlike the plain string that the
    // language settings give.
    ASSERT_TRUE(settingsFromJson(*settingsToJson(settings), &read));
    EXPECT_FALSE(read.has_header());
    EXPECT_TRUE(read.has_ip_address());
    EXPECT_FALSE(read.has_gateway());
    // An unknown key fails the read here, whereas the user management record above accepts one and
    // ignores it.
    EXPECT_FALSE(settingsFromJson(R"({"dhcp_status":true,"hostname":"x"})", &read));
}

TEST(NetworkSettingsCheck, AddressesMustBeWholeIpv4TextsAndStaticNeedsAnAddress) {
    // The optionals keep an address that was not sent apart from one sent as an empty text, which
    // leads to different errors.
    struct Case {
        bool dhcp;
        std::optional<std::string> ip, mask, gateway, dns;
        std::optional<std::string> error;
    };
    const std::string invalid = "Invalid network settings format (ipv4).";
    const std::string required = "IP address is required when DHCP is disabled.";
    const Case cases[] = {
        {true, {}, {}, {}, {}, {}},
        {false, "192.168.1.10", "255.255.255.0", {}, {}, {}},
        {false, "192.168.1.10", "255.255.255.0", "192.168.1.1", "8.8.8.8", {}},
        {true, "10.0.0.2", {}, {}, {}, {}},  // kept as sent; the system then uses DHCP
        {false, {}, {}, {}, {}, required},
        {false, {}, "255.255.255.0", {}, {}, required},
        {false, "", {}, {}, {}, invalid},
        {false, "192.168.1.10", "255.255.255.0", "abc", {}, invalid},
        {false, "x192.168.1.10", {}, {}, {}, invalid},
        {false, "192.168.1.10 ", {}, {}, {}, invalid},
        {false, "192.168.1.10; reboot", {}, {}, {}, invalid},
        {false, "1234.1.1.1", {}, {}, {}, invalid},
        {false, "999.999.999.999", {}, {}, {}, invalid},
        {true, {}, {}, {}, "8.8.8", invalid},
    };
    for (const auto& c : cases) {
        app::NetworkSettings s;
        s.set_dhcp_status(c.dhcp);
        // Setters run just for values that are present, because setting even an empty text would
        // mark the field as sent.
        if (c.ip) s.set_ip_address(*c.ip);
        if (c.mask) s.set_subnetmask(*c.mask);
        if (c.gateway) s.set_gateway(*c.gateway);
        if (c.dns) s.set_dns(*c.dns);
        // An empty optional stands for accepted settings. The printed message identifies the
        // failing case, as the table has no names.
        EXPECT_EQ(networkSettingsRequestError(s), c.error) << s.ShortDebugString();
    }
}
