#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessaro::vex::dto {
struct LyrRuntimeSettingsDto;
}

namespace korvane::o2cal {

// The runtime settings an oxygen calibration found on its sensor, kept on disk from its
// initialisation until the run has written them (or its result) back, so that a backend that
// ends abruptly can still return the sensor to them when it starts again. One file per sensor,
// named by the hex form of its id, written whole or not at all.
// Threads: any; mutex serialises the file operations.
class SavedRuntimeSettingsStore {
public:
    // directory: created on the first save; an empty text keeps nothing and saves successfully.
    explicit SavedRuntimeSettingsStore(std::string directory);

    // "<application data directory>/calibration/oxygen-restore".
    static std::string defaultDirectory();

    // Durable once true.
    bool save(const std::string& sensorId, const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // Empty when nothing (or nothing readable) is kept for the sensor.
    std::optional<tessaro::vex::dto::LyrRuntimeSettingsDto> load(const std::string& sensorId) const;
    void remove(const std::string& sensorId);
    // The sensors something is kept for.
    std::vector<std::string> sensors() const;

    const std::string& directory() const { return dir; }

private:
    std::string pathOf(const std::string& sensorId) const;

    const std::string dir;
    mutable std::mutex mutex;
};

}  // namespace korvane::o2cal
