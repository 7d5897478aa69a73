/*
 * Fixes how the texts chosen in a method form become the enumerations of the method settings, and
 * how those settings then yield labels, units and the timing of the measurement logger. Texts that
 * are not recognised fall back to a fixed value instead of failing. Functions that have no
 * sensible fallback return an empty result, which the tests check as false.
 */
#include "helpers/MethodModuleForms.h"

#include "korvane_datastructures_methodmodule.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include <limits>

using namespace korvane::tessaro;
using MS = MeasurementSettings;

TEST(MethodModuleForms, FormTextsToEnumerations)
{
    EXPECT_EQ(sampleIdModeFromText("manually"), GeneralSettings::kSampleIdManually);
    EXPECT_EQ(sampleIdModeFromText("none"), GeneralSettings::kSampleIdNone);
    // Case counts: "Manually" is not recognised and gives the automatic mode, just as "Single"
    // below gives the continuous one.
    EXPECT_EQ(sampleIdModeFromText("Manually"), GeneralSettings::kSampleIdAutomatically);
    EXPECT_EQ(measurementModeFromText("single"), MS::kSingle);
    EXPECT_EQ(measurementModeFromText("Single"), MS::kContinuous);

    // The last two entries show the fallback: both "mV" and an empty text count as pH.
    const std::pair<const char*, MS::MeasuredValueType> types[] = {
        {"pH", MS::kPh}, {"conductivity", MS::kConductivity}, {"O2", MS::kO2},
        {"turbidity", MS::kTurbidity}, {"ORP", MS::kOrp}, {"mV", MS::kPh}, {"", MS::kPh}};
    for (const auto& [text, type] : types) {
        EXPECT_EQ(measuredValueTypeFromText(text), type) << text;
    }
    EXPECT_EQ(measuringSpeedFromText("fixed waiting time"), MS::kFixedWaitingTime);
    EXPECT_EQ(measuringSpeedFromText("autoRead"), MS::kAutoRead);
    EXPECT_EQ(measuringSpeedFromText("AutoRead"), MS::kNormal);
    EXPECT_EQ(measuringSpeedLabel(MS::kFixedWaitingTime), "Fixed waiting time");
    EXPECT_EQ(dampingLevelFromText("STRONG"), MS::kStrong);
    EXPECT_EQ(dampingLevelFromText("none"), MS::kNone);
    EXPECT_EQ(timeUnitFromText("hours"), MS::kHours);
    // An unknown unit is read as seconds, so "days" does not give a longer time.
    EXPECT_EQ(timeUnitFromText("days"), MS::kSeconds);
    EXPECT_EQ(timeUnitSeconds(MS::kMinutes), 60);
    EXPECT_EQ(timeUnitSeconds(MS::kHours), 3600);
}

TEST(MethodModuleForms, SubModes)
{
    // Two names lead to kO2Saturation, so the mapping cannot be reversed exactly:
    // "SaturationNormalized" comes back as "Saturation".
    const std::pair<const char*, MS::SubMode> modes[] = {
        {"Concentration", MS::kO2Concentration}, {"Saturation", MS::kO2Saturation},
        {"SaturationNormalized", MS::kO2Saturation}, {"FNU", MS::kTurbidityFNU},
        {"NTU", MS::kTurbidityNTU}, {"pH", MS::kSubModeNone}};
    for (const auto& [name, subMode] : modes) {
        EXPECT_EQ(subModeFromModeName(name), subMode) << name;
    }
    EXPECT_EQ(subModeModeAndUnit(MS::kO2Concentration), std::make_pair(std::string("Concentration"), std::string("mg/l")));
    EXPECT_EQ(subModeModeAndUnit(MS::kO2Saturation), std::make_pair(std::string("Saturation"), std::string("%")));
    EXPECT_EQ(subModeModeAndUnit(MS::kTurbidityNTU), std::make_pair(std::string("NTU"), std::string("NTU")));
    EXPECT_FALSE(subModeModeAndUnit(MS::kSubModeNone));
}

TEST(MethodModuleForms, MeasurementLoggerTiming)
{
    MS::MeasuredValue value;
    value.set_unit(MS::kMinutes);
    // The unit applies to both times: 0.5 minutes are 30 seconds, hence a period of 30000 ms, and
    // the total of 30 stays 30 minutes.
    value.set_measuringinterval(0.5);
    value.set_totaltime(30);
    const auto timing = measurementLogTiming(value);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->periodMs, 30000);
    EXPECT_DOUBLE_EQ(timing->maxDurationMinutes, 30);

    // NaN compares false with everything, so a test for "zero or less" alone would let it through;
    // it must be refused like 0 and -1.
    for (double interval : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        value.set_measuringinterval(interval);
        EXPECT_FALSE(measurementLogTiming(value)) << interval;
    }
    // Puts a valid interval back after the loop, so that the total time of 0 is the only reason
    // left for a refusal.
    value.set_measuringinterval(2);
    value.set_totaltime(0);
    EXPECT_FALSE(measurementLogTiming(value));
}

TEST(MethodModuleForms, ModuleWrapperOneof)
{
    proto::korvane::ds::tessaro::methodsetting::TessaroMethodModule module;
    EXPECT_EQ(module.SerializeAsString(), "");
    std::string json;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(module, &json).ok());
    EXPECT_EQ(json, "{}");
    module.mutable_general()->set_methodname("m");
    // Merely asking for the mutable measurement part selects it in the oneof and discards the
    // general part, although no measurement field has been set.
    module.mutable_measurement();
    EXPECT_FALSE(module.has_general());

    MS::MeasuredValue defaults;
    // Enumerations missing from the text read as their zero value, so renumbering kNormal or
    // kSeconds would change the meaning of stored methods.
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage("{\"channel\":\"CHANNEL_1_VEX\"}", &defaults).ok());
    EXPECT_EQ(defaults.measuringspeed(), MS::kNormal);
    EXPECT_EQ(defaults.unit(), MS::kSeconds);
}
