#pragma once

// Calibrations the store would take but the sensor's conversion would not use: each test
// gives the reason as text, empty when the calibration is usable.

#include "sensors/ISensor.h"
#include "store/JsonSupport.h"

#include <string>

// A valid pH calibration whose slope or offset lies outside the window of the pH arithmetic.
std::string PhCalibrationUnusable(const sensorstore::JsonValue& payload);

// A valid conductivity calibration whose cell constant lies outside the window of the sensor's
// cell, while the sensor uses its calibrated cell constant.
std::string ConductivityCalibrationUnusable(const ISensor& sensor, const sensorstore::JsonValue& payload);
