#pragma once

#include "calibration/CalibrationState.h"
#include "calibrationdata/PendingCalibrationResults.h"
#include "sensors/VexSensors.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::dblayer {
class DbCalibrationManagement;
}

namespace korvane::sensor {

// The results cut runs left kept (PendingCalibrationResults): one the sensor holds as its
// calibration in force is stored, so that the history holds what the sensor measures with;
// one it does not hold is forgotten. A sensor that cannot tell now is asked again later.
// Threads: pass from any thread, one at a time (the caller's lock); the periodic passes run
// on a thread of their own until destruction.
class LeftCalibrationResults {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    enum class Holding { kHeld, kNotHeld, kUnknown };
    // Whether the result's sensor holds it in force; on kHeld the result is completed with the
    // sensor's id of the calibration.
    using SensorCheck = std::function<Holding(CalibrationResult& result)>;
    // True for a kept result a live run still owns: the run stores it itself.
    using Owned = std::function<bool(const CalibrationResult& kept)>;

    LeftCalibrationResults(std::shared_ptr<PendingCalibrationResults> pending,
                           std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb, SensorCheck check,
                           std::string logName);
    ~LeftCalibrationResults();

    // Calls pass every interval, the first after one, on a thread of its own (the pass takes its locks).
    void startPasses(std::function<void()> pass, std::chrono::milliseconds interval);
    // Waits for a pass under way; no pass starts after it.
    void stopPasses();

    // Passes every two seconds, each settle under ownerMutex; each stored result is reported
    // to added, which the owner may set later (a reference to its member is kept).
    void follow(std::mutex& ownerMutex, std::function<void()> settle,
                const std::function<void(const std::string&)>& added);
    // One pass over every kept result (only onlySensor's, when named, which waits no pause).
    void pass(const Owned& owned, const std::string& onlySensor = std::string());

    // Called with the sensor id after each result stored.
    std::function<void(const std::string&)> onStored;

    PendingCalibrationResults& results() { return *pending; }

private:
    enum class Outcome { kDone, kLater };
    Outcome settle(CalibrationResult& result);
    bool alreadyStored(const CalibrationResult& result) const;

    const std::shared_ptr<PendingCalibrationResults> pending;
    const std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    const SensorCheck check;
    const std::string logName;
    std::map<std::string, std::chrono::steady_clock::time_point> retryAt;

    std::mutex loopMutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread loop;
};

// True while the machine's run on the sensor has not ended: the run stores its result itself.
template <typename Machine>
bool runOwnsSensor(const Machine& machine, const std::string& sensorId) {
    const auto state = machine.getCurrentState();
    if (state == proto::korvane::ds::calibration::kIdle || calib::CalibrationState::isEndState(state)) return false;
    const auto request = machine.getContext()->getInitRequest();
    return request && request->sensorid() == sensorId;
}

// The same instant in two ISO 8601 texts of any zone ("2027-01-02T15:04:05+0100"); false when
// either does not read.
bool sameCalibrationTime(const std::string& first, const std::string& second);

// Whether a sensor's calibration record (its user and completion time) is the one a run of
// userName completed at completedAt wrote: the sensor keeps the first characters of the name only.
inline bool isRunRecord(const std::string& userName, const std::string& completedAt, const std::string& recordUser,
                        const std::string& recordTime) {
    return userName.rfind(recordUser, 0) == 0 && sameCalibrationTime(recordTime, completedAt);
}

// Whether the sensor's newest calibration is the record of the run of userName completed at
// completedAt (isRunRecord); read with fetch(calId, Details&) -> VexApiStatus. calId (and record,
// when given) name it when held.
template <typename Details, typename Fetch>
LeftCalibrationResults::Holding newestCalibrationIs(core::lib::measurement::vex::VexBaseSensor& sensor, Fetch fetch,
                                                    const std::string& userName, const std::string& completedAt,
                                                    std::string& calId, Details* record = nullptr) {
    using Holding = LeftCalibrationResults::Holding;
    using core::lib::measurement::vex::VexApiStatus;
    tessaro::vex::dto::CalibrationListDto list;
    if (sensor.FetchCalibrationList(list) != VexApiStatus::kSuccess) return Holding::kUnknown;
    if (list.payload.empty()) return Holding::kNotHeld;
    Details newest;
    if (fetch(list.payload.front(), newest) != VexApiStatus::kSuccess) return Holding::kUnknown;
    if (!isRunRecord(userName, completedAt, newest.userName, newest.completedAt)) return Holding::kNotHeld;
    calId = list.payload.front();
    if (record) *record = std::move(newest);
    return Holding::kHeld;
}

}  // namespace korvane::sensor
