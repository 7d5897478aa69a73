// Initialisation and life cycle of a wired sensor state.
#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/ReadingWatches.h"
#include "VEX_Comm/VEX_Comm.h"
#include "calculation/ValueCurrency.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// Reads the environment variable once per process, under call_once, so sensors that start at the
// same time share one result and one log line. Only the exact text "1" switches it on; an unset
// variable, "0" or "true" leaves it off, and a later change has no effect.
bool turbidityFrozenSwitch() {
    static std::once_flag once;
    static bool on = false;
    std::call_once(once, [] {
        const char* value = std::getenv("VEX_TEST_TURBIDITY_FROZEN");
        on = value && std::string(value) == "1";
        if (on)
            DebugOut("Test switch VEX_TEST_TURBIDITY_FROZEN=1 active: every wired turbidity measurement counts as unchanged\n");
    });
    return on;
}

// Works on its own copy, so the caller's reply stays as received. Only trailing CR and LF go:
// "abc\r\n" becomes "abc", and an empty text stays empty.
std::string withoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// Indexed directly by the result of awaitSensorAfterRestart, 0 to 4, so the order here and the
// numbers returned there must change together.
const char* const kRestartOutcomes[] = {"real measurement", "identified, no real temperature yet, continuing",
                                        "sensor not back, removing it", "different sensor, removing it",
                                        "manager stopping"};

}  // namespace

// Makes one attempt; init repeats it while bRun stays set. Everything is parsed into locals first,
// so a failed query leaves the identity fields as they were.
bool VEX_SENSOR_STATE::readIdentity() {
    std::string reply;
    SensorIdentity read;
    if (!executeCounted(RequestIdentity(slot, subSlot),
                        [&](const std::string& r) { return ParseIdentityReply(slot, subSlot, r, read); },
                        "getConnectedSensor", true, &reply)) {
        DebugOut("Sensor %i:%i invalid response %s\n", slot + 1, subSlot + 1, reply.c_str());
        return false;
    }
    // A pendingClass of 0 or more marks a partial identity. The first one in a row sets the start
    // time, and later ones are measured against it.
    if (read.pendingClass >= 0) {
        if (!partialIdentitySince) partialIdentitySince = Clock::now();
        const long seconds =
            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *partialIdentitySince).count());
        DebugOut("Sensor %i:%i is not fully read yet (%ld s) %s\n", slot + 1, subSlot + 1, seconds, reply.c_str());
        // Only subSlot 0 is reset from here. The seconds are cut to whole numbers: at 10.4 s class
        // 9 triggers the reset, while class 7 keeps waiting until 90.
        if (subSlot == 0 && seconds >= (read.pendingClass == 7 ? 90 : 10)) {
            DebugOut("Sensor %i:%i triggering restart after %ld s of partial identities\n", slot + 1, subSlot + 1, seconds);
            _resetSensor();
            DebugOut("Sensor %i:%i reset identity attempt\n", slot + 1, subSlot + 1);
            // Starts a new waiting period after the reset; with the old start time the next
            // partial reply would trigger another reset at once.
            partialIdentitySince.reset();
        }
        return false;
    }
    partialIdentitySince.reset();
    if (read.disconnected) {
        DebugOut("Sensor %i:%i %s disconnected %s\n", slot + 1, subSlot + 1, read.identifier.c_str(), reply.c_str());
        // Returning false alone would make init try again; clearing bRun is what ends its loop.
        bRun = false;
        return false;
    }
    SensorNameReply alias, original;
    if (subSlot == 0) {
        if (!executeCounted(RequestSensorName(slot, subSlot),
                            [&](const std::string& r) { return ParseSensorNameReply(slot, subSlot, r, alias); },
                            "getSensorName", true))
            return false;
        if (!alias.available) {
            DebugOut("Sensor %s no alias possible\n", read.model.c_str());
        } else if (!alias.second) {
            DebugOut("Sensor %s no alias set yet\n", read.model.c_str());
        } else {
            // The original name is asked for only when an alias is set, because without one the
            // model from the identity is used as it is.
            if (!executeCounted(RequestOriginalSensorName(slot, subSlot),
                                [&](const std::string& r) {
                                    return ParseOriginalSensorNameReply(slot, subSlot, r, original);
                                },
                                "getOrignalSensorName", true))
                return false;
            if (original.second) DebugOut("Sensor %s alias set, model was saved as %s\n", read.model.c_str(), original.text.c_str());
            else DebugOut("Sensor %s alias set, but model wasn't saved!!!\n", read.model.c_str());
        }
    }
    // Taken only after the last adapter exchange, so readers are not held up by it and see the
    // identity fields change together.
    Poco::ScopedWriteRWLock lock(stateLock);
    aliasPossible = subSlot == 0 && alias.available;
    const bool aliasSet = aliasPossible && alias.second;
    uniqueId = read.identifier;
    serialNo = read.serial;
    deviceCode = read.deviceCode;
    // With alias "Tank 2" and saved name "M1", model becomes "M1" and displayName "Tank 2". If no
    // name was saved, model falls back to the one in the identity.
    model = aliasSet && original.second ? original.text : read.model;
    displayName = aliasSet ? alias.text : read.model;
    identityText = read.fifth;
    swVersion = read.swVersion;
    DebugOut("Sensor %s init read %s\n", uniqueId.c_str(), withoutLineEnd(reply).c_str());
    return true;
}

// Runs the stages in order: identity, settings, usable calibration, class-specific extras, first
// valid measurement. A false result has two meanings: with bRun still set the start is only
// deferred, with bRun cleared this object is finished.
bool VEX_SENSOR_STATE::init(Poco::Event* stopEvent) {
    DebugOut("Sensor %i:%i init started\n", slot + 1, subSlot + 1);
    partialIdentitySince.reset();
    while (bRun) {
        if (readIdentity()) break;
        if (waitStop(stopEvent, 1000)) bRun = false;
    }
    if (bRun && !stopSet(stopEvent)) bRun = _getSettings();
    while (bRun && !calUsable && !stopSet(stopEvent)) bRun = _getCalibration();
    if (bRun && !stopSet(stopEvent)) readPhBlock();
    if (bRun && hasReadableCap() && !stopSet(stopEvent)) {
        std::string cap, serial, coeffs;
        // A failed prefetch is only logged; the cap data is not a condition for starting.
        if (!ralvixReadCapData(cap, serial, coeffs)) DebugOut("Sensor %s failed to prefetch Ralvix cap data\n", uniqueId.c_str());
    }
    if (bRun && sensorClass == 7 && !isBodProbe() && !stopSet(stopEvent)) {
        Poco::ScopedWriteRWLock lock(stateLock);
        // Sends the slope this object already holds. setLyrSlope would skip an equal value and
        // take stateLock a second time, so the inner method is called with the lock held. A
        // refusal ends init.
        bRun = _setLyrSlope(lyrSlope);
    }
    // Sub-slots other than 0 read the whole calibration history before the first measurement. For
    // subSlot 0 a usable calibration is enough here; the rest follows in the loop below or at the
    // start of lifecycle.
    if (subSlot != 0)
        while (bRun && !calHistoryComplete && !stopSet(stopEvent)) bRun = _getCalibration();
    const auto start = Clock::now();
    while (bRun) {
        if (getMeasurementValues(false)) return true;
        // Checked after a failed attempt, so at least one measurement is tried. The limit lies
        // just under 10 s, and bRun stays set to tell this case from a lost sensor.
        if (Clock::now() - start > std::chrono::microseconds(9999999)) {
            noValidMeasurementFlag = true;
            DebugOut("Sensor %i:%i %s no valid measurement within %u s, init deferred (will retry)\n", slot + 1,
                     subSlot + 1, uniqueId.c_str(), 10u);
            return false;
        }
        if (calHistoryComplete) {
            // Here a false result ends the object, even if only the query failed; lifecycle
            // ignores the result and looks at bRun instead.
            if (checkSensor()) {
                if (waitStop(stopEvent, 1000)) bRun = false;
            } else {
                bRun = false;
            }
        } else if (_getCalibration()) {
            if (stopSet(stopEvent)) bRun = false;
        } else {
            bRun = false;
        }
    }
    return bRun;
}

// Takes the write lock itself, so callers must not hold stateLock. True means that a new reading
// was stored; each rejection returns before the store and keeps the previous one.
bool VEX_SENSOR_STATE::getMeasurementValues(bool requireRealTemperature) {
    std::string reply;
    MeasurementReply m;
    if (!executeCounted(RequestMeasurement(slot, subSlot),
                        [&](const std::string& r) { return ParseMeasurementReply(slot, subSlot, r, m); },
                        "getMeasurementValues", false, &reply))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    if (m.deviceClass != sensorClass) {
        DebugOut("ERROR Sensor %s different sensor type %s !!!\n", uniqueId.c_str(), reply.c_str());
        VEX_ResetRequest(sendPort);
        return false;
    }
    // Only classes 7 and 9 have their status evaluated. For the others it counts as 0, so the test
    // below cannot reject them.
    const uint64_t status = (sensorClass == 7 || sensorClass == 9) ? m.status : 0;
    // All twelve low bits set means invalid, whatever stands above them: 0x1FFF is rejected, 0xFFE
    // passes.
    if ((status & 0xFFF) == 0xFFF) {
        DebugOut("ERROR Sensor %s invalid status %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    // A temperature within 0.01 of zero counts as not real: 0.005 is refused, -0.5 is accepted.
    // Only the wait after an automatic restart asks for this.
    if (requireRealTemperature && std::fabs(m.temperature) < 0.01f) return false;
    storeReadingLocked(m.value, m.temperature);
    lastReply = withoutLineEnd(reply);
    invalidRun = 0;
    ++validCount;
    if (std::fabs(m.temperature) < 0.01f)
        DebugOut("Sensor %i:%i %s %s getMeasurement %.3f %.1f\n", slot + 1, subSlot + 1, model.c_str(), uniqueId.c_str(),
                 m.value, m.temperature);
    if (status != statusWordValue) {
        DebugOut("Sensor %s new status %s\n", uniqueId.c_str(), reply.c_str());
        statusWordValue = status;
    }
    // newCapSeen works as a latch, so a status bit that stays set raises the request here only
    // once. The restart command itself is sent by checkSensor.
    if (sensorClass == 7 && !isBodProbe() && newCapSeen == 0 && (status & 0x2)) {
        DebugOut("Sensor %s new cap connected %s\n", uniqueId.c_str(), reply.c_str());
        newCapSeen = 1;
        restartRequested = true;
    }
    return true;
}

// The caller must hold the write lock, so that value, temperature and time always belong to the
// same reading. The time is that of storing, not of the request.
void VEX_SENSOR_STATE::storeReadingLocked(float newValue, float newTemperature) {
    value = newValue;
    temperature = newTemperature;
    measuredAtMs = korvane::calculation::monotonicNowMs();
}

// Reads the identity again and compares it with what readIdentity stored. A failed query returns
// false without touching the identity; a changed or disconnected sensor clears bRun.
bool VEX_SENSOR_STATE::checkSensor() {
    std::string reply;
    SensorIdentity read;
    if (!executeCounted(RequestIdentity(slot, subSlot),
                        [&](const std::string& r) { return ParseIdentityReply(slot, subSlot, r, read); },
                        "getConnectedSensor", true, &reply))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    // A partial identity carries none of these: the adapter reads the place anew, so this object ends.
    if (read.serial != serialNo || read.deviceCode != deviceCode || read.swVersion != swVersion) {
        DebugOut("Sensor %s different sensor %s\n", uniqueId.c_str(), reply.c_str());
        bRun = false;
    }
    if (read.disconnected) {
        DebugOut("Sensor %s disconnected %s\n", uniqueId.c_str(), reply.c_str());
        bRun = false;
    } else if (!calHistoryComplete) {
        DebugOut("Sensor %s checkSensor, cal not completely read yet\n", uniqueId.c_str());
    }
    // Reached only after the identity has been compared, so a replaced or disconnected sensor gets
    // no restart command.
    if (bRun && restartRequested) {
        DebugOut("Sensor %s restart requested\n", uniqueId.c_str());
        if (subSlot != 0) DebugOut("Sensor %s cannot execute restart for wireless sensor\n", uniqueId.c_str());
        else executeAck(RequestRestart(slot, subSlot), "restartSensor");
    }
    return bRun;
}

// Repeats wait, identity check, measurement and freeze check until a stop or a cleared bRun. It
// returns with bRun false in either case.
void VEX_SENSOR_STATE::lifecycle(Poco::Event* stopEvent) {
    std::string modelText, id;
    {
        Poco::ScopedReadRWLock lock(stateLock);
        modelText = model;
        id = uniqueId;
    }
    DebugOut("Sensor %i:%i %s %s lifecycle started\n", slot + 1, subSlot + 1, modelText.c_str(), id.c_str());
    while (bRun && !calHistoryComplete && !stopSet(stopEvent)) bRun = _getCalibration();
    const bool wiredTurbidity = subSlot == 0 && sensorClass == 9;
    const auto start = Clock::now();
    // Milliseconds since the start of this method. Both watches use this scale, and
    // automaticRestart receives start to continue on it.
    auto now = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };
    ReadingFreezeWatch freeze;
    freeze.init(now(), turbidityFrozenSwitch());
    ReplyChangeWatch replies;
    replies.lastChange = now();
    for (;;) {
        if (!bRun || waitStop(stopEvent, 500)) {
            bRun = false;
            DebugOut("Sensor %i:%i %s %s lifecycle ended\n", slot + 1, subSlot + 1, modelText.c_str(), id.c_str());
            return;
        }
        // Touching the watches with the current time keeps a pause from being counted as an
        // unchanged sensor.
        if (measurementPause != 0) {
            if (wiredTurbidity) freeze.touch(now());
            if (subSlot == 0) replies.touch(now());
            continue;
        }
        if (bRun && !stopSet(stopEvent)) checkSensor();
        bool ok = false;
        if (bRun && !stopSet(stopEvent)) {
            ok = getMeasurementValues(false);
            if (wiredTurbidity && ok) {
                // Needs its own lock, since getMeasurementValues has released its lock on return.
                // Failed measurements do not reach the freeze watch.
                Poco::ScopedReadRWLock lock(stateLock);
                freeze.update(now(), statusWordValue, value, temperature);
            }
            if (subSlot == 0) {
                std::string text;
                {
                    Poco::ScopedReadRWLock lock(stateLock);
                    text = lastReply;
                }
                // After a failed measurement lastReply is still the older text, so it is not
                // passed on as a new observation.
                const int report = ok ? replies.observe(now(), text) : replies.checkUnchanged(now());
                if (report == 1)
                    DebugOut("Sensor %i:%i %s reply unchanged for %lld s: %s\n", slot + 1, subSlot + 1, id.c_str(), 30LL,
                             text.c_str());
                else if (report == 2)
                    DebugOut("Sensor %i:%i %s reply changed again after %lld s: %s\n", slot + 1, subSlot + 1, id.c_str(),
                             static_cast<long long>(replies.lastDuration / 1000), text.c_str());
            }
        }
        // Also checked after a failed measurement, but not once bRun is cleared, so a removed
        // sensor is not restarted.
        if (wiredTurbidity && bRun && freeze.restartDue(now())) automaticRestart(now(), freeze, start, stopEvent);
    }
}

// Runs within the lifecycle loop and blocks it until the sensor is back, is given up or a stop
// arrives.
void VEX_SENSOR_STATE::automaticRestart(int64_t now, ReadingFreezeWatch& watch, Clock::time_point start,
                                        Poco::Event* stopEvent) {
    // Whole seconds, cut off: now 90000 and lastChange 24500 give 65.
    const long long unchanged = (now - watch.lastChange) / 1000;
    std::string last;
    {
        // Copied before the restart, because measurements taken while waiting overwrite lastReply.
        Poco::ScopedReadRWLock lock(stateLock);
        last = lastReply;
    }
    // The now passed in is out of date after the wait, so fresh times are taken on the same scale.
    auto clock = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };
    if (!_resetSensor()) {
        DebugOut("Sensor %i:%i %s unchanged for %lld s, automatic restart refused by the adapter, next attempt in %lld s, "
                 "last reply %s\n",
                 slot + 1, subSlot + 1, uniqueId.c_str(), unchanged, 20LL, last.c_str());
        // A refused restart is not counted, but the watch is touched so that the next pass does
        // not ask again at once.
        watch.touch(clock());
        return;
    }
    const int count = watch.countRestart(clock());
    DebugOut("Sensor %i:%i %s unchanged for %lld s, automatic restart %i of %i started, sensor stays known, last reply %s\n",
             slot + 1, subSlot + 1, uniqueId.c_str(), unchanged, count, 3, last.c_str());
    const auto restartStart = Clock::now();
    const int outcome = awaitSensorAfterRestart(stopEvent);
    DebugOut("Sensor %i:%i %s automatic restart %i ended after %lld ms: %s\n", slot + 1, subSlot + 1, uniqueId.c_str(),
             count,
             static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - restartStart).count()),
             kRestartOutcomes[outcome]);
    if (outcome == 0) {
        Poco::ScopedReadRWLock lock(stateLock);
        watch.update(clock(), statusWordValue, value, temperature);
    }
    // Outcome 1 keeps the sensor, since its identity was confirmed. Outcome 4 needs nothing here;
    // lifecycle notices the stop or the cleared bRun itself.
    if (outcome == 2 || outcome == 3) bRun = false;
    invalidRun = 0;
    watch.touch(clock());
}

// Waits in two phases: first for a full, matching identity, then for a measurement with a real
// temperature. Once confirmed, the identity is not read again.
int VEX_SENSOR_STATE::awaitSensorAfterRestart(Poco::Event* stopEvent) {
    const auto start = Clock::now();
    bool confirmed = false;
    for (;;) {
        // Just under 30 s for both phases together; confirmed decides whether the sensor is kept
        // (1) or removed (2).
        if (Clock::now() - start > std::chrono::microseconds(29999999)) return confirmed ? 1 : 2;
        if (waitStop(stopEvent, 1000)) return 4;
        if (!bRun) return 4;
        if (!confirmed) {
            std::string reply;
            SensorIdentity read;
            // Uses Send directly instead of executeCounted, as missing or partial replies are
            // normal during a restart and simply lead to another try.
            if (!Send(RequestIdentity(slot, subSlot), reply, sendPort, false) ||
                !ParseIdentityReply(slot, subSlot, reply, read) || read.pendingClass >= 0 || read.disconnected)
                continue;
            {
                Poco::ScopedReadRWLock lock(stateLock);
                // One differing field settles it; the remaining time is not waited out.
                if (read.serial != serialNo || read.deviceCode != deviceCode || read.swVersion != swVersion) {
                    DebugOut("Sensor %s different sensor after automatic restart %s\n", uniqueId.c_str(), reply.c_str());
                    return 3;
                }
            }
            confirmed = true;
        }
        if (getMeasurementValues(true)) return 0;
    }
}
