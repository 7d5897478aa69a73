/*
 * Offers the turbidity side of the common handler interface: callers use the overrides, and
 * private helpers fetch calibration data or record a reset for them. Data access goes through the
 * dependencies passed at construction. The class adds no fields of its own, so each call works
 * from what the sensor and the data manager answer at that time.
 */
#pragma once

#include <vector>

#include "sensors/handlers/BaseSensorTypeHandler.h"

#include "korvane_datastructures_measurement_vex.pb.h"

namespace korvane::sensor {

// Turbidity sensors: settings, and a reset that runs the sensor's factory calibration, records
// it as a calibration result and only then stores the reset settings.
class TurbiditySensorTypeHandler : public BaseSensorTypeHandler {
public:
    using TurbInfo = proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo;

    explicit TurbiditySensorTypeHandler(SensorTypeHandlerDependencies dependencies);

    // The registry keeps a handler under this number, so it must differ from those of the other
    // types, such as 1 for pH.
    int getSensorType() const override { return 5; }
    int getSettings(const std::string& sensorId, sspb::SensorSettings* settings) override;
    int updateSettings(const sspb::SensorSettings& settings, const sspb::SensorSettingsRequestContext& context) override;
    int resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    int prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) override;
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& sensorId) override;
    int getCalibrationHistory(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply) override;

private:
    bool fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<TurbInfo>& details) const;
    bool storeFactoryCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context);
    UniqueIDListResponse calibrationList(const std::string& sensorId) const;
};

}  // namespace korvane::sensor
