#pragma once

#include "o2calibration/SavedRuntimeSettingsStore.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::core::lib::measurement::vex {
class VexSensorManager;
class VexLyrSensor;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}

namespace korvane::o2cal {

// Settles, once a second, what runs the backend lost (it ended abruptly, or a run ended before
// the sensor could be written) left kept for sensors that no run under way answers for: the
// kept settings back or a result the sensor took stored (settleKeptRun). What could not be
// settled yet waits a pause before it is tried again (after a sensor or the database refused,
// requests that may each wait for the client's time-out are not repeated every second). A
// record that does not read or does not fit the sensor is replaced at once by the mark that its
// settings were not restored (UnrestoredSettings), which waits for the user. What the user must
// know of a settled record goes into the store's notices.
// Threads: its own; never the oxygen manager's lock, each sensor under the store's claim.
class KeptSettingsRestorer {
public:
    // Whether a run under way answers for the sensor's record.
    using Owned = std::function<bool(const std::string& sensorId)>;

    // retryPause: how long a record that could not be settled waits before it is tried again.
    KeptSettingsRestorer(std::shared_ptr<SavedRuntimeSettingsStore> store,
                         std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensors,
                         std::shared_ptr<dblayer::DbCalibrationManagement> results, Owned owned,
                         std::function<void(const std::string&)> onStored,
                         std::chrono::milliseconds retryPause = std::chrono::seconds(15));
    // Stops the thread.
    ~KeptSettingsRestorer();

private:
    void loop();
    void pass();
    // Each under the sensor's claim.
    void settle(const std::string& sensorId);
    void markUnreadable(core::lib::measurement::vex::VexLyrSensor& sensor, const std::string& sensorId,
                        const std::string& why);
    void mark(const std::string& sensorId, const KeptO2Calibration& mark);
    // Tried again after the pause; the first time logged with why.
    void later(const std::string& sensorId, const std::string& why);

    const std::shared_ptr<SavedRuntimeSettingsStore> store;
    const std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensors;
    const std::shared_ptr<dblayer::DbCalibrationManagement> results;
    const Owned owned;
    const std::function<void(const std::string&)> onStored;
    const std::chrono::milliseconds retryPause;
    // Sensors whose record could not be settled yet: when to try again (restorer thread only).
    std::map<std::string, std::chrono::steady_clock::time_point> retryAt;
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

}  // namespace korvane::o2cal
