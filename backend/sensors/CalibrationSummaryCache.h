#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sensors/SensorTypeHandler.h"

namespace korvane::sensor {

using CalibrationSummaries = std::map<std::string, CalibrationSummary>;

// The calibration summaries of the listed sensors and, per sensor, how often its summary was
// invalidated. A store carries the counter read before the build and is dropped when the
// sensor was invalidated meanwhile. Every operation takes the mutex for its own duration only.
//
// Threads: the event thread builds and stores; the calibration managers invalidate from the
// gRPC pool and their step threads.
class CalibrationSummaryCache {
public:
    uint64_t generation(const std::string& sensorId) const;
    std::optional<CalibrationSummary> get(const std::string& sensorId) const;
    // The listed identifiers without a cached summary, in list order (duplicates kept).
    std::vector<std::string> uncachedSensors(const std::vector<std::string>& sensorIds) const;
    // Drops the summaries of sensors not in the list; the counters stay.
    void retainOnly(const std::vector<std::string>& sensorIds);
    void storeIfCurrent(const std::string& sensorId, const CalibrationSummary& summary, uint64_t expectedGeneration);
    void invalidate(const std::string& sensorId);
    // Copies of the cached summaries of the listed sensors, acceptable and expired worked out
    // for the setting and the time (nanoseconds since the Unix epoch).
    CalibrationSummaries snapshot(const std::vector<std::string>& sensorIds, bool externalCalibrationAccepted,
                                  int64_t nowNanoseconds) const;

private:
    mutable std::mutex mutex;
    std::map<std::string, CalibrationSummary> summaries;
    std::map<std::string, uint64_t> generations;
};

// A summary as handed out: acceptable and expired for the setting and the time.
CalibrationSummary evaluatedSummary(CalibrationSummary summary, bool externalCalibrationAccepted,
                                    int64_t nowNanoseconds);

}  // namespace korvane::sensor
