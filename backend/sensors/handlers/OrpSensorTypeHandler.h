#pragma once

#include "sensors/handlers/BaseSensorTypeHandler.h"

namespace korvane::sensor {

// ORP sensors carry no calibration: settings only, and a fixed summary that shows the
// calibration as available and valid whatever the sensor's state.
class OrpSensorTypeHandler : public BaseSensorTypeHandler {
public:
    explicit OrpSensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    int getSensorType() const override { return 4; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string&, const sspb::SensorSettingsRequestContext&) override { return 0; }
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    int getCalibrationHistory(const std::string&, int32_t, sspb::CalibrationHistoryReply*) override { return 0; }

    static CalibrationSummary fixedSummary();
};

}  // namespace korvane::sensor
