/*
 * Calibrates the optical BOD probe by commands to the sensor itself, all sent through the
 * functions in RalvixSensorAccess. At a zero point the worker reads the phase, checks it against
 * the factory value and keeps it in zeroPhases until the accept writes it to the sensor. A
 * saturation point needs no such step, because its saturation value is calculated at accept. An
 * accept writes the values, waits for the sensor to acknowledge them, and stores the calibration
 * record last. Measurement is paused while these commands run.
 */
#include "calibration/RalvixCalibration.h"

#include "VEX_Comm/DebugOut.h"
#include "calibration/TurbidityCalibration.h"
#include "environment/EnvironmentManager.h"
#include "store/CalibrationNames.h"
#include "store/CalibrationRecords.h"
#include "store/SensorTime.h"

#include <chrono>
#include <cmath>

using namespace sensorstore;

namespace {

// Flags with both bits set, 0x06, count as a refusal, because waitForAck tests the NACK bit first.
constexpr uint64_t kAckBit = 0x02, kNackBit = 0x04;
constexpr int64_t kAckLimitNs = 9999999999LL;

// Resumes the measurement on every way out of the scope, early returns included. It keeps
// references only, so the access and the id must outlive it.
class PauseGuard {
public:
    PauseGuard(const RalvixSensorAccess& access, const std::string& id) : access(access), id(id) {
        access.pauseMeasurement(id, true);
    }
    ~PauseGuard() { access.pauseMeasurement(id, false); }

private:
    const RalvixSensorAccess& access;
    const std::string& id;
};

// Lays out the record for the sensor: time at offset 0, user name in the 16 bytes from 36, which
// ends it at 36 + 16 = 52. Byte 32 is set only for a default calibration; bytes 30, 31, 34 and 35
// only for a measured one.
std::vector<uint8_t> calibrationRecord(const RalvixAcceptRecord& r) {
    tagRalvikCal record;
    uint8_t* b = record.bytes.data();
    putU32(b, 0, sensorTimeFromIso8601(r.completedAt));
    if (r.bDefault) {
        b[32] = 1;
    } else {
        b[30] = 4;
        b[31] = r.zeroCal ? 2 : 0;
        b[34] = static_cast<uint8_t>(r.points.size());
        b[35] = 4;
    }
    putText(b, 36, 16, r.userName);
    return std::vector<uint8_t>(record.bytes.begin(), record.bytes.end());
}

}  // namespace

// Only these three functions have a fallback. The others must be set by the caller, since an empty
// std::function throws when called. The acknowledgement wait runs on access.now, not on the clock
// in timing.
RalvixCalibrationReal::RalvixCalibrationReal(RalvixSensorAccess a, BodCalibrationTiming timing)
    : RalVIKCalibrationBase(std::move(timing)), access(std::move(a)) {
    if (!access.airPressure) access.airPressure = [] { return GetEnvironmentManager()->GetAirPressure(); };
    if (!access.sleepMs) access.sleepMs = [](int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    if (!access.now) access.now = monotonicNanoseconds;
}

RalvixCalibrationReal::~RalvixCalibrationReal() { stopAllSessions(); }

bool RalvixCalibrationReal::prepareSensor(const std::string& id) {
    if (access.sensorExists(id)) return true;
    DebugOut("RalvixCalibReal: sensor %s not connected\n", id.c_str());
    return false;
}

bool RalvixCalibrationReal::readStabilitySample(const std::string& id, RalvixStableSample& sample) {
    float pO2 = 0, temperature = 0;
    int64_t measuredAtMs = 0;
    if (!access.readMeasurementPair(id, pO2, temperature, measuredAtMs)) {
        DebugOut("RalvixCalibReal: GetMeasurement failed for %s\n", id.c_str());
        return false;
    }
    DebugOut("RalvixCalibReal: pO2 = %.2f mbar, T = %.1f C for %s\n", pO2, temperature, id.c_str());
    sample = {pO2, temperature, pO2, measuredAtMs};
    return true;
}

// Reads and checks the phase for a zero point; other points pass without touching the sensor. The
// error is written only on failure, and a rejected phase is not kept.
bool RalvixCalibrationReal::onCalPointMeasured(const RalvixCalPointMeasurement& m, int& error) {
    if (!m.isZero) return true;
    const std::string& id = m.sensorId;
    PauseGuard pause(access, id);
    float phase = 0, t0 = 0;
    if (!access.readCurrentPhase(id, phase)) {
        DebugOut("RalvixCalibReal: ReadCurrentPhase after stable failed for %s\n", id.c_str());
        error = kBodErrorSensorTimeout;
        return false;
    }
    DebugOut("RalvixCalibReal: Zero Cal phase = %.3f for %s\n", phase, id.c_str());
    if (!access.readFactoryT0(id, t0)) {
        DebugOut("RalvixCalibReal: ReadFactoryT0 failed for %s\n", id.c_str());
        error = kBodErrorSensorTimeout;
        return false;
    }
    DebugOut("RalvixCalibReal: Factory T0 = %.3f for %s\n", t0, id.c_str());
    // fabs keeps low below high for a negative factory value: 20 allows 14 to 26, and -20 allows
    // -26 to -14. The negated test below also rejects a NaN phase.
    const float low = t0 - 0.3f * std::fabs(t0), high = t0 + 0.3f * std::fabs(t0);
    if (!(phase >= low && phase <= high)) {
        DebugOut("RalvixCalibReal: Zero Cal phase %.3f out of range [%.3f, %.3f] for %s\n", phase, low, high, id.c_str());
        error = kBodErrorInvalidCalPoint;
        return false;
    }
    // Replaces the phase of an earlier zero point, so the accept uses the latest one.
    std::lock_guard<std::mutex> lock(phaseMutex);
    zeroPhases[id] = phase;
    return true;
}

// Polls until the sensor acknowledges or refuses the last command. A failed poll ends the wait at
// once and is not retried.
bool RalvixCalibrationReal::waitForAck(const std::string& id) {
    const int64_t start = access.now();
    for (;;) {
        float pO2 = 0, temperature = 0;
        uint64_t flags = 0;
        if (!access.pollMeasurementFlags(id, pO2, temperature, flags)) {
            DebugOut("RalvixCalibReal: PollMeasurementFlags failed for %s\n", id.c_str());
            return false;
        }
        DebugOut("RalvixCalibReal: sensor read %.3f %.1f (flags=0x%lx) for %s\n", pO2, temperature, flags, id.c_str());
        if (flags & kNackBit) {
            DebugOut("RalvixCalibReal: sensor NACK for %s\n", id.c_str());
            return false;
        }
        if (flags & kAckBit) {
            DebugOut("RalvixCalibReal: sensor ACK for %s\n", id.c_str());
            return true;
        }
        // Tested after the poll, so the flags are read at least once. With 250 ms between polls
        // the limit of just under 10 s allows about 40 of them.
        if (access.now() - start > kAckLimitNs) {
            DebugOut("RalvixCalibReal: ACK timeout for %s\n", id.c_str());
            return false;
        }
        access.sleepMs(250);
    }
}

// Stops at the first step that fails. Each branch sends its values, and the common end waits for
// the acknowledgement before the record is stored.
bool RalvixCalibrationReal::persistSteps(const RalvixAcceptRecord& r) {
    const std::string& id = r.sensorId;
    if (r.bDefault) {
        if (!access.uncalibrate(id)) {
            DebugOut("RalvixCalibReal: Uncalibrate failed for %s\n", id.c_str());
            return false;
        }
    } else if (r.points.empty()) {
        return false;
    } else if (r.zeroCal) {
        float phase = 0;
        {
            // The lock covers only the copy, so other sessions are not held up while this sensor
            // is written. A zero accept needs a phase left by onCalPointMeasured.
            std::lock_guard<std::mutex> lock(phaseMutex);
            const auto it = zeroPhases.find(id);
            if (it == zeroPhases.end()) {
                DebugOut("RalvixCalibReal: No measured phase found for %s\n", id.c_str());
                return false;
            }
            phase = it->second;
        }
        DebugOut("RalvixCalibReal: WriteZeroPhase %.3f to %s\n", phase, id.c_str());
        if (!access.writeZeroPhase(id, phase)) {
            DebugOut("RalvixCalibReal: WriteZeroPhase failed for %s\n", id.c_str());
            return false;
        }
    } else {
        // Read once, so that the saturation is calculated from the same pressure that is then
        // written to the sensor.
        const float pressure = access.airPressure();
        float saturation = 0;
        if (!CalcDOSatForKelBODAdjustment(&saturation, pressure, r.temperature)) {
            DebugOut("RalvixCalibReal: CalcDOSatForKelBODAdjustment failed for %s\n", id.c_str());
            return false;
        }
        DebugOut("RalvixCalibReal: WriteDoSat %.2f to %s\n", saturation, id.c_str());
        if (!access.writeDoSat(id, saturation)) {
            DebugOut("RalvixCalibReal: WriteDoSat failed for %s\n", id.c_str());
            return false;
        }
        // The sensor must have taken the saturation before the next command is sent.
        if (!waitForAck(id)) return false;
        DebugOut("RalvixCalibReal: WriteBaroPressure %.2f to %s\n", pressure, id.c_str());
        // The saturation is in the sensor already; a pressure it did not take is only logged.
        if (!access.writeBaroPressure(id, pressure))
            DebugOut("RalvixCalibReal: WriteBaroPressure failed for %s\n", id.c_str());
    }
    // Covers the last command of whichever branch ran, the reset to default included.
    if (!waitForAck(id)) return false;
    if (!access.storeCalibration(id, calibrationRecord(r))) {
        DebugOut("RalvixCalibReal: StoreCalibration in sensor failed for %s\n", id.c_str());
        return false;
    }
    DebugOut("RalvixCalibReal: Calibration stored in sensor for %s\n", id.c_str());
    return true;
}

// The pause spans all writes and waits. Every failed step becomes the same error code; only the
// log tells which one it was.
void RalvixCalibrationReal::persistCalibration(const RalvixAcceptRecord& r, int& error) {
    PauseGuard pause(access, r.sensorId);
    error = persistSteps(r) ? 0 : kBodErrorAcceptFailed;
}

// Drops the phase so that a later zero accept cannot use an old one. An id without a phase is no
// error.
void RalvixCalibrationReal::releaseSensor(const std::string& id) {
    std::lock_guard<std::mutex> lock(phaseMutex);
    zeroPhases.erase(id);
}
