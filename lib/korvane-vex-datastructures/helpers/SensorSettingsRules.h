#pragma once

#include <google/protobuf/descriptor.h>

#include <optional>
#include <string>

#include "helpers/SensorKinds.h"
#include "korvane_datastructures_sensorsettings.pb.h"

// The conventions of the per-type sensor settings messages: which message, oneof field and
// payload type each sensor kind uses, the fields derived on reading and writing, and the
// stored JSON form of a settings payload.
namespace korvane::vex {

using SensorSettingsPayload = proto::korvane::ds::sensorsetting::SensorSettingsPayload;

struct SettingsConventions {
  SensorKind kind;
  SensorMessageType payloadType;                        // sensor_type of the payload
  int oneofCase;                                        // field number in SensorSettings
  const google::protobuf::Descriptor* settingsMessage;  // type packed in sensor_setting
  std::optional<int> fixedDecimalPoint;                 // decimal_point the sensor does not hold
  std::optional<int> defaultIntervalDays;               // returned for an interval reported as 0
  const google::protobuf::Descriptor* latestCalibration;  // null: no calibration record
  bool externalWithEmptyList;  // latest_calibration_external for an empty calibration list
};

// The conventions of the six kinds with a settings message; nothing for any other kind.
std::optional<SettingsConventions> settingsConventions(SensorKind kind);
// The same, found by the payload's SENSOR_TYPE (1, 2, 3, 4, 8 or 9).
std::optional<SettingsConventions> settingsConventionsForPayloadType(int sensorMessageType);

// Salinity correction: the state text read from the sensor's two flags ("auto" when the
// salinity comes from a sensor, else "man" when correction is on, else "off"), and the
// flags written for a state (any text but "man" and "auto" switches the correction off).
std::string salinityStateFromFlags(bool salinityFromSensor, bool salinityAdjust);
bool salinityAdjustForState(const std::string& state);
bool salinityFromSensorForState(const std::string& state);

// Response time: the sensor's t90 as whole seconds in text (fraction dropped), and the text
// parsed back as a number (0 when it does not parse).
std::string responseTimeTextFromT90(double t90);
double t90FromResponseTimeText(const std::string& text);

// Calibration interval: in force exactly when the sensor holds one other than 0; an
// interval that is not in force is written as 0.
bool calibrationIntervalActive(int intervalDays);
int calibrationIntervalToWrite(bool active, int intervalDays);

// The stored JSON text of a payload: the readable JSON form of the payload with an empty
// resultJsonStd. Empty text when the conversion fails.
std::string storedSettingsPayloadJson(const SensorSettingsPayload& payload);
// A copy of the payload whose resultJsonStd holds that text.
SensorSettingsPayload withStoredJson(const SensorSettingsPayload& payload);
// Rebuilds a payload from its stored text with the library's default parse options.
bool readStoredSettingsPayload(const std::string& json, SensorSettingsPayload& payload);

}  // namespace korvane::vex
