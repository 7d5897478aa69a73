/*
 * Simulates the turbidity calibration without a sensor, and holds the process-wide implementation
 * that the free turbidity functions forward to. No thread or timer runs here: a step only notes
 * its start time, and a later call that goes through advancedLocked works out whether the step is
 * over. An accepted calibration is therefore written to the history by the first such call after
 * its time has passed. The sessions are static and guarded by one mutex, so mock instances share
 * them; a second mutex guards the holder.
 */
#include "calibration/TurbidityCalibration.h"

#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationNames.h"

#include <map>
#include <utility>
#include <vector>

using namespace sensorstore;

namespace {

// The elapsed time must exceed these values, so a point ends at exactly 10,000,000,000 ns (10 s)
// and an accept at 2,000,000,000 ns (2 s).
constexpr int64_t kPointNs = 9999999999LL, kAcceptNs = 1999999999LL;

struct MockTurbidityEntry {
    TurbidityCalibrationStatus status;
    int64_t stepStart = 0;
    std::vector<std::pair<int32_t, double>> points;
    // JSON text of an accepted calibration, kept until the simulated accept time is over; empty
    // when nothing waits to be stored.
    std::string pendingRecord;
};

std::mutex& mockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, MockTurbidityEntry>& mockEntries() {
    static std::map<std::string, MockTurbidityEntry> entries;
    return entries;
}

// Used with mockMutex held. A replacement clock must not call back into the mock, because that
// mutex is not recursive.
std::function<int64_t()>& mockClock() {
    static std::function<int64_t()> clock = monotonicNanoseconds;
    return clock;
}

// The entry of a sensor, moved on by the time passed since its step started.
MockTurbidityEntry& advancedLocked(const std::string& id) {
    // The lookup creates a fresh entry for an unknown sensor, so the mock works with any id.
    MockTurbidityEntry& e = mockEntries()[id];
    const int64_t elapsed = mockClock()() - e.stepStart;
    if (e.status.state == kTurbCalPointInProgress && elapsed > kPointNs) e.status.state = kTurbCalPointDone;
    if (e.status.state == kTurbAcceptInProgress && elapsed > kAcceptNs) {
        // Clearing the text after the attempt keeps a record from being stored twice. Text that
        // does not parse is dropped, and the session ends all the same.
        if (!e.pendingRecord.empty()) {
            JsonDocument d;
            if (parseJson(e.pendingRecord, d)) storeCalibration(id, d);
            e.pendingRecord.clear();
        }
        e.status.state = 0;
        e.status.calPoint = 0;
        e.status.standard = 0;
        e.points.clear();
    }
    return e;
}

std::string recordText(const MockTurbidityEntry& e, const std::string& completedAt, const std::string& user,
                       bool bDefault) {
    JsonDocument d;
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "payloadType", kTurbidityPayloadType, a);
    jsonAddString(d, "payloadVersion", "0.0.1", a);
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", completedAt, a);
    jsonAddString(p, "userName", user, a);
    jsonAdd(p, "bDefault", JsonValue(bDefault), a);
    jsonAdd(p, "bValid", JsonValue(true), a);
    JsonValue points(rapidjson::kArrayType);
    for (const auto& point : e.points) {
        JsonValue item(rapidjson::kObjectType);
        jsonAdd(item, "calPoint", JsonValue(point.first), a);
        jsonAdd(item, "standardInNTU", jsonNumberOrNull(point.second), a);
        points.PushBack(item, a);
    }
    jsonAdd(p, "calPoints", std::move(points), a);
    // Counted from e.points, because the JSON array has already been moved into the payload.
    jsonAdd(p, "calPointCount", JsonValue(static_cast<unsigned>(e.points.size())), a);
    jsonAdd(p, "quality", JsonValue(bDefault ? 0 : 2), a);
    jsonAdd(d, "payload", std::move(p), a);
    return toCompactJson(d);
}

}  // namespace

void TurbidityCalibrationMock::setClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(mockMutex());
    // An empty function restores the monotonic clock. The start time of a running step is not
    // converted, so change the clock before a step begins.
    mockClock() = clock ? std::move(clock) : monotonicNanoseconds;
}

bool TurbidityCalibrationMock::GetCalibStatus(const std::string& id, TurbidityCalibrationStatus& status) {
    std::lock_guard<std::mutex> lock(mockMutex());
    status = advancedLocked(id).status;
    return true;
}

int TurbidityCalibrationMock::DoCalPoint(const std::string& id, int p, double standard) {
    std::lock_guard<std::mutex> lock(mockMutex());
    MockTurbidityEntry& e = advancedLocked(id);
    switch (e.status.state) {
        case kTurbCalPointInProgress: return 1;
        case kTurbCalPointDone:
            // Points go strictly upwards: after point 1 only 2 is taken, and after point 3 the
            // next number, 4, fails the upper limit.
            if (p != e.status.calPoint + 1 || p > 3) return 3;
            break;
        case kTurbIdle:
            if (p != 1) return 3;
            break;
        default: return 2;
    }
    e.status = {kTurbCalPointInProgress, p, standard, 0};
    e.stepStart = mockClock()();
    e.points.emplace_back(p, standard);
    return 0;
}

int TurbidityCalibrationMock::DoCancel(const std::string& id) {
    std::lock_guard<std::mutex> lock(mockMutex());
    // Advancing first matters: an accept whose 2 s are over is stored now and leaves nothing to
    // cancel, while a younger one loses its pending record below.
    MockTurbidityEntry& e = advancedLocked(id);
    if (e.status.state < 1 || e.status.state > 4) return 2;
    e.status = TurbidityCalibrationStatus{};
    e.points.clear();
    e.pendingRecord.clear();
    return 0;
}

int TurbidityCalibrationMock::AcceptCalibration(const std::string& id, const std::string& completedAt,
                                                const std::string& userName, bool bDefault) {
    std::lock_guard<std::mutex> lock(mockMutex());
    MockTurbidityEntry& e = advancedLocked(id);
    // A user calibration needs at least two finished points; the factory state can be requested
    // without any.
    if (!bDefault && (e.status.state != kTurbCalPointDone || e.status.calPoint < 2)) return 2;
    e.pendingRecord = recordText(e, completedAt, userName, bDefault);
    e.status.state = kTurbAcceptInProgress;
    e.status.error = 0;
    e.stepStart = mockClock()();
    return 0;
}

void TurbidityCalibrationMock::ClearSession(const std::string& id) {
    std::lock_guard<std::mutex> lock(mockMutex());
    // The entry is replaced without being advanced, so a record still pending is discarded even if
    // its time has passed.
    mockEntries()[id] = MockTurbidityEntry{};
}

namespace {

std::mutex& holderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ITurbidityCalibration>& holder() {
    static std::shared_ptr<ITurbidityCalibration> current;
    return current;
}

}  // namespace

void setTurbidityCalibration(std::shared_ptr<ITurbidityCalibration> calibration) {
    std::lock_guard<std::mutex> lock(holderMutex());
    holder() = calibration ? std::move(calibration) : std::make_shared<TurbidityCalibrationMock>();
}

// Hands out a shared pointer, so an implementation stays alive for a request already using it when
// another one is installed. Without an installed one, the first call creates the mock.
std::shared_ptr<ITurbidityCalibration> getTurbidityCalibration() {
    std::lock_guard<std::mutex> lock(holderMutex());
    if (!holder()) holder() = std::make_shared<TurbidityCalibrationMock>();
    return holder();
}

bool turbidityGetCalibStatus(const std::string& id, TurbidityCalibrationStatus& status) {
    auto calibration = getTurbidityCalibration();
    return calibration->GetCalibStatus(id, status);
}

int turbidityDoCalPoint(const std::string& id, int calPoint, double standard) {
    auto calibration = getTurbidityCalibration();
    return calibration->DoCalPoint(id, calPoint, standard);
}

int turbidityDoCancel(const std::string& id) {
    auto calibration = getTurbidityCalibration();
    return calibration->DoCancel(id);
}

int turbidityAcceptCalibration(const std::string& id, const std::string& completedAt, const std::string& userName,
                               bool bDefault) {
    auto calibration = getTurbidityCalibration();
    return calibration->AcceptCalibration(id, completedAt, userName, bDefault);
}

void turbidityClearSession(const std::string& id) {
    auto calibration = getTurbidityCalibration();
    calibration->ClearSession(id);
}
