#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"

#include <chrono>
#include <cmath>
#include <functional>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kHistoryEntries = 10;
}  // namespace

VEX_SENSOR_STATE::VEX_SENSOR_STATE(int sendPort, int slot, int subSlot, int sensorClass)
    : sendPort(sendPort), slot(slot), subSlot(subSlot), sensorClass(sensorClass) {}

std::string VEX_SENSOR_STATE::identifier() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return ident.identifier;
}

VEX_SENSOR_IDENTITY VEX_SENSOR_STATE::identity() const {
    Poco::ScopedReadRWLock lock(stateLock);
    VEX_SENSOR_IDENTITY out;
    out.texts[0] = ident.identifier;
    out.texts[1] = ident.serial;
    out.texts[2] = ident.model;
    out.texts[3] = ident.swVersion;
    out.texts[4] = ident.fifth;
    out.texts[5] = displayName;
    out.typeWord = ident.deviceCode;
    return out;
}

VEX_MEASUREMENT VEX_SENSOR_STATE::latestMeasurement() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return measurement;
}

uint64_t VEX_SENSOR_STATE::statusWord() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return status;
}

bool VEX_SENSOR_STATE::modelCheck() const {
    Poco::ScopedReadRWLock lock(stateLock);
    const uint16_t code = ident.deviceCode;
    return code == 30593 || code == 30595 || code == 10113 || code == 10225;
}

bool VEX_SENSOR_STATE::calibrationRecord(int n, std::vector<uint8_t>& record) const {
    Poco::ScopedReadRWLock lock(stateLock);
    if (n < 0 || static_cast<std::size_t>(n) >= history.size()) return false;
    record = history[static_cast<std::size_t>(n)];
    return true;
}

bool VEX_SENSOR_STATE::settingsBlock(std::vector<uint8_t>& block, bool& valid) const {
    Poco::ScopedReadRWLock lock(stateLock);
    if (settings.empty()) return false;
    block = settings;
    valid = settingsValid;
    return true;
}

bool VEX_SENSOR_STATE::exchange(const std::string& request, std::string& reply) {
    reply.clear();
    return Send(request, reply, sendPort, false);
}

void VEX_SENSOR_STATE::reportInvalidReply(const std::string& reply, const char* command, bool countFailure) {
    const std::string id = identifier();
    if (IsAdapterBusyReply(reply)) {
        adapterBusy = true;
        DebugOut("Sensor %i:%i %s %s adapter busy (expected while the adapter connects other sensors), will retry\n",
                 slot + 1, subSlot + 1, id.c_str(), command);
        return;
    }
    DebugOut("Sensor %i:%i %s %s invalid response %s\n", slot + 1, subSlot + 1, id.c_str(), command, reply.c_str());
    if (countFailure && ++invalidRun > 2) bRun = false;
}

bool VEX_SENSOR_STATE::executeCounted(const std::string& request, std::string& reply, const char* command,
                                      bool countFailure, const std::function<bool(const std::string&)>& check) {
    if (!exchange(request, reply)) {
        reportInvalidReply("execution failed", command, countFailure);
        return false;
    }
    if (!check(reply)) {
        reportInvalidReply(reply, command, countFailure);
        return false;
    }
    return true;
}

bool VEX_SENSOR_STATE::waitOrStop(Poco::Event* stopEvent, long milliseconds) {
    if (stopEvent->tryWait(milliseconds)) {
        bRun = false;
        return true;
    }
    return false;
}

bool VEX_SENSOR_STATE::readIdentity() {
    std::string reply;
    SensorIdentity read;
    if (!executeCounted(RequestIdentity(slot, subSlot), reply, "getConnectedSensor", true,
                        [&](const std::string& r) { return ParseIdentityReply(slot, subSlot, r, read); })) {
        DebugOut("Sensor %i:%i invalid response %s\n", slot + 1, subSlot + 1, reply.c_str());
        return false;
    }
    if (read.pendingClass >= 0) {
        DebugOut("Sensor %i:%i is not fully read yet %s\n", slot + 1, subSlot + 1, reply.c_str());
        return false;
    }
    if (read.disconnected) {
        DebugOut("Sensor %i:%i %s disconnected %s\n", slot + 1, subSlot + 1, read.identifier.c_str(), reply.c_str());
        bRun = false;
        return false;
    }
    std::string identityText = reply;
    while (!identityText.empty() && (identityText.back() == '\r' || identityText.back() == '\n')) identityText.pop_back();
    std::string name = read.model;
    if (subSlot == 0) {
        SensorNameReply alias;
        if (!executeCounted(RequestSensorName(slot, subSlot), reply, "getSensorName", true,
                            [&](const std::string& r) { return ParseSensorNameReply(slot, subSlot, r, alias); }))
            return false;
        if (!alias.available) {
            DebugOut("Sensor %s no alias possible\n", read.model.c_str());
        } else if (!alias.second) {
            DebugOut("Sensor %s no alias set yet\n", read.model.c_str());
        } else {
            SensorNameReply original;
            if (!executeCounted(RequestOriginalSensorName(slot, subSlot), reply, "getOrignalSensorName", true,
                                [&](const std::string& r) {
                                    return ParseOriginalSensorNameReply(slot, subSlot, r, original);
                                }))
                return false;
            if (original.second) {
                DebugOut("Sensor %s alias set, model was saved as %s\n", read.model.c_str(), original.text.c_str());
                read.model = original.text;
            } else {
                DebugOut("Sensor %s alias set, but model wasn't saved!!!\n", read.model.c_str());
            }
            name = alias.text;
        }
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    ident = read;
    displayName = name;
    recordSize = CalibrationRecordSize(read.deviceCode);
    DebugOut("Sensor %s init read %s\n", ident.identifier.c_str(), identityText.c_str());
    return true;
}

bool VEX_SENSOR_STATE::getSettings() {
    std::size_t size = 0, marker = 0;
    if (!SettingsBlockLayout(sensorClass, size, marker)) return true;  // no settings block for this class
    std::string reply;
    std::vector<uint8_t> block;
    bool valid = false;
    if (!executeCounted(RequestSettings(slot, subSlot), reply, "getSettings", true, [&](const std::string& r) {
            return ParseSettingsReply(slot, subSlot, r, sensorClass, block, valid);
        }))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    settings = std::move(block);
    settingsValid = valid;
    return true;
}

bool VEX_SENSOR_STATE::getCalibration() {
    std::size_t expected = 0, index = 0;
    {
        Poco::ScopedReadRWLock lock(stateLock);
        expected = recordSize;
        index = history.size();
    }
    if (expected == 0 || sensorClass == 6 || index >= kHistoryEntries) {
        calHistoryComplete = true;
        return true;
    }
    std::string reply;
    uint8_t buffer[192];
    bool present = false;
    if (!executeCounted(RequestCalibrationEntry(slot, subSlot, static_cast<int>(index)), reply, "getCalibration", true,
                        [&](const std::string& r) {
                            return ParseCalibrationEntryReply(slot, subSlot, r, buffer, expected, present);
                        }))
        return false;
    if (!present) {
        calHistoryComplete = true;
        return true;
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    history.emplace_back(buffer, buffer + expected);
    return true;
}

void VEX_SENSOR_STATE::readPhBlock() {
    if (sensorClass != 1) return;
    static const std::pair<unsigned, unsigned> reads[] = {{0xa0, 128}, {0x120, 128}, {0x1a0, 128}, {0x220, 128}, {0x2a0, 96}};
    for (const auto& [address, length] : reads) {
        std::string reply;
        std::vector<uint8_t> bytes;
        if (!executeCounted(RequestReadEeprom(slot, subSlot, address, length), reply, "getEEPROM", false,
                            [&](const std::string& r) {
                                return ParseEepromReadReply(slot, subSlot, r, bytes) && bytes.size() == length;
                            }))
            return;
    }
}

bool VEX_SENSOR_STATE::getMeasurementValues(bool requireRealTemperature) {
    std::string reply;
    MeasurementReply m;
    if (!executeCounted(RequestMeasurement(slot, subSlot), reply, "getMeasurementValues", false,
                        [&](const std::string& r) { return ParseMeasurementReply(slot, subSlot, r, m); }))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    if (m.deviceClass != sensorClass) {
        DebugOut("ERROR Sensor %s different sensor type %s !!!\n", ident.identifier.c_str(), reply.c_str());
        VEX_ResetRequest(sendPort);
        return false;
    }
    const uint64_t word = StatusWordOf(sensorClass, m.status);
    if ((word & 0xFFF) == 0xFFF) {
        DebugOut("ERROR Sensor %s invalid status %s\n", ident.identifier.c_str(), reply.c_str());
        return false;
    }
    if (requireRealTemperature && std::fabs(m.temperature) < 0.01f) return false;
    measurement = {m.value, m.temperature};
    std::string text = reply;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    lastReply = text;
    invalidRun = 0;
    if (word != status) {
        DebugOut("Sensor %s new status %s\n", ident.identifier.c_str(), reply.c_str());
        status = word;
    }
    return true;
}

bool VEX_SENSOR_STATE::pollMeasurementFlags(VEX_MEASUREMENT& pair, uint64_t& flags) {
    std::string reply;
    MeasurementReply m;
    if (!exchange(RequestMeasurement(slot, subSlot), reply) || !ParseMeasurementReply(slot, subSlot, reply, m))
        return false;
    pair = {m.value, m.temperature};
    flags = m.status;
    return true;
}

bool VEX_SENSOR_STATE::checkSensor() {
    std::string reply;
    SensorIdentity read;
    if (!executeCounted(RequestIdentity(slot, subSlot), reply, "getConnectedSensor", true,
                        [&](const std::string& r) { return ParseIdentityReply(slot, subSlot, r, read) && read.pendingClass < 0; }))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    if (read.serial != ident.serial || read.deviceCode != ident.deviceCode || read.swVersion != ident.swVersion) {
        DebugOut("Sensor %s different sensor %s\n", ident.identifier.c_str(), reply.c_str());
        bRun = false;
    }
    if (read.disconnected) {
        DebugOut("Sensor %s disconnected %s\n", ident.identifier.c_str(), reply.c_str());
        bRun = false;
    }
    return bRun;
}

bool VEX_SENSOR_STATE::init(Poco::Event* stopEvent) {
    DebugOut("Sensor %i:%i init started\n", slot + 1, subSlot + 1);
    while (bRun) {
        if (readIdentity()) break;
        waitOrStop(stopEvent, 1000);
    }
    if (bRun && !stopEvent->tryWait(0)) bRun = getSettings();
    while (bRun && !calHistoryComplete && !stopEvent->tryWait(0)) bRun = getCalibration();
    if (bRun && !stopEvent->tryWait(0)) readPhBlock();
    const auto start = Clock::now();
    while (bRun) {
        if (getMeasurementValues(false)) return true;
        if (Clock::now() - start > std::chrono::seconds(10)) {
            noValid = true;
            DebugOut("Sensor %i:%i %s no valid measurement within %u s, init deferred (will retry)\n", slot + 1,
                     subSlot + 1, identifier().c_str(), 10u);
            return false;
        }
        if (checkSensor()) waitOrStop(stopEvent, 1000);
        else bRun = false;
    }
    return bRun;
}

void VEX_SENSOR_STATE::lifecycle(Poco::Event* stopEvent) {
    const std::string id = identifier();
    const std::string model = identity().texts[2];
    DebugOut("Sensor %i:%i %s %s lifecycle started\n", slot + 1, subSlot + 1, model.c_str(), id.c_str());
    for (;;) {
        if (!bRun || stopEvent->tryWait(500)) {
            bRun = false;
            DebugOut("Sensor %i:%i %s %s lifecycle ended\n", slot + 1, subSlot + 1, model.c_str(), id.c_str());
            return;
        }
        if (measurementPause != 0) continue;
        if (bRun && !stopEvent->tryWait(0)) checkSensor();
        if (bRun && !stopEvent->tryWait(0)) getMeasurementValues(false);
    }
}

VEX_SENSOR_DUMMY_IMPL::VEX_SENSOR_DUMMY_IMPL(int sendPort, int slot, int subSlot, int sensorClass)
    : VEX_SENSOR_STATE(sendPort, slot, subSlot, sensorClass),
      uniqueId(std::to_string(sensorClass) + "-" + std::to_string(sendPort) + "-" + std::to_string(slot) + "-" +
               std::to_string(subSlot)) {}
