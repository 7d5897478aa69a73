// The conversions between settings records and messages where they are not one-to-one.
#include "sensorsettings/SettingsRecordConversions.h"

#include <gtest/gtest.h>

namespace {

using namespace korvane::sensorsettings;

TEST(SettingsRecordConversions, ResponseTimeTextAndValue) {
    // The fraction is cut off, not rounded: 29.99 gives 29, where rounding would give 30.
    EXPECT_EQ(responseTimeText(29.99), "29");
    // The cut goes towards zero for negative values too: -2.5 gives -2, while a floor would give
    // -3.
    EXPECT_EQ(responseTimeText(-2.5), "-2");
    // The number is read from the start of the text, after leading blanks, and whatever follows it
    // is ignored, so "45 s" gives 45 but "s 45" gives 0. 1e999 is beyond the range of a double and
    // must come back as 0, not as infinity.
    const std::pair<const char*, double> cases[] = {
        {"45 s", 45.0}, {"  12.5", 12.5}, {"s 45", 0.0}, {"", 0.0}, {"1e999", 0.0}, {"30", 30.0}};
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(responseTimeValue(text), value) << text;
}

TEST(SettingsRecordConversions, SalinityStateAndManualValue) {
    dto::LyrSettingsDto record;
    record.salinityAdjust = true;
    record.salinityFromSensor = true;
    EXPECT_EQ(toMessage(record).salinity_adjust_state(), "auto");
    record.salinityFromSensor = false;
    EXPECT_EQ(toMessage(record).salinity_adjust_state(), "man");
    record.salinityAdjust = false;
    EXPECT_EQ(toMessage(record).salinity_adjust_state(), "off");

    sspb::SensorSettingsLyr message;
    // The state is compared with its case: "Auto" does not count as "auto".
    message.set_salinity_adjust_state("Auto");
    // A manual value of 0.0 is stored as no value at all, whereas 3.5 below is kept even in the
    // auto state.
    message.set_salinity_man_value(0.0);
    auto written = toRecord(message);
    EXPECT_FALSE(written.salinityFromSensor);
    EXPECT_FALSE(written.salinity.has_value());
    message.set_salinity_adjust_state("auto");
    message.set_salinity_man_value(3.5);
    written = toRecord(message);
    EXPECT_TRUE(written.salinityFromSensor);
    EXPECT_EQ(written.salinity, 3.5);
}

TEST(SettingsRecordConversions, TurbidityAndBodIdentityTypes) {
    dto::TurbSettingsDto turbidity;
    // A stored type of 9 is overruled by the fixed turbidity type, while the BOD record below
    // passes its 9 through unchanged.
    turbidity.sensor.eType = 9;
    EXPECT_EQ(toMessage(turbidity).sensor_setting_info().sensor_type(), proto::korvane::ds::sensorsmessages::TYPE_TURBIDITY);
    dto::BodSettingsDto bod;
    bod.sensor.eType = 9;
    EXPECT_EQ(toMessage(bod).sensor_setting_info().sensor_type(), 9);
    dto::PhSettingsDto ph;
    ph.sensor.eType = 1;
    EXPECT_EQ(toMessage(ph).sensor_setting_info().sensor_type(), 0);
}

}  // namespace
