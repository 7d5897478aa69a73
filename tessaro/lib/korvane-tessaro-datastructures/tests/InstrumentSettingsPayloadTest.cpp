/*
 * Pins the JSON payloads of the miscellaneous and active method settings, in both directions, and
 * the flags derived from them. The payload carries only the settings themselves; the version
 * header travels beside it and is copied into the result even when reading fails. Several expected
 * texts have unusual spellings that are part of the stored format and are compared exactly.
 */
#include "helpers/InstrumentSettingsPayload.h"

#include <gtest/gtest.h>

using namespace korvane::tessaro;

TEST(InstrumentSettingsPayload, DefaultRecordsAreTheGoldenPayloads)
{
    const GenericSetting misc = defaultMiscSettingsRecord();
    EXPECT_EQ(misc.name(), "MiscSettings");
    // The temperature keeps its decimal, 25.0 rather than 25, so this text differs from what
    // protobuf's own JSON printer would give.
    EXPECT_EQ(misc.json_payload(),
              "{\"measurementUnit\":\"CELCIUS\",\"manualTemperature\":25.0,\"externalCalibration\":\"ACCEPTED\","
              "\"barometricPressureUnit\":\"MBAR\"}");
    EXPECT_EQ(misc.header().itemuuid(), "cccccccc-0000-1000-c000-000000000000");
    EXPECT_EQ(misc.header().version(), "1");
    EXPECT_EQ(misc.header().createdbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
    EXPECT_EQ(misc.header().editedatts(), "2023-12-15T12:09:37+0000");
    // The default record has no version identifier, and its name sits on the record, not in the
    // header.
    EXPECT_FALSE(misc.header().has_itemversionuuid());
    EXPECT_TRUE(misc.header().name().empty());

    const GenericSetting active = defaultActiveMethodSettingsRecord();
    EXPECT_EQ(active.name(), "ActiveMethodSettings");
    // The default names its method by text alone and leaves the identifier empty.
    EXPECT_EQ(active.json_payload(), "{\"activeMethod\":\"Free_Measurement\",\"activeMethodUuid\":\"\"}");
    EXPECT_EQ(active.header().itemuuid(), "cccccccc-0000-1000-f000-000000000000");
}

TEST(InstrumentSettingsPayload, ReadingCopiesTheStoredHeader)
{
    // Values unlike those of the default record, so the assertions show that the header comes from
    // the argument.
    VersionHeader header;
    header.set_itemuuid("item");
    header.set_version("4");
    MiscSettings settings;
    ASSERT_TRUE(miscSettingsFromJson(defaultMiscSettingsRecord().json_payload(), header, settings));
    EXPECT_EQ(settings.measurement_unit(), "CELCIUS");
    EXPECT_EQ(settings.manual_temperature(), 25.0);
    EXPECT_EQ(settings.external_calibration(), "ACCEPTED");
    EXPECT_EQ(settings.barometric_pressure_unit(), "MBAR");
    EXPECT_EQ(settings.header().version(), "4");

    ActiveMethodSettings active;
    ASSERT_TRUE(activeMethodSettingsFromJson("{\"activeMethod\":\"GENERIC\",\"activeMethodUuid\":\"u\"}",
                                                    header, active));
    EXPECT_EQ(active.active_method(), "GENERIC");
    EXPECT_EQ(active.active_method_uuid(), "u");
    EXPECT_EQ(active.header().itemuuid(), "item");
}

TEST(InstrumentSettingsPayload, ManualTemperatureTakesAnyNumber)
{
    // Integer, decimal, exponent and negative spellings all read as numbers, and null reads as
    // 0.0. Each payload has a single key, so the absent ones do not make reading fail.
    const std::pair<const char*, double> cases[] = {
        {"{\"manualTemperature\":25}", 25.0},
        {"{\"manualTemperature\":25.0}", 25.0},
        {"{\"manualTemperature\":2.5e1}", 25.0},
        {"{\"manualTemperature\":-3}", -3.0},
        {"{\"manualTemperature\":null}", 0.0},
    };
    for (const auto& [payload, expected] : cases) {
        MiscSettings settings;
        ASSERT_TRUE(miscSettingsFromJson(payload, VersionHeader(), settings)) << payload;
        EXPECT_EQ(settings.manual_temperature(), expected) << payload;
    }
    // Writing prints every field, even empty ones, and zero as 0.0.
    MiscSettings zero;
    EXPECT_EQ(miscSettingsToJson(zero),
              "{\"measurementUnit\":\"\",\"manualTemperature\":0.0,\"externalCalibration\":\"\","
              "\"barometricPressureUnit\":\"\"}");
}

TEST(InstrumentSettingsPayload, UnreadablePayloadsFailAndKeepTheDefaults)
{
    VersionHeader header;
    header.set_itemuuid("item");
    // Covers empty and malformed text, JSON that is not an object, and values of the wrong type.
    // In the last payload the unit is valid but the quoted temperature is not, and the unit must
    // not survive.
    for (const char* payload : {"", "not json", "[1]", "\"text\"", "{\"measurementUnit\":1}",
                                "{\"measurementUnit\":\"C\",\"manualTemperature\":\"25.0\"}"}) {
        MiscSettings settings;
        // The stale value shows that a failed read resets the target instead of leaving the
        // caller's old content in place.
        settings.set_measurement_unit("stale");
        EXPECT_FALSE(miscSettingsFromJson(payload, header, settings)) << payload;
        EXPECT_TRUE(settings.measurement_unit().empty()) << payload;
        EXPECT_EQ(settings.header().itemuuid(), "item") << payload;
    }
    // The same holds for the other settings type: a boolean is not converted to text.
    ActiveMethodSettings active;
    EXPECT_FALSE(activeMethodSettingsFromJson("{\"activeMethod\":true}", header, active));
    EXPECT_TRUE(active.active_method().empty());
}

TEST(InstrumentSettingsPayload, DerivedFlagsCompareWholeTexts)
{
    // Only the exact text "NOT_ACCEPTED" refuses; a different case, a trailing space or an empty
    // text all count as accepted.
    const std::pair<const char*, bool> accepted[] = {
        {"NOT_ACCEPTED", false}, {"ACCEPTED", true}, {"not_accepted", true}, {"NOT_ACCEPTED ", true}, {"", true}};
    for (const auto& [text, expected] : accepted) {
        MiscSettings settings;
        settings.set_external_calibration(text);
        EXPECT_EQ(isExternalCalibrationAccepted(settings), expected) << text;
    }
    // The stored spelling is "FARANHEIT", so the correct English spelling does not select
    // Fahrenheit. Changing it in one place would break settings already stored.
    const std::pair<const char*, bool> fahrenheit[] = {
        {"FARANHEIT", true}, {"FAHRENHEIT", false}, {"CELCIUS", false}, {"", false}};
    for (const auto& [text, expected] : fahrenheit) {
        MiscSettings settings;
        settings.set_measurement_unit(text);
        EXPECT_EQ(isTemperatureUnitFahrenheit(settings), expected) << text;
    }
}
