#pragma once

// The temperatures, in °C and bounds included, that the sensor model works with: it replaces a
// reading outside them by its default temperature.
namespace korvane::constants {

inline constexpr double kLowestSensorTemperature = -25.0;
inline constexpr double kHighestSensorTemperature = 130.0;

}  // namespace korvane::constants
