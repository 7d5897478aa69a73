#pragma once

#include <optional>
#include <string>
#include <vector>

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensors_messages.pb.h"

// Readings of a sensor: the expansion of the sensor manager's modes into ParameterMode
// entries, the names and temperatures read from them, and the reading sets recorded with
// calibrations.
namespace korvane::vex {

// One mode of a live-data parameter as the sensor manager reports it: a name with parallel
// lists of units and values.
struct ModeReading {
  std::string name;
  std::vector<std::string> units;
  std::vector<double> values;
};

// One ParameterMode per position of the units and values, up to the shorter list, each
// with the mode's name.
proto::korvane::ds::sensorsmessages::Parameter expandParameter(
    const std::string& parameterName, const std::vector<ModeReading>& modes);

// The sensor's display name: its own name, or model, one blank and serial number when empty.
std::string displaySensorName(const std::string& sensorName, const std::string& model,
                              const std::string& serialNo);

// The modes a user can select: the distinct mode names of the first parameter, in their
// order, without "Conductance".
std::vector<std::string> selectableModes(
    const google::protobuf::RepeatedPtrField<proto::korvane::ds::sensorsmessages::Parameter>&
        parameters);

// The sensor's temperature: parameter "Temperature", mode "Temperature", unit "°C", or else
// the same mode and unit of "auxiliaryTemperature".
std::optional<double> sensorTemperature(
    const google::protobuf::RepeatedPtrField<proto::korvane::ds::sensorsmessages::Parameter>&
        parameters);

// Reading sets recorded with calibrations; each parameter has one mode named like it.
proto::korvane::ds::measurement::vex::MeasurementData oxygenCalibrationReadings(
    const std::string& ts, double airPressureMbar, double meanTemperatureC);
proto::korvane::ds::measurement::vex::MeasurementData conductivityCalibrationReadings(
    const std::string& ts, double conductanceMicroSiemens, double temperatureC);
// A result entered by hand: the entered conductivity in the entered unit.
proto::korvane::ds::measurement::vex::MeasurementData manualConductivityCalibrationReadings(
    const std::string& ts, const std::string& unit, double conductivity, double temperatureC);

}  // namespace korvane::vex
