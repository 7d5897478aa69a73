#pragma once

// The instrument's sensor channels: four wired ports, each with its tile.
namespace korvane::frontend::constants {

constexpr int DEVICE_SENSOR_CHANNELS = 4;

}  // namespace korvane::frontend::constants
