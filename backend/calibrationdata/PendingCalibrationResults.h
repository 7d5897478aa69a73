#pragma once

#include "korvane_datastructures_calibration.pb.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane::sensor {

// The result of a calibration run kept on disk from just before its calibration is written into
// the sensor until the result is stored, so that a run cut between the two (the backend ending,
// a cancel, a refused store) leaves what the history still lacks. One file per sensor, named by
// the hex form of its id, written whole or not at all.
// Threads: any; mutex serialises the file operations.
class PendingCalibrationResults {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    // directory: created on the first keep; an empty text keeps nothing and keeps successfully.
    explicit PendingCalibrationResults(std::string directory);

    // "<application data directory>/calibration/pending-results".
    static std::string defaultDirectory();

    // Under the result's device id, replacing what was kept for it; durable once true.
    bool keep(const CalibrationResult& result);
    // Empty when nothing (or nothing readable) is kept for the sensor.
    std::optional<CalibrationResult> load(const std::string& sensorId) const;
    // Removes the sensor's record if it is still the result with this item id.
    void remove(const std::string& sensorId, const std::string& itemUuid);
    // The sensors something is kept for.
    std::vector<std::string> sensors() const;

private:
    std::string pathOf(const std::string& sensorId) const;
    std::optional<CalibrationResult> read(const std::string& sensorId) const;

    const std::string dir;
    mutable std::mutex mutex;
};

}  // namespace korvane::sensor
