#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sensors/CalibrationSummaryCache.h"

namespace korvane::sensor {

// The calibration summaries of one sensor-event pass: a sensor's summary is built through its
// type handler only while none is cached; every pass refreshes the running sensor's values and
// works out acceptable and expired anew.
class CalibrationSummaryProvider {
public:
    // The handler of a listed sensor, null when the sensor is not listed or has none.
    using HandlerLookup = std::function<std::shared_ptr<SensorTypeHandler>(const std::string& sensorId)>;
    using AcceptanceSetting = std::function<bool()>;  // externalCalibrationAccepted, copied per pass
    using Clock = std::function<int64_t()>;           // nanoseconds since the Unix epoch

    CalibrationSummaryProvider(CalibrationSummaryCache& cache, HandlerLookup handlerOf,
                               AcceptanceSetting externalCalibrationAccepted, Clock now = systemNanoseconds);

    CalibrationSummaries operator()(const std::vector<std::string>& sensorIds);

    // Builds and stores the summary unless the sensor was invalidated meanwhile. A summary
    // built without the sensor manager's answer is not stored; it is returned for this pass.
    std::optional<CalibrationSummary> rebuildCalibrationSummary(const std::string& sensorId);
    void refreshCalibrationSummary(const std::string& sensorId);

    static int64_t systemNanoseconds();

private:
    CalibrationSummaryCache& cache;
    HandlerLookup handlerOf;
    AcceptanceSetting externalCalibrationAccepted;
    Clock now;
};

}  // namespace korvane::sensor
