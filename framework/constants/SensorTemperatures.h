#pragma once

// The temperatures, in °C and bounds included, that the sensors work with: the sensor model
// replaces a reading outside them by its default temperature, so no measured temperature lies
// outside them, and a report prints none that does.
namespace korvane::constants {

inline constexpr double kLowestSensorTemperature = -25.0;
inline constexpr double kHighestSensorTemperature = 130.0;

}  // namespace korvane::constants
