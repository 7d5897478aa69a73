// Calibration writes, the turbidity and BOD-probe calibration steps and the sensor restart.
#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "VEX_Comm/VEX_Comm.h"
#include "store/CalibrationRecords.h"

#include <cmath>
#include <cstring>

namespace {

using sensorstore::getText;
using sensorstore::getU32;

void setBit(uint16_t& word, int bit, bool on) {
    if (on) word = static_cast<uint16_t>(word | (1u << bit));
    else word = static_cast<uint16_t>(word & ~(1u << bit));
}

// A calibration write that did not end as written is logged with what failed.
bool reportWrite(const std::string& id, const char* operation, CalibrationWriteResult result) {
    if (result == CalibrationWriteResult::Written) return true;
    TpnLogger::getInstance().error("Sensor " + id + " " + operation + " failed: " + CalibrationWriteResultText(result));
    return false;
}

}  // namespace

// ---- calibration writes ----

CalibrationWriteResult VEX_SENSOR_STATE::phWriteCalibration(const uint8_t (&record)[160]) {
    if (!calHistoryComplete) return CalibrationWriteResult::Refused;
    Poco::ScopedWriteRWLock lock(stateLock);
    const bool word128 = getU32(record, 128) != 0;
    const uint16_t current = GetWord(settingsBlockData, 0);
    if (!(current & 0x100) || (((current >> 6) & 1) != 0) != word128) {
        if (!writeSettingsLocked(PhSettingsForCalibration(settingsBlockData, word128), "phSaveSettingsFromCal") || !bRun)
            return CalibrationWriteResult::RecordFailed;
    }
    if (!bRun) return CalibrationWriteResult::Refused;
    if (!executeAck(RequestWriteCalibration(slot, subSlot, record, 160), "phSaveCal"))
        return CalibrationWriteResult::RecordFailed;
    appendHistoryLocked(record, 160);
    return CalibrationWriteResult::Written;
}

bool VEX_SENSOR_STATE::phSaveCal(const uint8_t (&record)[160]) {
    return reportWrite(uniqueId, "phSaveCal", phWriteCalibration(record));
}

CalibrationWriteResult VEX_SENSOR_STATE::condWriteCalibration(const uint8_t (&record)[48]) {
    if (!settingsRead || !calHistoryComplete || sensorClass != 3) return CalibrationWriteResult::Refused;
    Poco::ScopedWriteRWLock lock(stateLock);
    SettingsBlock settings = settingsBlockData;
    settings.resize(20, 0xFF);
    uint16_t word = GetWord(settings, 0);
    const bool noPoints = getU32(record, 24) == 0 && getU32(record, 28) == 0;
    setBit(word, 12, true);
    if ((word & 0x800) && noPoints) setBit(word, 11, false);
    SetWord(settings, 0, word);
    if (((word >> 7) & 0x7) == 1 && noPoints) {
        float cellConstant = 0;
        std::memcpy(&cellConstant, record + 20, 4);
        const uint16_t thousandths = static_cast<uint16_t>(std::lround(cellConstant * 1000.0f));
        if (GetWord(settings, 4) != thousandths) SetWord(settings, 4, thousandths);
    }
    if (!bRun) return CalibrationWriteResult::Refused;
    if (!executeAck(RequestWriteCalibration(slot, subSlot, record, 48), "condSaveCal"))
        return CalibrationWriteResult::RecordFailed;
    // The sensor holds the record now: the history shows it whatever happens to the settings.
    appendHistoryLocked(record, 48);
    if (settings != settingsBlockData && (!bRun || !writeSettingsLocked(settings, "condSaveSettingsFromCal"))) {
        DebugOut("Sensor %s condSaveCal record written, settings write failed\n", uniqueId.c_str());
        return CalibrationWriteResult::SettingsWriteFailed;
    }
    return CalibrationWriteResult::Written;
}

bool VEX_SENSOR_STATE::condSaveCal(const uint8_t (&record)[48]) {
    return reportWrite(uniqueId, "condSaveCal", condWriteCalibration(record));
}

CalibrationWriteResult VEX_SENSOR_STATE::lyrWriteCalibration(const uint8_t (&record)[64]) {
    if (!calHistoryComplete) return CalibrationWriteResult::Refused;
    Poco::ScopedWriteRWLock lock(stateLock);
    if ((statusWordValue & 1) || newCapSeen || getText(record, 52, 12) != capSerial || getText(record, 36, 16) != capName ||
        !bRun)
        return CalibrationWriteResult::Refused;
    if (!executeAck(RequestWriteCalibration(slot, subSlot, record, 64), "lyrSaveCal"))
        return CalibrationWriteResult::RecordFailed;
    appendHistoryLocked(record, 64);
    float slope = 1.0f;
    if (getU32(record, 16) <= 0xFFFF) std::memcpy(&slope, record + 12, 4);
    if (slope != lyrSlope && (!bRun || !_setLyrSlope(slope))) {
        DebugOut("Sensor %s lyrSaveCal record written, slope write failed\n", uniqueId.c_str());
        return CalibrationWriteResult::SlopeWriteFailed;
    }
    return CalibrationWriteResult::Written;
}

bool VEX_SENSOR_STATE::lyrSaveCal(const uint8_t (&record)[64]) {
    return reportWrite(uniqueId, "lyrSaveCal", lyrWriteCalibration(record));
}

bool VEX_SENSOR_STATE::ralvixStoreCalibration(const uint8_t (&record)[52]) {
    if (!executeAck(RequestWriteCalibration(slot, subSlot, record, 52), "ralvixStoreCalibration")) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    appendHistoryLocked(record, 52);
    return true;
}

bool VEX_SENSOR_STATE::turbStoreCalibration(const uint8_t (&record)[36]) {
    if (sensorClass != 9) return false;
    DebugOut("Sensor %s turbStoreCalibration record %s\n", uniqueId.c_str(), BlockToHex(record, 36).c_str());
    if (!executeAck(RequestWriteCalibration(slot, subSlot, record, 36), "turbStoreCalibration")) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    appendHistoryLocked(record, 36);
    return true;
}

// ---- turbidity steps ----

bool VEX_SENSOR_STATE::turbStartCal(VT_CALSETTING& setting) {
    uint8_t block[25];
    if (!executeCounted(RequestTurbidityCalStart(slot, subSlot),
                        [&](const std::string& r) { return ParseTurbidityCalStartReply(slot, subSlot, r, block); },
                        "turbStartCal", false))
        return false;
    std::memcpy(&setting, block, sizeof setting);
    DebugOut("Sensor %s turbStartCal max points %u, ranges [%.1f..%.1f] [%.1f..%.1f] [%.1f..%.1f]\n", uniqueId.c_str(),
             setting.maxPoints, setting.ranges[0][0], setting.ranges[0][1], setting.ranges[1][0], setting.ranges[1][1],
             setting.ranges[2][0], setting.ranges[2][1]);
    return true;
}

bool VEX_SENSOR_STATE::turbReadCalQuality(VEX_VT_CALDATA& data) {
    uint8_t block[25];
    if (!executeCounted(RequestTurbidityCalQuality(slot, subSlot),
                        [&](const std::string& r) { return ParseTurbidityCalQualityReply(slot, subSlot, r, block); },
                        "turbReadCalQuality", false))
        return false;
    std::memcpy(&data, block, sizeof data);
    DebugOut("Sensor %s turbReadCalQuality quality %u, values (%g, %g) (%g, %g) (%g, %g)\n", uniqueId.c_str(), data.quality,
             data.values[0][0], data.values[0][1], data.values[1][0], data.values[1][1], data.values[2][0],
             data.values[2][1]);
    return true;
}

bool VEX_SENSOR_STATE::turbStartCalPoint(int point, float standard) {
    return executeAck(RequestTurbidityCalPoint(slot, subSlot, point, standard), "turbStartCalPoint");
}
bool VEX_SENSOR_STATE::turbCompleteCal(int completedSeconds) {
    return executeAck(RequestTurbidityCalComplete(slot, subSlot, completedSeconds), "turbCompleteCal");
}
bool VEX_SENSOR_STATE::turbCancelCal() { return executeAck(RequestTurbidityCalCancel(slot, subSlot), "turbCancelCal"); }
bool VEX_SENSOR_STATE::turbCalFactoryReset() {
    return executeAck(RequestTurbidityCalFactoryReset(slot, subSlot), "turbCalFactoryReset");
}

// ---- BOD probe ----

bool VEX_SENSOR_STATE::ralvixReadCapData(std::string& cap, std::string& serial, std::string& coeffs) {
    if (deviceCode == 0x2781) {
        DebugOut("Sensor %s skip Ralvix cap data read for type 0x%04X\n", uniqueId.c_str(), deviceCode);
        return false;
    }
    {
        Poco::ScopedReadRWLock lock(stateLock);
        if (ralvixCapCached) {
            cap = ralvixCap;
            serial = ralvixSerial;
            coeffs = ralvixCoeffs;
            return true;
        }
    }
    std::string reply, readCap, readSerial, readCoeffs;
    if (!Send(RequestCapInfo(slot, subSlot), reply, sendPort, false)) {
        DebugOut("Sensor %s ralvixReadCapData info execution failed\n", uniqueId.c_str());
        return false;
    }
    if (!ParseCapInfoReply(slot, subSlot, reply, readCap, readSerial)) {
        DebugOut("Sensor %s ralvixReadCapData info parse failed: %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    if (!Send(RequestCapCoefficients(slot, subSlot), reply, sendPort, false)) {
        DebugOut("Sensor %s ralvixReadCapData coeffs execution failed\n", uniqueId.c_str());
        return false;
    }
    if (!ParseCapCoefficientsReply(slot, subSlot, reply, readCoeffs)) {
        DebugOut("Sensor %s ralvixReadCapData coeffs parse failed: %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    ralvixCap = cap = readCap;
    ralvixSerial = serial = readSerial;
    ralvixCoeffs = coeffs = readCoeffs;
    ralvixCapCached = true;
    DebugOut("Sensor %s ralvixReadCapData cap=%s serial=%s coeffs=%s\n", uniqueId.c_str(), cap.c_str(), serial.c_str(),
             coeffs.c_str());
    return true;
}

bool VEX_SENSOR_STATE::ralvixWriteCapCoeffs(const std::string& coeffs) {
    if (!executeAck(RequestWriteCapCoefficients(slot, subSlot, coeffs), "ralvixWriteCapCoeffs")) return false;
    std::string reply, cap, serial;
    const bool readBack =
        Send(RequestCapInfo(slot, subSlot), reply, sendPort, false) && ParseCapInfoReply(slot, subSlot, reply, cap, serial);
    Poco::ScopedWriteRWLock lock(stateLock);
    ralvixCoeffs = coeffs;
    if (readBack) {
        ralvixCap = cap;
        ralvixSerial = serial;
        ralvixCapCached = true;
    } else {
        DebugOut("Sensor %s ralvixWriteCapCoeffs cap info readback failed: %s\n", uniqueId.c_str(), reply.c_str());
        ralvixCapCached = false;
    }
    return readBack;
}

bool VEX_SENSOR_STATE::ralvixReadFactoryT0(float& out) {
    std::string reply;
    if (!Send(RequestFactoryT0(slot, subSlot), reply, sendPort, false)) {
        DebugOut("Sensor %s ralvixReadFactoryT0 execution failed\n", uniqueId.c_str());
        return false;
    }
    if (!ParseFactoryT0Reply(slot, subSlot, reply, out)) {
        DebugOut("Sensor %s ralvixReadFactoryT0 parse failed: %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    DebugOut("Sensor %s ralvixReadFactoryT0 = %.3f\n", uniqueId.c_str(), out);
    return true;
}

bool VEX_SENSOR_STATE::ralvixReadCurrentPhase(float& out) {
    std::string reply;
    if (!Send(RequestCurrentPhase(slot, subSlot), reply, sendPort, false)) {
        DebugOut("Sensor %s ralvixReadCurrentPhase execution failed\n", uniqueId.c_str());
        return false;
    }
    if (!ParseCurrentPhaseReply(slot, subSlot, reply, out)) {
        DebugOut("Sensor %s ralvixReadCurrentPhase parse failed: %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    return true;
}

bool VEX_SENSOR_STATE::ralvixUncalibrate() { return executeAck(RequestUncalibrate(slot, subSlot), "ralvixUncalibrate"); }
bool VEX_SENSOR_STATE::ralvixWriteZeroPhase(float v) {
    return executeAck(RequestWriteZeroPhase(slot, subSlot, v), "ralvixWriteZeroPhase");
}
bool VEX_SENSOR_STATE::ralvixWriteDoSat(float v) { return executeAck(RequestWriteDoSat(slot, subSlot, v), "ralvixWriteDoSat"); }
bool VEX_SENSOR_STATE::ralvixWriteBaroPressure(float v) {
    return executeAck(RequestWriteBaroPressure(slot, subSlot, v), "ralvixWriteBaroPressure");
}

bool VEX_SENSOR_STATE::ralvixPollMeasurementFlags(VEX_MEASUREMENT& pair, uint64_t& status) {
    MeasurementReply m;
    if (!executeCounted(RequestMeasurement(slot, subSlot),
                        [&](const std::string& r) { return ParseMeasurementReply(slot, subSlot, r, m); },
                        "ralvixPollMeasurementFlags", false))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    storeReadingLocked(m.value, m.temperature);
    statusWordValue = (sensorClass == 7 || sensorClass == 9) ? m.status : 0;
    pair = {value, temperature, measuredAtMs};
    status = statusWordValue;
    return true;
}

bool VEX_SENSOR_STATE::_resetSensor() { return executeAck(RequestRestart(slot, subSlot), "_resetSensor"); }
