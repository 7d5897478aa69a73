#pragma once

#include "calibration/CalibrationState.h"
#include "calibration/SensorHolding.h"
#include "calibrationdata/PendingCalibrationResults.h"
#include "sensors/VexSensors.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::dblayer {
class DbCalibrationManagement;
}

namespace korvane::sensor {

// The results cut runs left kept (PendingCalibrationResults): one whose record the sensor took
// is stored, so that the history holds what the sensor measured with; one the sensor shows it
// does not hold (another record in force, its own not among them) once its write can no longer
// land (landingTime after it was kept, on the steady clock) is forgotten, unless its run stopped
// at a failed transfer whose Retry writes it again (retrying): that run decides. Any other answer (a failed read, a
// 404 that may mean a lost sensor, a list read while the write may land still) keeps it, and it
// is asked again later.
// Threads: pass from one thread at a time (passMutex); the periodic passes run on a thread of
// their own until destruction and take the owner's lock only to ask whether a run owns a result,
// never across a request to the sensor manager.
class LeftCalibrationResults {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using Holding = calib::SensorHolding;
    // Whether the result's sensor holds it; on kHeld and kTaken the result is completed with the
    // sensor's id of the calibration.
    using SensorCheck = std::function<Holding(CalibrationResult& result)>;
    // True for a kept result a live run still owns: the run stores it itself. Also the form of
    // retrying: true for a kept result whose run's Retry writes it again.
    using Owned = std::function<bool(const CalibrationResult& kept)>;

    // landingTime: how long after its keep a result's write may land (calib::kRecordLandingTime).
    LeftCalibrationResults(std::shared_ptr<PendingCalibrationResults> pending,
                           std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb, SensorCheck check,
                           std::string logName, std::chrono::milliseconds retryPause = std::chrono::seconds(10),
                           std::chrono::milliseconds landingTime = calib::kRecordLandingTime);
    ~LeftCalibrationResults();

    // Calls pass every interval, the first after one, counted from the end of the one before,
    // on a thread of its own.
    void startPasses(std::function<void()> pass, std::chrono::milliseconds interval);
    // Waits for a pass under way; no pass starts after it.
    void stopPasses();

    // Passes every two seconds; owned and retrying are asked under ownerMutex; each stored result
    // is reported to added, which the owner may set later (a reference to its member is kept).
    void follow(std::mutex& ownerMutex, Owned owned, const std::function<void(const std::string&)>& added,
                Owned retrying = nullptr);
    // One pass over every kept result (only onlySensor's, when named, which waits no pause).
    void pass(const Owned& owned, const std::string& onlySensor = std::string(), const Owned& retrying = nullptr);

    // Called with the sensor id after each result stored.
    std::function<void(const std::string&)> onStored;

    PendingCalibrationResults& results() { return *pending; }

private:
    enum class Outcome { kDone, kLater };
    // keptBy: when the result was kept, just before its write, or later (steady clock).
    // retried: the run's Retry writes it again, so it is never forgotten here.
    Outcome settle(CalibrationResult& result, std::chrono::steady_clock::time_point keptBy, bool retried);

    const std::shared_ptr<PendingCalibrationResults> pending;
    const std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    const SensorCheck check;
    const std::string logName;
    const std::chrono::milliseconds retryPause;
    const std::chrono::milliseconds landingTime;
    std::mutex passMutex;  // one pass at a time; guards retryAt
    std::map<std::string, std::chrono::steady_clock::time_point> retryAt;

    std::mutex loopMutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread loop;
};

// True while the machine's run on the sensor has not ended and has not stopped at a failed
// transfer: the run stores its result itself. A result left by a failed transfer is settled
// like a cut run's, so that the history takes it as soon as it can; the run's retry then finds
// it stored.
template <typename Machine>
bool runOwnsSensor(const Machine& machine, const std::string& sensorId) {
    namespace cal = proto::korvane::ds::calibration;
    const auto state = machine.getCurrentState();
    if (state == cal::kIdle || state == cal::kTransferring_ResultTransferFailed || calib::CalibrationState::isEndState(state)) {
        return false;
    }
    const auto request = machine.getContext()->getInitRequest();
    return request && request->sensorid() == sensorId;
}

// True while the machine's run on the sensor stands at a failed transfer whose Retry writes its
// result again: the write never went out, was refused, or went unanswered. One whose write the
// sensor answered only reads the sensor's records on a Retry.
template <typename Machine>
bool runRetriesWrite(const Machine& machine, const std::string& sensorId) {
    if (machine.getCurrentState() != proto::korvane::ds::calibration::kTransferring_ResultTransferFailed) return false;
    const auto run = machine.getContext();
    const auto request = run->getInitRequest();
    return request && request->sensorid() == sensorId &&
           (!run->isResultSentToSensor() || run->getUnansweredWriteAt().has_value());
}

// Whether a record write sent at sentBy or before (steady clock) may land still: the sensor
// manager applies none later than landingTime after it went out.
bool writeMayStillLand(std::chrono::steady_clock::time_point sentBy,
                       std::chrono::milliseconds landingTime = calib::kRecordLandingTime);

// The same instant in two ISO 8601 texts of any zone ("2027-01-02T15:04:05+0100"), to the
// second; false when either does not read.
bool sameCalibrationTime(const std::string& first, const std::string& second);

// What marks a sensor's calibration record: its user, its completion time and the values that
// tell one calibration from another (in the kind's order; a flag counts as 0 or 1).
struct RecordMark {
    std::string user;
    std::string time;
    std::vector<double> values;
};

// The bytes of a sensor's record that hold its user's name.
constexpr std::size_t kSensorUserNameBytes = 16;

// Whether the record is the one a run marked by run wrote: the same instant, the same values to
// the sensor's precision (it keeps single-precision numbers) and the same user as the sensor
// keeps it (the run's user cut to the record's field, kSensorUserNameBytes).
bool isRunRecord(const RecordMark& run, const RecordMark& record);

// How many of the sensor's newest records are searched for a run's.
constexpr std::size_t kRunRecordSearchDepth = 8;

// Where the sensor's records hold one equal to the run's (isRunRecord against run): kHeld when
// the newest does, kTaken when only an older one does (a newer one is in force), kNotHeld when
// the list shows none, kUnknown when a read failed. A record equal to the run's holds the run's
// result whichever of the equal ones the run wrote (another client's of the same user, second
// and values, or one listed twice): the sensor measures with what the run made. Read with
// fetch(calId, Details&) -> VexApiStatus and markOf(const Details&); calId (and record, when
// given) name the newest equal record when found; failed, when given, takes the code of a read
// that failed.
template <typename Details, typename Fetch, typename MarkOf>
LeftCalibrationResults::Holding findRunRecord(core::lib::measurement::vex::VexBaseSensor& sensor, Fetch fetch,
                                              MarkOf markOf, const RecordMark& run, std::string& calId,
                                              Details* record = nullptr,
                                              core::lib::measurement::vex::VexApiStatus* failed = nullptr) {
    using Holding = LeftCalibrationResults::Holding;
    using core::lib::measurement::vex::VexApiStatus;
    const auto unknown = [failed](VexApiStatus code) {
        if (failed) *failed = code;
        return Holding::kUnknown;
    };
    tessaro::vex::dto::CalibrationListDto list;
    const VexApiStatus listed = sensor.FetchCalibrationList(list);
    if (listed != VexApiStatus::kSuccess) return unknown(listed);
    // An empty list shows no record in force: not known yet.
    if (list.payload.empty()) return unknown(VexApiStatus::kSuccess);
    const std::size_t depth = std::min(list.payload.size(), kRunRecordSearchDepth);
    for (std::size_t i = 0; i < depth; ++i) {
        Details details;
        if (const VexApiStatus read = fetch(list.payload[i], details); read != VexApiStatus::kSuccess) return unknown(read);
        if (!isRunRecord(run, markOf(details))) continue;
        calId = list.payload[i];
        if (record) *record = std::move(details);
        return i == 0 ? Holding::kHeld : Holding::kTaken;
    }
    return Holding::kNotHeld;
}

// The search of a sensor that makes its calibration itself on the run's accept (Details with
// userName, completedAt and bDefault): the record of the accept's user and time that is no return
// to the default, and whose further values (valuesOf) are the run's (runValues).
template <typename Details, typename Fetch, typename ValuesOf>
LeftCalibrationResults::Holding findAcceptedRecord(core::lib::measurement::vex::VexBaseSensor& sensor, Fetch fetch,
                                                   const std::string& user, const std::string& at,
                                                   std::vector<double> runValues, ValuesOf valuesOf,
                                                   std::string& calId, Details& record,
                                                   core::lib::measurement::vex::VexApiStatus* failed = nullptr) {
    const auto markOf = [&valuesOf](const Details& details) {
        RecordMark mark{details.userName, details.completedAt, {details.bDefault ? 1.0 : 0.0}};
        for (const double value : valuesOf(details)) mark.values.push_back(value);
        return mark;
    };
    RecordMark run{user, at, {0.0}};
    run.values.insert(run.values.end(), runValues.begin(), runValues.end());
    return findRunRecord<Details>(sensor, fetch, markOf, run, calId, &record, failed);
}

}  // namespace korvane::sensor
