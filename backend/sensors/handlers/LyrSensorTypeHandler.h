#pragma once

#include <vector>

#include "sensors/handlers/BaseSensorTypeHandler.h"

#include "korvane_datastructures_measurement_vex.pb.h"

namespace korvane::sensor {

// Optical dissolved-oxygen sensors: settings with the salinity source, the cap serial number
// and slope that only the running sensor knows, and a reset with a recorded default calibration.
class LyrSensorTypeHandler : public BaseSensorTypeHandler {
public:
    using Details = proto::korvane::ds::measurement::vex::LyrCalibrationDetails;

    explicit LyrSensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    int getSensorType() const override { return 2; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    bool fillRuntimeSettings(const std::string& sensorId, CalibrationSummary& summary) override;
    int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) override;

    // The quality shown with a record: 0 for a default one, else the rating of its slope.
    static double recordQuality(const Details& details);

private:
    bool fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<Details>& details) const;
    bool resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context);
    void syncSalinityProvidingSensor(const std::string& sensorId);
    UniqueIDListResponse calibrationList(const std::string& sensorId) const;
};

}  // namespace korvane::sensor
