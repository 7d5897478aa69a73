/*
 * Runs the turbidity calibration on the sensor. A request checks and changes the state of the
 * sensor's entry under the mutex, then hands the slow part to a worker thread and returns at once;
 * callers follow the progress through GetCalibStatus. The worker sends a command, polls the status
 * flags until the matching bit has come and gone, and publishes the result in the entry. Points 1
 * to 3 are measured in order, and accepting them or the factory state writes the calibration
 * record and returns the entry to idle. Sensor calls are made without the mutex, so status
 * requests are not held up by them.
 */
#include "calibration/TurbidityCalibration.h"

#include "VEX_Comm/DebugOut.h"
#include "store/CalibrationNames.h"
#include "store/SensorTime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

using namespace sensorstore;

namespace {

// The start and the factory reset share bit 0x10. Only one step runs per sensor, so the command
// sent before the wait decides what the bit means.
constexpr uint64_t kStartBit = 0x10, kPointBit = 0x20, kCompleteBit = 0x02, kFactoryBit = 0x10;
// Each limit covers the whole wait, from before the bit is first seen until it has cleared again.
constexpr int64_t kStartLimitMs = 60000, kPointLimitMs = 180000, kCompleteLimitMs = 60000, kFactoryLimitMs = 60000;
constexpr int64_t kPollMs = 250;

const char* outcomeName(int outcome) {
    switch (outcome) {
        case TurbidityCalibrationReal::kDone: return "done";
        case TurbidityCalibrationReal::kTimeout: return "timeout";
        case TurbidityCalibrationReal::kCancelled: return "cancelled";
        case TurbidityCalibrationReal::kFailed: return "failed";
        default: return "?";
    }
}

// Clears the measurement pause on every way out of a step.
class MeasurementPause {
public:
    // Keeps references only, so the access object and the id must outlive the pause. In the
    // worker, both do: the id is the copy held by the thread's job.
    MeasurementPause(const TurbiditySensorAccess& access, const std::string& id) : access(access), id(id) {
        access.pauseMeasurement(id, true);
    }
    ~MeasurementPause() { release(); }
    // May be called early to resume measuring before the step ends; the flag then keeps the
    // destructor from resuming a second time.
    void release() {
        if (active) access.pauseMeasurement(id, false);
        active = false;
    }

private:
    const TurbiditySensorAccess& access;
    const std::string& id;
    bool active = true;
};

// Maps the sensor's rating to the value kept in the record: 0 and 1 stay as they are, and
// everything above becomes 4, for example 2 gives 4.
uint8_t recordQuality(uint8_t rating) { return rating <= 1 ? rating : 4; }

}  // namespace

// Based on the steady clock, so changes of the system time do not disturb the time limits. Only
// differences between two values have a meaning.
int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only the sleep and the clock have defaults. The other functions are called without a check for
// being set, so the creator must supply them.
TurbidityCalibrationReal::TurbidityCalibrationReal(TurbiditySensorAccess a) : access(std::move(a)) {
    if (!access.sleepMs) access.sleepMs = [](int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    if (!access.now) access.now = monotonicNanoseconds;
}

TurbidityCalibrationReal::~TurbidityCalibrationReal() {
    try {
        // The threads are taken out under the lock but joined after it, because a worker needs the
        // mutex to publish its result. All stop flags are set before the first join, so the
        // workers wind down side by side.
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& entry : entries) {
                entry.second.stopFlag->store(true);
                if (entry.second.worker.joinable()) workers.push_back(std::move(entry.second.worker));
            }
        }
        for (auto& worker : workers) worker.join();
    } catch (const std::exception& e) {
        DebugOut("TurbidityCalReal: stopping the calibration threads failed: %s\n", e.what());
    } catch (...) {
        DebugOut("TurbidityCalReal: stopping the calibration threads failed\n");
    }
}

// Creates the entry if there is none. The caller must hold the mutex; the reference stays valid
// while other sensors are added, but not after this sensor's entry is erased.
TurbidityCalibrationReal::TurbidityCalEntry& TurbidityCalibrationReal::entryLocked(const std::string& id) { return entries[id]; }

// Leaves the worker and its stop flag alone, since a worker calls this on its own entry and
// destroying a joinable std::thread ends the process. Standards and quality stay too; point 1
// clears them.
void TurbidityCalibrationReal::resetLocked(TurbidityCalEntry& e) {
    e.status = TurbidityCalibrationStatus{};
    e.lastPoint = 0;
    e.startedInSensor = false;
}

// A finished thread remains joinable, so the previous worker has to be joined before its place is
// reused. The join is done unlocked, and the loop then looks again because another call may have
// filled the place meanwhile. Must not be called with the mutex held or from the worker itself.
void TurbidityCalibrationReal::startWorker(const std::string& id, std::function<void()> job) {
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        TurbidityCalEntry& e = entryLocked(id);
        if (!e.worker.joinable()) {
            e.worker = std::thread(std::move(job));
            return;
        }
        std::thread old = std::move(e.worker);
        lock.unlock();
        old.join();
    }
}

void TurbidityCalibrationReal::stopWorker(const std::string& id) {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex);
        TurbidityCalEntry& e = entryLocked(id);
        // Setting the flag and taking the thread in one locked section means that a second caller
        // finds nothing to join, so no thread is joined twice.
        e.stopFlag->store(true);
        worker = std::move(e.worker);
    }
    if (worker.joinable()) worker.join();
}

// Reports success only after the bit has been read as set and then as clear; a bit that is clear
// from the start just means waiting on. With mask 0x10, the readings 0x00, 0x10, 0x10, 0x00 give
// kDone at the fourth.
int TurbidityCalibrationReal::waitStatusBit(const std::string& id, uint64_t mask, const StopFlag& stop, int64_t limitMs) {
    const int64_t start = access.now();
    bool seen = false;
    for (;;) {
        if (stop->load()) return kCancelled;
        uint64_t flags = 0;
        if (!access.readStatusFlags(id, flags)) {
            // A failed read is tolerated and repeated until the time limit, as long as the sensor
            // still exists.
            if (!access.sensorExists(id)) return kFailed;
        } else if (flags & mask) {
            if (!seen) DebugOut("TurbidityCalReal: %s status 0x%lx, bit 0x%lx set\n", id.c_str(), flags, mask);
            seen = true;
        } else if (seen) {
            DebugOut("TurbidityCalReal: %s status 0x%lx, bit 0x%lx cleared\n", id.c_str(), flags, mask);
            return kDone;
        }
        // Milliseconds become nanoseconds: 60000 gives 60,000,000,000. The check follows the read,
        // so even a wait that is already late evaluates one last reading.
        if (access.now() - start >= limitMs * 1000000) return kTimeout;
        access.sleepMs(kPollMs);
        if (stop->load()) return kCancelled;
    }
}

// Ends a step in the error state, where further points and a user accept are refused until
// DoCancel, ClearSession or a completed factory reset clears it. Pass true for cancelInSensor only
// while a calibration is open in the sensor.
void TurbidityCalibrationReal::failStep(const std::string& id, int error, bool cancelInSensor) {
    if (cancelInSensor && !access.turbCancelCal(id))
        DebugOut("TurbidityCalReal: %s A.9134 after an error failed\n", id.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    TurbidityCalEntry& e = entryLocked(id);
    if (cancelInSensor) e.startedInSensor = false;
    e.status.state = kTurbCalError;
    e.status.error = error;
    DebugOut("TurbidityCalReal: %s step failed: error %d\n", id.c_str(), error);
}

// Records whether the sensor has an open calibration, which tells DoCancel and the factory reset
// whether a cancel command is needed.
void TurbidityCalibrationReal::setStarted(const std::string& id, bool started) {
    std::lock_guard<std::mutex> lock(mutex);
    entryLocked(id).startedInSensor = started;
}

bool TurbidityCalibrationReal::GetCalibStatus(const std::string& id, TurbidityCalibrationStatus& status) {
    std::lock_guard<std::mutex> lock(mutex);
    // Looks up without creating, so polling an unknown sensor adds no entry and yields the default
    // status.
    const auto it = entries.find(id);
    status = it == entries.end() ? TurbidityCalibrationStatus{} : it->second.status;
    return true;
}

int TurbidityCalibrationReal::DoCalPoint(const std::string& id, int p, double standard) {
    StopFlag stop;
    {
        std::lock_guard<std::mutex> lock(mutex);
        TurbidityCalEntry& e = entryLocked(id);
        switch (e.status.state) {
            case kTurbCalPointInProgress: return 1;
            case kTurbIdle:
                if (p != 1) return 3;
                // A new session begins here, so values left over from the previous one are
                // removed.
                std::fill(std::begin(e.standards), std::end(e.standards), 0.0);
                e.lastPoint = 0;
                e.quality = 0;
                break;
            case kTurbCalPointDone:
                if (p != e.status.calPoint + 1 || p > 3) return 3;
                break;
            default: return 2;
        }
        // The state changes before the worker starts, so a second request arriving now already
        // gets 1.
        e.status = {kTurbCalPointInProgress, p, standard, 0};
        // Each step gets a flag of its own. A stop meant for an earlier step cannot end this one,
        // and an earlier worker never sees its stop withdrawn.
        e.stopFlag = stop = std::make_shared<std::atomic<bool>>(false);
    }
    DebugOut("TurbidityCalReal: %s point %d with standard %.1f\n", id.c_str(), p, standard);
    startWorker(id, [this, id, p, standard, stop] {
        // A cancel can arrive between releasing the lock and starting the thread; this check then
        // keeps the sensor from receiving any command.
        if (!stop->load()) runPoint(id, p, standard, stop);
    });
    return 0;
}

void TurbidityCalibrationReal::runPoint(const std::string& id, int p, double standard, const StopFlag& stop) {
    MeasurementPause pause(access, id);
    if (p == 1) {
        VT_CALSETTING setting{};
        if (!access.turbStartCal(id, setting)) {
            DebugOut("TurbidityCalReal: %s A.9030 failed\n", id.c_str());
            return failStep(id, kTurbErrorSensorTimeout, false);
        }
        // Set before the wait, so that a cancel during the wait also cancels in the sensor.
        setStarted(id, true);
        const int outcome = waitStatusBit(id, kStartBit, stop, kStartLimitMs);
        // A cancelled worker leaves the entry untouched; whoever set the flag joins the thread and
        // then tidies up.
        if (outcome == kCancelled) return;
        if (outcome != kDone) {
            DebugOut("TurbidityCalReal: %s start not confirmed (%s)\n", id.c_str(), outcomeName(outcome));
            return failStep(id, kTurbErrorSensorTimeout, true);
        }
    }
    // The sensor counts points from 0, so point 1 is sent as index 0.
    if (!access.turbStartCalPoint(id, p - 1, static_cast<float>(standard))) {
        DebugOut("TurbidityCalReal: %s A.9132 failed\n", id.c_str());
        return failStep(id, kTurbErrorSensorTimeout, true);
    }
    const int outcome = waitStatusBit(id, kPointBit, stop, kPointLimitMs);
    if (outcome == kCancelled) return;
    if (outcome != kDone) {
        DebugOut("TurbidityCalReal: %s point %d not confirmed (%s)\n", id.c_str(), p, outcomeName(outcome));
        return failStep(id, kTurbErrorSensorTimeout, true);
    }
    VEX_VT_CALDATA quality{};
    if (!access.turbReadCalQuality(id, quality)) {
        DebugOut("TurbidityCalReal: %s A.9031 failed\n", id.c_str());
        return failStep(id, kTurbErrorSensorTimeout, true);
    }
    pause.release();
    // A rating of 0 rejects the point and gives up the whole sequence, so measuring has to begin
    // again at point 1 after a cancel.
    if (quality.quality == 0) {
        DebugOut("TurbidityCalReal: %s point %d rated 0\n", id.c_str(), p);
        return failStep(id, kTurbErrorInvalidCalPoint, true);
    }
    std::lock_guard<std::mutex> lock(mutex);
    TurbidityCalEntry& e = entryLocked(id);
    e.standards[p - 1] = standard;
    // Each point overwrites the rating, so the record later carries that of the last point.
    e.quality = quality.quality;
    e.lastPoint = p;
    e.status.state = kTurbCalPointDone;
    DebugOut("TurbidityCalReal: %s point %d done, quality %u\n", id.c_str(), p, static_cast<unsigned>(quality.quality));
}

int TurbidityCalibrationReal::AcceptCalibration(const std::string& id, const std::string& completedAt,
                                                 const std::string& userName, bool bDefault) {
    uint32_t time = 0;
    try {
        // Parsed before anything is changed, so an invalid time leaves the session as it was.
        time = sensorTimeFromIso8601(completedAt);
    } catch (const std::exception&) {
        DebugOut("TurbidityCalReal: %s invalid completedAt %s\n", id.c_str(), completedAt.c_str());
        return 2;
    }
    StopFlag stop;
    bool startedInSensor = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        TurbidityCalEntry& e = entryLocked(id);
        const int state = e.status.state;
        if (bDefault) {
            // The factory state may be requested when idle, after an error or between points, but
            // not while a worker is busy.
            if (state == kTurbCalPointInProgress || state == kTurbAcceptInProgress) return 1;
        } else if (state != kTurbCalPointDone || e.status.calPoint < 2) {
            return 2;
        }
        e.status.state = kTurbAcceptInProgress;
        e.status.error = 0;
        e.stopFlag = stop = std::make_shared<std::atomic<bool>>(false);
        startedInSensor = e.startedInSensor;
    }
    DebugOut("TurbidityCalReal: %s accept (default %d) at %s by '%s'\n", id.c_str(), bDefault ? 1 : 0,
             completedAt.c_str(), userName.c_str());
    if (bDefault)
        startWorker(id, [=] {
            // The job holds copies of the strings and the shared flag, because the request that
            // passed them returns before the worker is done.
            if (!stop->load()) runFactory(id, time, userName, startedInSensor, stop);
        });
    else
        startWorker(id, [=] {
            if (!stop->load()) runAccept(id, time, userName, stop);
        });
    return 0;
}

void TurbidityCalibrationReal::runAccept(const std::string& id, uint32_t time, const std::string& user,
                                         const StopFlag& stop) {
    MeasurementPause pause(access, id);
    if (!access.turbCompleteCal(id, static_cast<int32_t>(time))) {
        DebugOut("TurbidityCalReal: %s A.9133 failed\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, true);
    }
    const int outcome = waitStatusBit(id, kCompleteBit, stop, kCompleteLimitMs);
    if (outcome == kCancelled) return;
    if (outcome != kDone) {
        DebugOut("TurbidityCalReal: %s completion not confirmed (%s)\n", id.c_str(), outcomeName(outcome));
        return failStep(id, kTurbErrorAcceptFailed, true);
    }
    pause.release();
    double standards[3];
    int lastPoint = 0;
    uint8_t quality = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        TurbidityCalEntry& e = entryLocked(id);
        // The sensor has completed the calibration, so nothing is left open to cancel; the
        // failures below therefore pass false.
        e.startedInSensor = false;
        std::copy(std::begin(e.standards), std::end(e.standards), standards);
        lastPoint = std::min(e.lastPoint, 3);
        quality = e.quality;
    }
    tagTrbCal record;
    const bool hasCurrent = access.readCalibrationRecord(id, record);  // its bytes carry over
    if (!hasCurrent) record = tagTrbCal();
    bool ntu = false;
    if (!access.readMenuMode(id, ntu)) ntu = false;
    uint8_t* b = record.bytes.data();
    // The points just measured replace the current user calibration's first points; its further
    // points stay, as the sensor keeps them. A factory-state record has no points to keep.
    int count = lastPoint;
    // Must run before bytes 17 and 18 are overwritten. With two points measured over a user record
    // of three, the count stays 3 and bytes 12 to 15 keep the old third standard.
    if (hasCurrent && b[18] == 0) count = std::max(lastPoint, b[17] & 3);
    for (int i = 0; i < lastPoint; ++i) putF32(b, 4 + 4 * static_cast<std::size_t>(i), static_cast<float>(standards[i]));
    putU32(b, 0, time);
    b[16] = recordQuality(quality);
    // The low two bits hold the point count and bit 4 the menu mode: three points with the mode
    // set give 0x13.
    b[17] = static_cast<uint8_t>(((ntu ? 1 : 0) << 4) | (count & 3));
    b[18] = 0;
    b[19] = 0;
    putText(b, 20, 16, user);
    if (!access.turbStoreCalibration(id, record)) {
        DebugOut("TurbidityCalReal: %s A.9101 failed\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    if (!access.turbSetCalibratedInMenu(id, true)) {
        DebugOut("TurbidityCalReal: %s menu marks failed, calibration stays in the sensor\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    DebugOut("TurbidityCalReal: %s calibration with %d points stored\n", id.c_str(), count);
    std::lock_guard<std::mutex> lock(mutex);
    // Success shows as the return to idle, with no error set.
    resetLocked(entryLocked(id));
}

void TurbidityCalibrationReal::runFactory(const std::string& id, uint32_t time, const std::string& user,
                                          bool startedInSensor, const StopFlag& stop) {
    // An open calibration is closed before the reset. If the cancel fails, this is only logged and
    // the reset is still attempted.
    if (startedInSensor) {
        if (!access.turbCancelCal(id))
            DebugOut("TurbidityCalReal: %s A.9134 before the factory state failed\n", id.c_str());
        setStarted(id, false);
    }
    MeasurementPause pause(access, id);
    if (!access.turbCalFactoryReset(id)) {
        DebugOut("TurbidityCalReal: %s A.9135 failed\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    const int outcome = waitStatusBit(id, kFactoryBit, stop, kFactoryLimitMs);
    if (outcome == kCancelled) return;
    if (outcome != kDone) {
        DebugOut("TurbidityCalReal: %s factory state not confirmed (%s)\n", id.c_str(), outcomeName(outcome));
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    pause.release();
    tagTrbCal record;
    const bool current = access.readCalibrationRecord(id, record);
    if (!current) record = tagTrbCal{};
    uint8_t* b = record.bytes.data();
    putU32(b, 0, time);
    b[16] = 0;
    // Clears just the point count and keeps the other bits, so 0x13 becomes 0x10. The old
    // standards stay in their bytes, but byte 18 marks them as not to be carried over by a later
    // accept.
    b[17] = static_cast<uint8_t>(b[17] & ~3);
    b[18] = 1;
    b[19] = 0;
    putText(b, 20, 16, user);
    if (!access.turbStoreCalibration(id, record)) {
        DebugOut("TurbidityCalReal: %s A.9101 of the reset record failed\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    if (!access.turbSetCalibratedInMenu(id, false)) {
        DebugOut("TurbidityCalReal: %s menu mark of the factory state failed\n", id.c_str());
        return failStep(id, kTurbErrorAcceptFailed, false);
    }
    DebugOut("TurbidityCalReal: %s factory state stored\n", id.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    resetLocked(entryLocked(id));
}

int TurbidityCalibrationReal::DoCancel(const std::string& id) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = entries.find(id);
        // ENOENT has the value 2, the interface's code for nothing to cancel. An error state does
        // not count as idle, so cancelling also clears an error.
        if (it == entries.end() || it->second.status.state == kTurbIdle) return ENOENT;
    }
    // Blocks until the worker notices its flag, which can take a poll pause of 250 ms plus a
    // sensor call in progress.
    stopWorker(id);
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Read only after the join, since the worker may change it up to its end.
        started = entryLocked(id).startedInSensor;
    }
    if (started) {
        DebugOut("TurbidityCalReal: %s cancel in the sensor\n", id.c_str());
        if (!access.turbCancelCal(id)) DebugOut("TurbidityCalReal: %s A.9134 failed\n", id.c_str());
    }
    std::lock_guard<std::mutex> lock(mutex);
    resetLocked(entryLocked(id));
    return 0;
}

void TurbidityCalibrationReal::ClearSession(const std::string& id) {
    // The worker must be gone before the erase: destroying a joinable thread would end the
    // process, and a worker still running would create the entry anew. Unlike DoCancel, this sends
    // no cancel command.
    stopWorker(id);
    std::lock_guard<std::mutex> lock(mutex);
    entries.erase(id);
}
