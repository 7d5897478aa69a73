#pragma once

#include <cstdint>
#include <string>

#include "korvane_datastructures_sensorsettings.pb.h"
#include "korvane_vex_sensor_events.pb.h"

namespace korvane::sensor {

namespace sspb = proto::korvane::ds::sensorsetting;
using CalibrationSummary = proto::korvane::ds::sensorevents::CalibrationSummary;

// A built summary and whether the sensor manager answered while it was built. A summary built
// without an answer (transport failure, time-out) is shown once but not kept.
struct CalibrationSummaryBuild {
    CalibrationSummary summary;
    bool answered = true;
};

// What one sensor type knows: reading, changing and resetting a sensor's settings, preparing a
// calibration, summarising the calibration state and listing its history. Operations that
// report an outcome return a sspb::SensorSettingsError code.
class SensorTypeHandler {
public:
    virtual ~SensorTypeHandler() = default;

    // The backend's sensor type code this handler serves (the registry key).
    virtual int getSensorType() const = 0;
    virtual int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) = 0;
    virtual int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) = 0;
    virtual int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) = 0;
    virtual int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) = 0;
    virtual CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) = 0;
    // Adds what only the running sensor knows; true when the summary was changed.
    virtual bool fillRuntimeSettings(const std::string& /*sensorId*/, CalibrationSummary& /*summary*/) { return false; }
    virtual int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) = 0;
};

}  // namespace korvane::sensor
