#pragma once

#include <vector>

#include "sensors/handlers/BaseSensorTypeHandler.h"

#include "korvane_datastructures_bodcalibration.pb.h"

namespace korvane::sensor {

// Optical BOD probes: settings with the salinity source, the probe's runtime settings (cap and
// salinity-providing sensor) in the settings and the summary, and a reset with a recorded
// default calibration.
class BodSensorTypeHandler : public BaseSensorTypeHandler {
public:
    using BodInfo = proto::korvane::ds::bodcal::BodCalibrationResultInfo;

    explicit BodSensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    int getSensorType() const override { return 6; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    bool fillRuntimeSettings(const std::string& sensorId, CalibrationSummary& summary) override;
    int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) override;

private:
    bool fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<BodInfo>& details) const;
    bool resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context);
    void syncSalinityProvidingSensor(const std::string& sensorId);
    UniqueIDListResponse calibrationList(const std::string& sensorId) const;
};

}  // namespace korvane::sensor
