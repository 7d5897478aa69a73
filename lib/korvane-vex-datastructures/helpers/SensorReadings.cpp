/*
 * Converts sensor readings between the sensor manager's form, the live-data messages and the sets
 * recorded with calibrations. expandParameter flattens each mode into one entry per unit, and
 * selectableModes and sensorTemperature read entries of that shape back by name and unit. The
 * calibration builders share a path of their own: taggedReadings creates the set with time and
 * tag, then addReading appends one parameter per value. All functions build new results and leave
 * their arguments unchanged.
 */
#include "helpers/SensorReadings.h"

#include <algorithm>

namespace korvane::vex {

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {

// Serves as parameter name and mode name when searching and also as the name written into
// calibration readings, so a change here affects both directions.
const std::string kTemperature = "Temperature";
const std::string kAuxiliaryTemperature = "auxiliaryTemperature";
// Compared as exact text when reading, so an entry whose unit is written in another way is not
// found as a temperature.
const std::string kCelsius = "°C";

void addReading(vexpb::MeasurementData& data, const std::string& name, const std::string& unit,
                double value) {
  vexpb::Parameter* parameter = data.add_parameters();
  parameter->set_parameter_name(name);
  vexpb::ParameterMode* mode = parameter->add_parameter_modes();
  mode->set_name(name);
  mode->set_unit(unit);
  mode->set_value(value);
}

vexpb::MeasurementData taggedReadings(const std::string& ts, const std::string& tag) {
  vexpb::MeasurementData data;
  data.set_ts(ts);
  data.set_tag(tag);
  return data;
}

std::optional<double> modeValue(const smpb::Parameter& parameter) {
  for (const auto& mode : parameter.parameter_modes()) {
    if (mode.mode_name() == kTemperature && mode.mode_unit() == kCelsius) return mode.value();
  }
  return std::nullopt;
}

std::optional<double> temperatureOf(
    const google::protobuf::RepeatedPtrField<smpb::Parameter>& parameters,
    const std::string& parameterName) {
  for (const auto& parameter : parameters) {
    // A parameter with the right name but no matching mode does not end the search; a later one of
    // the same name can still supply the value.
    if (parameter.parameter_name() != parameterName) continue;
    if (auto value = modeValue(parameter)) return value;
  }
  return std::nullopt;
}

}  // namespace

smpb::Parameter expandParameter(const std::string& parameterName,
                                const std::vector<ModeReading>& modes) {
  smpb::Parameter parameter;
  parameter.set_parameter_name(parameterName);
  for (const auto& mode : modes) {
    // Stopping at the shorter list keeps both index accesses in range. Three units with two values
    // give two entries, and an empty list gives none.
    const size_t count = std::min(mode.units.size(), mode.values.size());
    for (size_t i = 0; i < count; ++i) {
      smpb::ParameterMode* entry = parameter.add_parameter_modes();
      entry->set_mode_name(mode.name);
      entry->set_mode_unit(mode.units[i]);
      entry->set_value(mode.values[i]);
    }
  }
  return parameter;
}

std::string displaySensorName(const std::string& sensorName, const std::string& model,
                              const std::string& serialNo) {
  if (!sensorName.empty()) return sensorName;
  return model + " " + serialNo;
}

std::vector<std::string> selectableModes(
    const google::protobuf::RepeatedPtrField<smpb::Parameter>& parameters) {
  std::vector<std::string> modes;
  // Get(0) requires at least one element, so an empty list has to leave first.
  if (parameters.empty()) return modes;
  for (const auto& mode : parameters.Get(0).parameter_modes()) {
    const std::string& name = mode.mode_name();
    if (name == "Conductance") continue;
    // A mode with several units appears once per unit, hence the duplicate check. The linear
    // search keeps the original order: A, A, Conductance, B gives A, B.
    if (std::find(modes.begin(), modes.end(), name) == modes.end()) modes.push_back(name);
  }
  return modes;
}

std::optional<double> sensorTemperature(
    const google::protobuf::RepeatedPtrField<smpb::Parameter>& parameters) {
  // The fallback applies also when "Temperature" is present but has no entry in °C. A reading of
  // 0.0 still counts as found, because the test is on the optional and not on the number.
  if (auto value = temperatureOf(parameters, kTemperature)) return value;
  return temperatureOf(parameters, kAuxiliaryTemperature);
}

vexpb::MeasurementData oxygenCalibrationReadings(const std::string& ts, double airPressureMbar,
                                                 double meanTemperatureC) {
  vexpb::MeasurementData data = taggedReadings(ts, "O2CalibrationPerformedAt");
  addReading(data, "AirPressure", "mbar", airPressureMbar);
  addReading(data, kTemperature, kCelsius, meanTemperatureC);
  return data;
}

vexpb::MeasurementData conductivityCalibrationReadings(const std::string& ts,
                                                       double conductanceMicroSiemens,
                                                       double temperatureC) {
  vexpb::MeasurementData data = taggedReadings(ts, "CondCalibrationPerformedAt");
  addReading(data, "Conductance", "µS", conductanceMicroSiemens);
  addReading(data, kTemperature, kCelsius, temperatureC);
  return data;
}

// Uses the same tag as the measured variant, so a reader tells the two apart by the first
// parameter: "Conductivity" here, "Conductance" there.
vexpb::MeasurementData manualConductivityCalibrationReadings(const std::string& ts,
                                                             const std::string& unit,
                                                             double conductivity,
                                                             double temperatureC) {
  vexpb::MeasurementData data = taggedReadings(ts, "CondCalibrationPerformedAt");
  addReading(data, "Conductivity", unit, conductivity);
  addReading(data, kTemperature, kCelsius, temperatureC);
  return data;
}

}  // namespace korvane::vex
