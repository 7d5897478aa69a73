/*
 * Runs calibrations step by step, with one session per sensor id. The public calls check the
 * session's state, set the new one and start a worker, which waits for stable readings or stores
 * the result and then writes its outcome into the session; callers learn of it by polling
 * GetCalibStatus. The usual path is an optional autoread, a calibration point, then the accept.
 * The object's mutex guards the session map and is taken before a session's own locks, and workers
 * are joined only after it has been released.
 */
#include "calibration/RalvixCalibration.h"

#include "VEX_Comm/DebugOut.h"
#include "calibration/TurbidityCalibration.h"
#include "environment/EnvironmentManager.h"
#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationNames.h"
#include "store/CalibrationRecords.h"

#include <cerrno>
#include <cmath>

using namespace sensorstore;

// The state of one sensor's calibration, held by shared pointer so that a worker can finish after
// the session has left the map. stateMutex guards the status, the points and the measured values;
// waitMutex guards cancelRequested and belongs to wake.
struct RalVIKCalibrationBase::CalSession {
    std::string sensorId;
    RalvixCalibrationStatus status;
    float arPO2 = 0, arTemperature = 0;
    std::vector<RalvixCalPoint> points;
    double measuredCurrent = 0;
    float temperature = 0, airPressure = 0;
    // True while a release of the sensor is still owed. The workers leave it alone; the calling
    // side settles it.
    bool sensorPrepared = false;
    std::thread worker;
    std::mutex waitMutex;
    std::condition_variable wake;
    bool cancelRequested = false;
    std::mutex stateMutex;

    int state() {
        std::lock_guard<std::mutex> lock(stateMutex);
        return status.state;
    }
    void setState(int state, int error) {
        std::lock_guard<std::mutex> lock(stateMutex);
        status.state = state;
        status.error = error;
    }
    bool cancelled() {
        std::lock_guard<std::mutex> lock(waitMutex);
        return cancelRequested;
    }
    void requestCancel() {
        {
            // Set under the mutex the worker waits with, so the request cannot fall between its
            // check of the flag and its going to sleep.
            std::lock_guard<std::mutex> lock(waitMutex);
            cancelRequested = true;
        }
        wake.notify_all();
    }
};

namespace {

float currentAirPressure() { return GetEnvironmentManager()->GetAirPressure(); }

}  // namespace

RalVIKCalibrationBase::RalVIKCalibrationBase(BodCalibrationTiming t) : timing(std::move(t)) {
    // A caller may bring its own clock; without one the monotonic clock is used.
    if (!timing.now) timing.now = monotonicNanoseconds;
}

// The workers run methods of this object and have to be joined before its members go away.
RalVIKCalibrationBase::~RalVIKCalibrationBase() { stopAllSessions(); }

void RalVIKCalibrationBase::stopAllSessions() {
    std::map<std::string, SessionPtr> stopped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // All sessions are cancelled before the first join, so the workers wind down side by side
        // instead of one after another.
        for (auto& entry : sessions) entry.second->requestCancel();
        stopped.swap(sessions);
    }
    for (auto& entry : stopped)
        if (entry.second->worker.joinable()) entry.second->worker.join();
}

// The caller must hold mutex. An unknown id gets a fresh session, so lookups that must not create
// one use find instead.
RalVIKCalibrationBase::SessionPtr RalVIKCalibrationBase::sessionLocked(const std::string& id) {
    SessionPtr& session = sessions[id];
    if (!session) session = std::make_shared<CalSession>();
    session->sensorId = id;
    return session;
}

// Gives the sensor back once its step has ended, at the next call that looks at the session rather
// than in the worker. A measured point normally keeps the sensor, because it may still be
// accepted; only DoCancel passes includeCalPointDone to give it up. Clearing the flag prevents a
// second release.
void RalVIKCalibrationBase::applyReleaseRule(CalSession& s, bool includeCalPointDone) {
    const int state = s.state();
    if (s.sensorPrepared &&
        (state == kBodIdle || state == kBodCalError || (includeCalPointDone && state == kBodCalPointDone))) {
        releaseSensor(s.sensorId);
        s.sensorPrepared = false;
    }
}

void RalVIKCalibrationBase::startWorker(const SessionPtr& session, std::function<void()> job,
                                        std::unique_lock<std::mutex>& lock) {
    // Assigning to a std::thread that is still joinable ends the program, so the old one is moved
    // out first. Callers start a step only from states in which the previous worker has written
    // its outcome, so the join below is short.
    std::thread old = std::move(session->worker);
    {
        std::lock_guard<std::mutex> waitLock(session->waitMutex);
        // Must come before the new thread starts, or a cancel left from the previous step would
        // stop it at once.
        session->cancelRequested = false;
    }
    session->worker = std::thread(std::move(job));
    lock.unlock();
    if (old.joinable()) old.join();
}

bool RalVIKCalibrationBase::GetCalibStatus(const std::string& id, RalvixCalibrationStatus& status) {
    DebugOut("RalVIKCal::GetCalibStatus uuid=%s\n", id.c_str());
    std::unique_lock<std::mutex> lock(mutex);
    const auto it = sessions.find(id);
    if (it == sessions.end()) {
        status = RalvixCalibrationStatus{};
        DebugOut("RalVIKCal::GetCalibStatus uuid=%s NO SESSION\n", id.c_str());
        return true;
    }
    SessionPtr session = it->second;
    {
        std::lock_guard<std::mutex> stateLock(session->stateMutex);
        status = session->status;
    }
    applyReleaseRule(*session, false);
    // Idle with a worker still attached means that a step has run to its end, for instance a
    // successful accept. The session is removed and the caller gets the default status, just as
    // for an unknown id.
    if (status.state == kBodIdle && session->worker.joinable()) {
        sessions.erase(it);
        lock.unlock();
        session->worker.join();
        status = RalvixCalibrationStatus{};
    }
    DebugOut("RalVIKCal::GetCalibStatus -> state=%s calPoint=%d standardValue=%.3f error=%s\n",
             bodCalStateName(status.state).c_str(), status.calPoint, status.standardValue,
             bodCalErrorName(status.error).c_str());
    return true;
}

// Returns 0 when the measurement was started, 1 when one is already running, 2 when the sensor
// cannot be prepared or the state forbids it, and 3 for an unsupported point or standard value.
int RalVIKCalibrationBase::DoCalPoint(const std::string& id, int p, double v) {
    DebugOut("RalVIKCal::DoCalPoint uuid=%s calPoint=%d standardValue=%.3f\n", id.c_str(), p, v);
    if (!prepareSensor(id)) return 2;
    std::unique_lock<std::mutex> lock(mutex);
    SessionPtr session = sessionLocked(id);
    applyReleaseRule(*session, false);
    const int state = session->state();
    if (state == kBodCalPointInProgress) return 1;
    // Only point 1 with a standard near 0 or 100 is accepted: 0.005 counts as zero and 100 as
    // full, while 50 and exactly 99.99 are refused with 3.
    const bool zero = v >= -0.01 && v <= 0.01;
    const bool full = v > 99.99 && v <= 100.01;
    if (p != 1 || !(zero || full)) return 3;
    // A measured point has to be accepted or cancelled before another is taken. A finished
    // autoread does not stand in the way.
    if (state == kBodArInProgress || state == kBodCalPointDone || state == kBodAcceptInProgress) return 2;
    {
        // Set before the worker starts, since runCalPoint reports success only while the state is
        // still in progress.
        std::lock_guard<std::mutex> stateLock(session->stateMutex);
        session->status = {kBodCalPointInProgress, 1, v, 0};
        session->points = {RalvixCalPoint{1, v}};
    }
    session->sensorPrepared = true;
    startWorker(session, [this, session, v] { runCalPoint(session, 1, v); }, lock);
    return 0;
}

int RalVIKCalibrationBase::DoAutoread(const std::string& id) {
    DebugOut("RalVIKCal::DoAutoread uuid=%s\n", id.c_str());
    if (!prepareSensor(id)) return 2;
    std::unique_lock<std::mutex> lock(mutex);
    SessionPtr session = sessionLocked(id);
    applyReleaseRule(*session, false);
    const int state = session->state();
    if (state == kBodArInProgress) return 1;
    // A finished autoread is not restarted from here: DoAutoreadCancel has to remove it first.
    if (state != kBodIdle && state != kBodArTimeout && state != kBodCalError) return 2;
    {
        std::lock_guard<std::mutex> stateLock(session->stateMutex);
        session->status = {kBodArInProgress, 0, 0, 0};
        session->arPO2 = session->arTemperature = 0;
    }
    session->sensorPrepared = false;
    startWorker(session, [this, session] { runAutoread(session); }, lock);
    return 0;
}

bool RalVIKCalibrationBase::GetAutoreadResult(const std::string& id, AutoReadResult& result) {
    DebugOut("RalVIKCal::GetAutoreadResult uuid=%s\n", id.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = sessions.find(id);
    if (it == sessions.end()) {
        DebugOut("RalVIKCal::GetAutoreadResult uuid=%s NO SESSION\n", id.c_str());
        return false;
    }
    std::lock_guard<std::mutex> stateLock(it->second->stateMutex);
    // The result can be read only until the next step begins, because starting a calibration point
    // replaces this state.
    if (it->second->status.state != kBodArDone) return false;
    result = {it->second->arPO2, it->second->arTemperature};
    DebugOut("RalVIKCal::GetAutoreadResult -> pO2=%.2f temperature=%.1f\n", result.pO2, result.temperature);
    return true;
}

int RalVIKCalibrationBase::DoAutoreadCancel(const std::string& id) {
    DebugOut("RalVIKCal::DoAutoreadCancel uuid=%s\n", id.c_str());
    std::unique_lock<std::mutex> lock(mutex);
    const auto it = sessions.find(id);
    if (it == sessions.end()) return ENOENT;
    SessionPtr session = it->second;
    applyReleaseRule(*session, false);
    const int state = session->state();
    // Sessions in a calibration or accept step are left untouched and reported as ENOENT, like an
    // unknown id.
    if (state != kBodArInProgress && state != kBodArDone && state != kBodArTimeout) return ENOENT;
    if (state == kBodArInProgress) session->requestCancel();
    sessions.erase(it);
    lock.unlock();
    if (session->worker.joinable()) session->worker.join();
    return 0;
}

int RalVIKCalibrationBase::DoCancel(const std::string& id) {
    DebugOut("RalVIKCal::DoCancel uuid=%s\n", id.c_str());
    std::unique_lock<std::mutex> lock(mutex);
    const auto it = sessions.find(id);
    if (it == sessions.end()) return ENOENT;
    SessionPtr session = it->second;
    // Removed from the map first, so that a call arriving during the join below gets a new session
    // instead of the one being ended.
    sessions.erase(it);
    applyReleaseRule(*session, true);
    const bool idle = session->state() == kBodIdle;
    // The flag wakes a worker waiting for samples. runAccept does not look at it, so a cancel
    // during the accept waits until storing has ended.
    if (!idle) session->requestCancel();
    lock.unlock();
    if (session->worker.joinable()) session->worker.join();
    if (session->sensorPrepared) releaseSensor(id);  // a step cancelled on its way owes the release
    return idle ? ENOENT : 0;
}

int RalVIKCalibrationBase::AcceptCalibration(const std::string& id, const std::string& completedAt,
                                             const std::string& userName, bool bDefault) {
    DebugOut("RalVIKCal::AcceptCalibration uuid=%s userName=%s bDefault=%d\n", id.c_str(), userName.c_str(),
             bDefault ? 1 : 0);
    std::unique_lock<std::mutex> lock(mutex);
    SessionPtr session = sessionLocked(id);
    const int state = session->state();
    // A default calibration needs no measurement and starts from idle; a measured one needs a
    // finished calibration point.
    if (bDefault ? state != kBodIdle : state != kBodCalPointDone) return 2;
    // Makes applyReleaseRule release the sensor after a default accept too, although no
    // calibration point came before it.
    if (bDefault) session->sensorPrepared = true;
    session->setState(kBodAcceptInProgress, 0);
    // The strings are captured by copy because the worker outlives this call and its arguments.
    startWorker(session, [=] { runAccept(session, completedAt, userName, bDefault); }, lock);
    return 0;
}

// Feeds new samples to three drift detectors until x and y are stable, then returns the fitted
// values rather than the last raw ones. z is fitted along with them but does not hold up the
// result. A failed read and an exceeded time limit both end as Failed.
RalVIKCalibrationBase::WaitResult RalVIKCalibrationBase::waitForStableSample(CalSession& s, RalvixStableSample& out) {
    DriftDetector dx, dy, dz;
    dx.init(20, 0.04, 0.4);
    dy.init(15, 0.03, 0.3);
    dz.init(20, 0.04, 0.4);
    const int64_t start = timing.now();
    int64_t lastTakenAtMs = 0;
    for (;;) {
        RalvixStableSample sample;
        if (!readStabilitySample(s.sensorId, sample)) return WaitResult::Failed;
        // Only a reading made since the one taken before: the sensor's last one stays until the next.
        const bool made = sample.measuredAtMs > lastTakenAtMs;
        if (made) {
            lastTakenAtMs = sample.measuredAtMs;
            dx.add(sample.x);
            dy.add(sample.y);
            dz.add(sample.z);
        }
        if (made && dx.isStable() && dy.isStable()) {
            out = {static_cast<float>(dx.fittedValue()), static_cast<float>(dy.fittedValue()),
                   static_cast<float>(dz.fittedValue())};
            return WaitResult::Stable;
        }
        // Checked after stability, so a sample that settles the values still counts when the limit
        // has just passed.
        if (timing.now() - start > timing.stabilityLimitNs) return WaitResult::Failed;
        std::unique_lock<std::mutex> lock(s.waitMutex);
        // Serves as the pause between samples. The predicate is tested before sleeping, so a
        // cancel that came during the read takes effect at once.
        if (s.wake.wait_for(lock, timing.sampleInterval, [&s] { return s.cancelRequested; }))
            return WaitResult::Cancelled;
    }
}

void RalVIKCalibrationBase::runAutoread(const SessionPtr& session) {
    RalvixStableSample sample;
    const WaitResult result = waitForStableSample(*session, sample);
    std::lock_guard<std::mutex> lock(session->stateMutex);
    if (result == WaitResult::Stable) {
        if (session->status.state == kBodArInProgress) {
            session->status.state = kBodArDone;
            session->arPO2 = sample.x;
            session->arTemperature = sample.y;
        }
    } else if (result == WaitResult::Cancelled) {
        session->status.state = kBodIdle;
        session->status.error = kBodErrorUserCanceled;
    } else {
        // Reached for a failed read as well as for the time limit, since waitForStableSample does
        // not tell them apart.
        session->status.state = kBodArTimeout;
        session->status.error = 0;
    }
}

void RalVIKCalibrationBase::runCalPoint(const SessionPtr& session, int point, double standardValue) {
    RalvixStableSample sample;
    const WaitResult result = waitForStableSample(*session, sample);
    if (result != WaitResult::Stable) {
        // A cancelled step writes no error: the one who cancelled is already ending the session.
        if (result == WaitResult::Failed && !session->cancelled()) session->setState(kBodCalError, kBodErrorSensorTimeout);
        return;
    }
    RalvixCalPointMeasurement m;
    m.sensorId = session->sensorId;
    m.calPoint = point;
    m.standardValue = standardValue;
    m.isZero = std::fabs(standardValue) <= 0.01;
    m.measuredCurrent = sample.z;
    m.temperature = sample.y;
    m.airPressure = currentAirPressure();
    int error = 0;
    // Called without stateMutex, so the status can be polled while the measurement is evaluated. A
    // false return turns the session into an error with the code left in error.
    if (onCalPointMeasured(m, error)) {
        std::lock_guard<std::mutex> lock(session->stateMutex);
        if (session->status.state == kBodCalPointInProgress) {
            session->status.state = kBodCalPointDone;
            session->measuredCurrent = m.measuredCurrent;
            session->temperature = m.temperature;
            session->airPressure = m.airPressure;
        }
    } else if (!session->cancelled()) {
        session->setState(kBodCalError, error);
    }
}

void RalVIKCalibrationBase::runAccept(const SessionPtr& session, const std::string& completedAt,
                                      const std::string& userName, bool bDefault) {
    RalvixAcceptRecord record;
    {
        // Everything needed is copied under the lock, and storing then works on the copy without
        // blocking status calls.
        std::lock_guard<std::mutex> lock(session->stateMutex);
        record.sensorId = session->sensorId;
        record.completedAt = completedAt;
        record.userName = userName;
        record.bDefault = bDefault;
        // True for a measured standard near 0, such as 0.005, and false for 100 or a default
        // calibration.
        record.zeroCal = !bDefault && !session->points.empty() && std::fabs(session->points.back().standardValue) <= 0.01;
        record.points = session->points;
        record.measuredCurrent = session->measuredCurrent;
        record.temperature = session->temperature;
        record.airPressure = session->airPressure;
    }
    int error = 0;
    try {
        persistCalibration(record, error);
    } catch (const std::exception& e) {
        DebugOut("RalVIKCal::persistCalibration uuid=%s failed: %s\n", record.sensorId.c_str(), e.what());
        error = kBodErrorAcceptFailed;
    }
    std::lock_guard<std::mutex> lock(session->stateMutex);
    if (error == 0) {
        // Success has no state of its own: the session returns to the default status, and the next
        // GetCalibStatus removes it.
        session->status = RalvixCalibrationStatus{};
        session->points.clear();
        session->measuredCurrent = 0;
        session->temperature = session->airPressure = 0;
    } else {
        session->status.state = kBodCalError;
        session->status.error = error;
    }
}

// Builds the JSON record of an accepted calibration and stores it under the sensor's id. The user,
// the flags and the points are written in every case, the measured values only on request.
void storeBodCalibrationDocument(const RalvixAcceptRecord& record, bool withMeasurement, bool bValid, int quality,
                                 const std::optional<AmperometricCalResult>& result) {
    JsonDocument d;
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "payloadType", kRalvikPayloadType, a);
    jsonAddString(d, "payloadVersion", "0.0.1", a);
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", record.completedAt, a);
    jsonAddString(p, "userName", record.userName, a);
    jsonAdd(p, "bDefault", JsonValue(record.bDefault), a);
    jsonAdd(p, "bValid", JsonValue(bValid), a);
    jsonAdd(p, "zeroCal", JsonValue(record.zeroCal), a);
    JsonValue points(rapidjson::kArrayType);
    for (const RalvixCalPoint& point : record.points) {
        JsonValue item(rapidjson::kObjectType);
        jsonAdd(item, "calPoint", JsonValue(point.calPoint), a);
        jsonAdd(item, "standardValue", jsonNumberOrNull(point.standardValue), a);
        points.PushBack(item, a);
    }
    jsonAdd(p, "calPoints", std::move(points), a);
    jsonAdd(p, "calPointCount", JsonValue(static_cast<unsigned>(record.points.size())), a);
    // A default calibration or one without points has nothing measured, so these fields are left
    // out rather than written as zeros. Slope and zero current additionally need a result.
    if (withMeasurement && !record.bDefault && !record.points.empty()) {
        jsonAdd(p, "standardValue", jsonNumberOrNull(record.points.back().standardValue), a);
        jsonAdd(p, "measuredCurrentInNanoAmpere", jsonNumberOrNull(record.measuredCurrent), a);
        jsonAdd(p, "temperatureInCelsius", jsonNumberOrNull(record.temperature), a);
        jsonAdd(p, "airPressureInMilliBar", jsonNumberOrNull(record.airPressure), a);
        jsonAdd(p, "nQuality", JsonValue(quality), a);
        if (result) {
            jsonAdd(p, "slopeInNanoAmperePerMilliBar", jsonNumberOrNull(result->slope), a);
            jsonAdd(p, "zeroCurrentInNanoAmpere", jsonNumberOrNull(result->zeroCurrent), a);
            jsonAdd(p, "relativeSlope", jsonNumberOrNull(result->relativeSlope), a);
        }
    }
    jsonAdd(d, "payload", std::move(p), a);
    storeCalibration(record.sensorId, d);
}
