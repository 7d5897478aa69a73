/*
 * Decides what a subscriber receives of a sensor event and whether a calibration is acceptable or
 * expired. Filtering works on a copy, so the same event can be filtered for several subscribers in
 * turn. On the calibration side, evaluateCalibrationSummary writes both verdicts into a summary
 * whose other fields are already filled. Expiry rests on a completion time that must name its
 * zone, because it is compared with an instant. No state is kept between calls.
 */
#include "helpers/SensorEventRules.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Timespan.h>

#include "logging/Logger.h"

namespace korvane::vex {

namespace evpb = proto::korvane::ds::sensorevents;

namespace {

constexpr double kNoHmkCalibration = -1.0;

void stripParameters(proto::korvane::ds::sensorevents::UnifiedSensor& sensor) {
  sensor.clear_parameters();
}

// ISO-8601 date and time, with or without fractions of a second and a colon in the offset.
std::optional<Poco::Timestamp> parseCompletedAt(const std::string& text) {
  static const std::string kFormats[] = {Poco::DateTimeFormat::ISO8601_FORMAT,
                                         Poco::DateTimeFormat::ISO8601_FRAC_FORMAT};
  // Each attempt gets a fresh date and offset, so nothing from a failed format carries over into
  // the next. makeUTC subtracts the offset: 12:00+02:00 gives 7200 seconds and becomes 10:00 UTC.
  for (const auto& format : kFormats) {
    Poco::DateTime parsed;
    int zoneDifferential = 0;
    if (Poco::DateTimeParser::tryParse(format, text, parsed, zoneDifferential)) {
      parsed.makeUTC(zoneDifferential);
      return parsed.timestamp();
    }
  }
  return std::nullopt;
}

// The parser reads a missing offset as UTC; a text without one is not accepted here.
bool hasZoneOffset(const std::string& text) {
  const auto t = text.find('T');
  if (t == std::string::npos) return false;
  // The search starts at the T because the hyphens of the date would otherwise pass for a negative
  // offset.
  return text.back() == 'Z' || text.find_first_of("+-", t) != std::string::npos;
}

}  // namespace

bool isWirelessEvent(int eventType) {
  return eventType == evpb::WIRELESS_ADAPTER_CHANGED || eventType == evpb::WIRELESS_SCAN_UPDATE ||
         eventType == evpb::WIRELESS_SENSOR_STATE_CHANGED;
}

std::optional<SensorEvent> filterEventForSubscriber(const SensorEvent& event,
                                                    const SensorStreamRequest& request) {
  if (isWirelessEvent(event.event_type()) && !request.include_wireless_events()) {
    return std::nullopt;
  }
  SensorEvent copy = event;
  // A snapshot does not count as a wireless event, so it passes the check above and is trimmed
  // here instead.
  if (copy.event_type() == evpb::SENSOR_LIST_SNAPSHOT && !request.include_wireless_events()) {
    copy.clear_wireless_state();
    copy.set_adapter_count(0);
  }
  if (!request.include_live_data()) {
    for (auto& sensor : *copy.mutable_sensors()) stripParameters(sensor);
    // mutable_sensor() would create an empty sensor in an event that has none, hence the
    // has_sensor() test.
    if (copy.has_sensor()) stripParameters(*copy.mutable_sensor());
  }
  return copy;
}

CalibrationSummary initialCalibrationSummary() {
  CalibrationSummary summary;
  summary.set_quality_mode(evpb::QUALITY_MODE_STANDARD);
  summary.set_std_quality(evpb::STD_QUALITY_UNKNOWN);
  summary.set_hmk_initial_slope(kNoHmkCalibration);
  summary.set_hmk_initial_offset(kNoHmkCalibration);
  return summary;
}

// The same day counts stand in conventionsTable() of SensorSettingsRules.cpp, so change both
// together.
std::optional<int> defaultCalibrationIntervalDays(SensorKind kind) {
  switch (kind) {
    case SensorKind::kPh:
      return 7;
    case SensorKind::kLyr:
    case SensorKind::kConductivity:
      return 180;
    case SensorKind::kTurbidity:
    case SensorKind::kBod:
      return 30;
    default:
      return std::nullopt;
  }
}

bool isCalibrationAcceptable(const CalibrationSummary& summary,
                             std::string_view externalCalibrationSetting) {
  return !(summary.external() && externalCalibrationSetting == kExternalCalibrationNotAccepted);
}

std::optional<Poco::Timestamp> parseCalibrationCompletion(const std::string& text) {
  return hasZoneOffset(text) ? parseCompletedAt(text) : std::nullopt;
}

bool isCalibrationExpired(const CalibrationSummary& summary, const Poco::Timestamp& now) {
  if (!summary.interval_active() || !summary.valid() || summary.on_default()) return false;
  if (summary.completed_at().empty()) return true;
  const std::optional<Poco::Timestamp> completed = parseCalibrationCompletion(summary.completed_at());
  if (!completed) {
    logging::logWarning() << "Calibration summary: unreadable completion time \""
                 << summary.completed_at() << "\"";
    return false;
  }
  const Poco::Timespan interval(summary.interval_days(), 0, 0, 0, 0);
  // The comparison is strict: with 7 days and completion on day 1 at 10:00, day 8 at 10:00 is not
  // expired, but the next microsecond is.
  return *completed + interval < now;
}

// Interval, validity, default flag and completion time must be set before the call, as the expiry
// check reads them.
void evaluateCalibrationSummary(CalibrationSummary& summary,
                                std::string_view externalCalibrationSetting,
                                const Poco::Timestamp& now) {
  summary.set_acceptable(isCalibrationAcceptable(summary, externalCalibrationSetting));
  summary.set_expired(isCalibrationExpired(summary, now));
}

}  // namespace korvane::vex
