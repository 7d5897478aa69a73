/*
 * Pins the settings conventions of each sensor kind and the small conversions between setting
 * values and their flags or text. The main table is compared with settingsConventions and also
 * with the SensorSettings descriptor, so a change to the message that no longer fits the
 * conventions shows up here. The remaining tests fix the results for salinity states, response
 * times, intervals and reply statuses, including unreadable input.
 */
#include <gtest/gtest.h>

#include "helpers/SensorSettingsRules.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sspb = proto::korvane::ds::sensorsetting;
using namespace korvane::vex;

TEST(SettingsConventions, PerKindTable) {
  struct Row {
    SensorKind kind;
    int payloadType;
    int oneofCase;
    std::optional<int> decimals;
    std::optional<int> days;
    bool externalWhenEmpty;
  };
  // An empty decimals entry means the kind has no fixed decimal point, and an empty days entry
  // means it has no default interval.
  const std::vector<Row> rows{
      {SensorKind::kPh, smpb::TYPE_PH, 10, std::nullopt, 7, true},
      {SensorKind::kLyr, smpb::TYPE_LYR, 11, std::nullopt, 180, true},
      {SensorKind::kConductivity, smpb::TYPE_CONDUCTIVITY, 12, std::nullopt, 180, true},
      {SensorKind::kOrp, smpb::TYPE_ORP, 13, 1, std::nullopt, false},
      {SensorKind::kTurbidity, smpb::TYPE_TURBIDITY, 14, 1, 30, true},
      {SensorKind::kBod, smpb::TYPE_RALVIX, 15, 2, 30, false}};
  for (const auto& row : rows) {
    const auto conventions = settingsConventions(row.kind);
    // The assertion ends the test before the lines below read from an empty optional.
    ASSERT_TRUE(conventions.has_value()) << sensorKindCode(row.kind);
    EXPECT_EQ(conventions->payloadType, row.payloadType);
    EXPECT_EQ(conventions->oneofCase, row.oneofCase);
    EXPECT_EQ(sensorKindFromSettingsCase(conventions->oneofCase), row.kind);
    EXPECT_EQ(conventions->fixedDecimalPoint, row.decimals);
    EXPECT_EQ(conventions->defaultIntervalDays, row.days);
    EXPECT_EQ(conventions->externalWithEmptyList, row.externalWhenEmpty);
    EXPECT_EQ(settingsConventionsForPayloadType(row.payloadType)->kind, row.kind);
    // The oneof field of the case carries the kind's settings message.
    const auto* field = sspb::SensorSettings::descriptor()->FindFieldByNumber(row.oneofCase);
    // FindFieldByNumber returns null for a number the message does not declare.
    ASSERT_NE(field, nullptr);
    // Comparing pointers is enough, because a protobuf descriptor pool holds one descriptor per
    // message type.
    EXPECT_EQ(field->message_type(), conventions->settingsMessage);
  }
  // ORP has conventions but no calibration message, so this pointer has to be checked before use.
  EXPECT_EQ(settingsConventions(SensorKind::kOrp)->latestCalibration, nullptr);
  EXPECT_EQ(settingsConventions(SensorKind::kBod)->latestCalibration->full_name(),
            "proto.korvane.ds.bodcal.BodCalibrationResultInfo");
  EXPECT_EQ(settingsConventions(SensorKind::kLyr)->latestCalibration->full_name(),
            "proto.korvane.ds.measurement.vex.LyrCalibrationDetails");
  EXPECT_FALSE(settingsConventions(SensorKind::kUnknown).has_value());
  EXPECT_FALSE(settingsConventions(SensorKind::kUninitialized).has_value());
  // 5, 6 and 7 are declared sensor types, yet they have no settings.
  for (int other : {0, 5, 6, 7, 256}) {
    EXPECT_FALSE(settingsConventionsForPayloadType(other).has_value()) << other;
  }
}

TEST(SettingsConventions, SalinityStates) {
  EXPECT_EQ(salinityStateFromFlags(true, false), "auto");
  // The first flag wins, so the second matters only when the first is false.
  EXPECT_EQ(salinityStateFromFlags(true, true), "auto");
  EXPECT_EQ(salinityStateFromFlags(false, true), "man");
  EXPECT_EQ(salinityStateFromFlags(false, false), "off");
  // Only the exact words "man" and "auto" switch anything on; other text behaves like "off".
  for (const char* state : {"off", "", "Auto", "manual"}) {
    EXPECT_FALSE(salinityAdjustForState(state)) << state;
    EXPECT_FALSE(salinityFromSensorForState(state)) << state;
  }
  EXPECT_TRUE(salinityAdjustForState("man"));
  EXPECT_FALSE(salinityFromSensorForState("man"));
  EXPECT_TRUE(salinityAdjustForState("auto"));
  EXPECT_TRUE(salinityFromSensorForState("auto"));
}

TEST(SettingsConventions, ResponseTimeAndInterval) {
  // The fraction is cut off, not rounded: 89.9 becomes "89".
  EXPECT_EQ(responseTimeTextFromT90(89.9), "89");
  EXPECT_EQ(responseTimeTextFromT90(30.0), "30");
  EXPECT_EQ(responseTimeTextFromT90(0.0), "0");
  EXPECT_EQ(t90FromResponseTimeText("120"), 120.0);
  EXPECT_EQ(t90FromResponseTimeText("90.5"), 90.5);
  EXPECT_EQ(t90FromResponseTimeText("fast"), 0.0);
  EXPECT_EQ(t90FromResponseTimeText(""), 0.0);
  // The whole text must be a number, so "60s" gives 0 and not 60. A result of 0 can therefore mean
  // zero or unreadable.
  EXPECT_EQ(t90FromResponseTimeText("60s"), 0.0);
  EXPECT_TRUE(calibrationIntervalActive(7));
  EXPECT_FALSE(calibrationIntervalActive(0));
  // An inactive interval is written as 0, which calibrationIntervalActive reads back as inactive.
  // The 180 days are not kept.
  EXPECT_EQ(calibrationIntervalToWrite(false, 180), 0);
  EXPECT_EQ(calibrationIntervalToWrite(true, 180), 180);
}

TEST(SettingsConventions, ReplyStatusCarriesOnlyTheFlag) {
  for (int error = 0; error <= 4; ++error) {
    const auto status = settingsReplyStatus(error);
    // Codes other than SETTINGS_ERROR_NONE clear the flag but fill in no error, so the reply does
    // not tell which one occurred.
    EXPECT_EQ(status.successfull(), error == sspb::SETTINGS_ERROR_NONE) << error;
    EXPECT_FALSE(status.has_error());
    EXPECT_FALSE(status.has_extended_status());
  }
}
