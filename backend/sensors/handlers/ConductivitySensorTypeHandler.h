#pragma once

#include <vector>

#include "sensors/handlers/BaseSensorTypeHandler.h"

#include "korvane_datastructures_condcalibration.pb.h"

namespace korvane::sensor {

// Conductivity sensors: settings, reset with a default calibration recorded as a result, the
// calibration summary and the history with its quality as the sensor events rate it.
class ConductivitySensorTypeHandler : public BaseSensorTypeHandler {
public:
    using CondInfo = proto::korvane::ds::condcal::CondCalibrationResultInfo;

    explicit ConductivitySensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    int getSensorType() const override { return 3; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) override;

private:
    bool fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<CondInfo>& details) const;
    bool resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context);
    UniqueIDListResponse calibrationList(const std::string& sensorId) const;
};

}  // namespace korvane::sensor
