#pragma once

#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"
#include "frontend/sensors/settings/SensorSettingAdapter.h"

#include "korvane_datastructures_sensorsettings.pb.h"

#include <memory>
#include <vector>

class SensorAdapter;
class TemperatureController;

namespace korvane::frontend::sensors::settings {

using SensorSettings = proto::korvane::ds::sensorsetting::SensorSettings;
using CalibrationHistoryReply = proto::korvane::ds::sensorsetting::CalibrationHistoryReply;
using CalibrationHistory = std::vector<std::shared_ptr<CalibrationHistoryAdapter>>;

// Translates one sensor type's settings between the settings message and the screen's adapters.
class SensorSettingsMapper {
public:
    virtual ~SensorSettingsMapper() = default;

    // The adapter the screen shows; liveSensor is the connected sensor of the same id, or null.
    virtual std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                            const SensorAdapter* liveSensor) const = 0;
    // The settings message an update carries; fields the mapper does not write keep their defaults.
    virtual SensorSettings toSettings(const SensorSettingAdapter& adapter) const = 0;
    // One adapter per history entry of the mapper's result type, in the reply's order.
    virtual CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                                    const CalibrationHistoryReply& reply) const = 0;
};

// The mapper of a sensor type code (SENSOR_TYPE), null for a type without one. Only the pH mapper
// keeps the temperature controller, which may be null.
std::unique_ptr<SensorSettingsMapper> createSensorSettingsMapper(int sensorType,
                                                                 TemperatureController* temperatureController);

}  // namespace korvane::frontend::sensors::settings
