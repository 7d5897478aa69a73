#pragma once

#include "sensors/handlers/BaseSensorTypeHandler.h"

#include "korvane_datastructures_phcalibration.pb.h"

namespace korvane::sensor {

// Digital pH sensors: settings, reset with the calibration, and the calibration summary with
// the HMK quality mode and the initial HMK slope and offset.
class PhSensorTypeHandler : public BaseSensorTypeHandler {
public:
    explicit PhSensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    int getSensorType() const override { return 1; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) override;

    bool fetchLatestCalibration(const std::string& sensorId, proto::korvane::ds::phcal::PhCalibrationResultInfo& info);
    void fillInitialHmkCalibration(const std::string& sensorId, CalibrationSummary& summary);
    bool resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context);

private:
    // The sensor's calibration list; empty when it could not be read.
    std::optional<UniqueIDListResponse> calibrationList(const std::string& sensorId) const;
};

}  // namespace korvane::sensor
