/*
 * Checks what a subscriber's request lets through and how calibration summaries are filled, judged
 * acceptable and judged expired. The filter tests send one fully populated event through
 * filterEventForSubscriber with the two request options switched, then look at the copy that comes
 * back or at its absence. The calibration tests start from initialCalibrationSummary, change a few
 * fields and evaluate them against a fixed time, so the outcome does not depend on the clock.
 */
#include <gtest/gtest.h>

#include <Poco/DateTime.h>

#include "helpers/SensorEventRules.h"

namespace evpb = proto::korvane::ds::sensorevents;
using namespace korvane::vex;

namespace {

// Readings sit both in the sensor list and in the single sensor, and the adapter count sits both
// on the event and in the wireless state, so a filter that clears only one of the two places is
// caught.
evpb::SensorEvent eventWithSensors(evpb::SensorEventType type) {
  evpb::SensorEvent event;
  event.set_event_type(type);
  event.set_timestamp_ms(1700000000000);
  auto* sensor = event.add_sensors();
  sensor->set_uuid("s1");
  sensor->add_parameters()->set_parameter_name("pH");
  sensor->mutable_wireless_info()->set_unique_id("s1");
  event.mutable_sensor()->add_parameters()->set_parameter_name("ORP");
  event.set_adapter_count(2);
  event.mutable_wireless_state()->set_adapter_count(2);
  return event;
}

evpb::SensorStreamRequest request(bool wireless, bool live) {
  evpb::SensorStreamRequest r;
  r.set_include_wireless_events(wireless);
  r.set_include_live_data(live);
  return r;
}

Poco::Timestamp utc(int y, int m, int d, int h = 0) {
  return Poco::DateTime(y, m, d, h).timestamp();
}

// Meets every condition for expiry except the date, so a test can switch off one condition at a
// time.
evpb::CalibrationSummary dueSummary(const std::string& completedAt, int days) {
  evpb::CalibrationSummary s = initialCalibrationSummary();
  s.set_interval_active(true);
  s.set_valid(true);
  s.set_interval_days(days);
  s.set_completed_at(completedAt);
  return s;
}

}  // namespace

TEST(SubscriberFilter, BothOptionsOffStripsWirelessAndReadings) {
  const auto snapshot = filterEventForSubscriber(eventWithSensors(evpb::SENSOR_LIST_SNAPSHOT),
                                                 request(false, false));
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_FALSE(snapshot->has_wireless_state());
  EXPECT_EQ(snapshot->adapter_count(), 0);
  EXPECT_EQ(snapshot->sensors(0).parameters_size(), 0);
  EXPECT_EQ(snapshot->sensor().parameters_size(), 0);
  // A listed sensor keeps its own wireless info even when the event's wireless state is removed.
  EXPECT_TRUE(snapshot->sensors(0).has_wireless_info());
  for (auto type : {evpb::WIRELESS_ADAPTER_CHANGED, evpb::WIRELESS_SCAN_UPDATE,
                    evpb::WIRELESS_SENSOR_STATE_CHANGED}) {
    // Without the wireless option these types are withheld whole, as an empty optional, even
    // though live data is requested.
    EXPECT_FALSE(filterEventForSubscriber(eventWithSensors(type), request(false, true)));
  }
  for (auto type : {evpb::SENSOR_DATA_UPDATE, evpb::SENSOR_CONNECTED, evpb::SENSOR_DISCONNECTED}) {
    EXPECT_TRUE(filterEventForSubscriber(eventWithSensors(type), request(false, false)));
  }
}

TEST(SubscriberFilter, BothOptionsOnPassesUnchanged) {
  const auto original = eventWithSensors(evpb::SENSOR_LIST_SNAPSHOT);
  const auto copy = filterEventForSubscriber(original, request(true, true));
  ASSERT_TRUE(copy.has_value());
  // Comparing the serialized bytes also catches a change in a field this test does not name.
  EXPECT_EQ(copy->SerializeAsString(), original.SerializeAsString());
  // Only snapshots lose the wireless state; a data update keeps it.
  const auto update = filterEventForSubscriber(eventWithSensors(evpb::SENSOR_DATA_UPDATE),
                                               request(false, true));
  EXPECT_TRUE(update->has_wireless_state());
  EXPECT_EQ(update->sensors(0).parameters_size(), 1);
}

TEST(CalibrationSummaryRules, InitialSummaryAndIntervals) {
  const auto s = initialCalibrationSummary();
  EXPECT_EQ(s.quality_mode(), evpb::QUALITY_MODE_STANDARD);
  EXPECT_EQ(s.std_quality(), evpb::STD_QUALITY_UNKNOWN);
  // Slope and offset start at -1, not at the protobuf default of 0, so a default-constructed
  // summary is no substitute.
  EXPECT_EQ(s.hmk_initial_slope(), -1.0);
  EXPECT_EQ(s.hmk_initial_offset(), -1.0);
  EXPECT_FALSE(s.available());
  EXPECT_EQ(defaultCalibrationIntervalDays(SensorKind::kPh), 7);
  EXPECT_EQ(defaultCalibrationIntervalDays(SensorKind::kLyr), 180);
  EXPECT_EQ(defaultCalibrationIntervalDays(SensorKind::kConductivity), 180);
  EXPECT_EQ(defaultCalibrationIntervalDays(SensorKind::kTurbidity), 30);
  EXPECT_EQ(defaultCalibrationIntervalDays(SensorKind::kBod), 30);
  // Kinds without a default interval give an empty optional, not 0.
  EXPECT_FALSE(defaultCalibrationIntervalDays(SensorKind::kOrp).has_value());
  EXPECT_FALSE(defaultCalibrationIntervalDays(SensorKind::kUninitialized).has_value());
}

TEST(CalibrationSummaryRules, Acceptability) {
  auto s = initialCalibrationSummary();
  s.set_external(true);
  // The text decides only while the summary is external; below, the same "NOT_ACCEPTED" passes
  // once that flag is off.
  EXPECT_FALSE(isCalibrationAcceptable(s, "NOT_ACCEPTED"));
  EXPECT_TRUE(isCalibrationAcceptable(s, "ACCEPTED"));
  s.set_external(false);
  EXPECT_TRUE(isCalibrationAcceptable(s, "NOT_ACCEPTED"));
}

TEST(CalibrationSummaryRules, ExpiryFromCompletionAndInterval) {
  const Poco::Timestamp now = utc(2024, 3, 10, 12);
  // An active interval with no completion time counts as expired.
  EXPECT_TRUE(isCalibrationExpired(dueSummary("", 7), now));
  // Seven days before now is 2024-03-03 12:00 UTC. One second earlier is expired and that exact
  // instant is not.
  EXPECT_TRUE(isCalibrationExpired(dueSummary("2024-03-03T11:59:59+0000", 7), now));
  EXPECT_FALSE(isCalibrationExpired(dueSummary("2024-03-03T12:00:00+0000", 7), now));
  // The offset moves the instant: 13:30 at +0200 is 11:30 UTC.
  EXPECT_TRUE(isCalibrationExpired(dueSummary("2024-03-03T13:30:00+0200", 7), now));
  EXPECT_TRUE(isCalibrationExpired(dueSummary("2024-03-03T13:30:00+02:00", 7), now));
  EXPECT_FALSE(isCalibrationExpired(dueSummary("2024-03-03T13:30:00-0200", 7), now));
  // Unreadable or without zone: not expired.
  EXPECT_FALSE(isCalibrationExpired(dueSummary("yesterday", 7), now));
  // The date is over two months old, so only the missing zone keeps it from expiring.
  EXPECT_FALSE(isCalibrationExpired(dueSummary("2024-01-01T00:00:00", 7), now));
  EXPECT_TRUE(isCalibrationExpired(dueSummary("2024-03-03T11:59:59.250Z", 7), now));

  // An empty completion time alone would expire, so each flag changed below is what prevents it.
  auto onDefault = dueSummary("", 7);
  onDefault.set_on_default(true);
  EXPECT_FALSE(isCalibrationExpired(onDefault, now));
  auto inactive = dueSummary("", 7);
  inactive.set_interval_active(false);
  EXPECT_FALSE(isCalibrationExpired(inactive, now));
  auto invalid = dueSummary("", 7);
  invalid.set_valid(false);
  EXPECT_FALSE(isCalibrationExpired(invalid, now));

  auto summary = dueSummary("", 7);
  summary.set_external(true);
  // Both verdicts are written into the summary passed in.
  evaluateCalibrationSummary(summary, "NOT_ACCEPTED", now);
  EXPECT_TRUE(summary.expired());
  EXPECT_FALSE(summary.acceptable());
}
