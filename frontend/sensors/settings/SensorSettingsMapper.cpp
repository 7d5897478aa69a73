#include "frontend/sensors/settings/SensorSettingsMapper.h"

namespace korvane::frontend::sensors::settings {

std::unique_ptr<SensorSettingsMapper> createSensorSettingsMapper(int, TemperatureController*) { return nullptr; }

}  // namespace korvane::frontend::sensors::settings
