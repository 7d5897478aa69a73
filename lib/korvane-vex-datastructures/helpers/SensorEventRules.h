#pragma once

#include <Poco/Timestamp.h>

#include <optional>
#include <string>
#include <string_view>

#include "helpers/SensorKinds.h"
#include "korvane_vex_sensor_events.pb.h"

// Rules of the sensor event stream that do not depend on where the sensor picture comes
// from: the subscriber filter, the initial calibration summary and the evaluation of its
// acceptability and expiry.
namespace korvane::vex {

using SensorEvent = proto::korvane::ds::sensorevents::SensorEvent;
using SensorStreamRequest = proto::korvane::ds::sensorevents::SensorStreamRequest;
using CalibrationSummary = proto::korvane::ds::sensorevents::CalibrationSummary;

// True for the three wireless event types.
bool isWirelessEvent(int eventType);

// The subscriber's copy of an event: nothing when the subscriber does not take it; a
// snapshot without wireless events loses its wireless state (adapter count 0); without live
// data every sensor loses its parameters. wireless_info inside a sensor stays.
std::optional<SensorEvent> filterEventForSubscriber(const SensorEvent& event,
                                                    const SensorStreamRequest& request);

// The summary a type handler starts from: standard quality mode, quality unknown, both HMK
// initial values -1.
CalibrationSummary initialCalibrationSummary();

// Default calibration interval in days of a sensor kind (pH 7, oxygen and conductivity 180,
// turbidity and BOD 30); nothing for the kinds without calibration.
std::optional<int> defaultCalibrationIntervalDays(SensorKind kind);

// The instrument setting under which external calibrations may not be used.
inline constexpr std::string_view kExternalCalibrationNotAccepted = "NOT_ACCEPTED";

// An external calibration is acceptable unless the instrument's setting is "NOT_ACCEPTED".
bool isCalibrationAcceptable(const CalibrationSummary& summary,
                             std::string_view externalCalibrationSetting);

// Expired: interval active, valid, not on default, and completed_at empty or lying more than
// interval_days whole days before now. A completed_at that is not ISO-8601 text with a zone
// offset gives false and a logged warning.
bool isCalibrationExpired(const CalibrationSummary& summary, const Poco::Timestamp& now);

// A calibration's completion time: ISO-8601 date and time with a zone offset, as an instant.
std::optional<Poco::Timestamp> parseCalibrationCompletion(const std::string& text);

// Sets acceptable and expired of a summary with the instrument's setting and the time.
void evaluateCalibrationSummary(CalibrationSummary& summary,
                                std::string_view externalCalibrationSetting,
                                const Poco::Timestamp& now);

}  // namespace korvane::vex
