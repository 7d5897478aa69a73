#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"

#include <cstring>
#include <thread>

const char* CalibrationWriteResultText(CalibrationWriteResult result) {
    switch (result) {
    case CalibrationWriteResult::Written: return "written";
    case CalibrationWriteResult::Refused: return "refused (history not read, sensor not running, new cap or cap mismatch)";
    case CalibrationWriteResult::RecordFailed: return "record write not acknowledged";
    case CalibrationWriteResult::SettingsWriteFailed: return "record written, settings write failed";
    case CalibrationWriteResult::SlopeWriteFailed: return "record written, slope write failed";
    }
    return "unknown";
}

VEX_SENSOR_STATE::VEX_SENSOR_STATE(int sendPort, int slot, int subSlot, int sensorClass)
    : sendPort(sendPort), slot(slot), subSlot(subSlot), sensorClass(sensorClass) {}

VEX_SENSOR_STATE::~VEX_SENSOR_STATE() {
    DebugOut("Sensor %i:%i %s is going to be destructed, bRun is %s\n", slot + 1, subSlot + 1, uniqueId.c_str(),
             bRun ? "true!!!" : "false");
    bRun = false;
}

const std::string& VEX_SENSOR_STATE::getName() const { return uniqueId; }

void VEX_SENSOR_STATE::getIdentity(VEX_SENSOR_IDENTITY& identity) const {
    Poco::ScopedReadRWLock lock(stateLock);
    identity.texts[0] = uniqueId;
    identity.texts[1] = serialNo;
    identity.texts[2] = model;
    identity.texts[3] = swVersion;
    identity.texts[4] = identityText;
    identity.texts[5] = displayName;
    identity.typeWord = deviceCode;
}

VEX_SENSOR_IDENTITY VEX_SENSOR_STATE::identity() const {
    VEX_SENSOR_IDENTITY out;
    getIdentity(out);
    return out;
}

void VEX_SENSOR_STATE::getMeasurement(VEX_MEASUREMENT& pair) const {
    Poco::ScopedReadRWLock lock(stateLock);
    pair = {value, temperature, measuredAtMs};
}

VEX_MEASUREMENT VEX_SENSOR_STATE::latestMeasurement() const {
    VEX_MEASUREMENT pair;
    getMeasurement(pair);
    return pair;
}

uint64_t VEX_SENSOR_STATE::statusWord() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return statusWordValue;
}

bool VEX_SENSOR_STATE::isAutoReadRequested() const { return autoReadRequest; }
bool VEX_SENSOR_STATE::clearAutoReadRequest() {
    autoReadRequest = false;
    return true;
}
bool VEX_SENSOR_STATE::isAutoReadActive() const { return autoReadActive; }
bool VEX_SENSOR_STATE::setAutoReadActive(bool active) {
    autoReadActive = active;
    return true;
}
void VEX_SENSOR_STATE::requestAutoRead() { autoReadRequest = true; }

bool VEX_SENSOR_STATE::isNewCapSeen() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return newCapSeen != 0;
}

bool VEX_SENSOR_STATE::getStatusBit0() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return (statusWordValue & 1) != 0;
}

bool VEX_SENSOR_STATE::isBodProbe() const {
    const uint16_t code = deviceCode;
    return (code & ~0x2u) == 0x7781 || code == 0x2781 || code == 0x27F1;
}

bool VEX_SENSOR_STATE::isLyrFamily() const { return deviceCode >= 0x1000 && (deviceCode >> 12) == 7 && !isBodProbe(); }

bool VEX_SENSOR_STATE::hasReadableCap() const {
    return deviceCode == 0x7781 || deviceCode == 0x7783 || deviceCode == 0x27F1;
}

std::size_t VEX_SENSOR_STATE::historySize() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return calHistory.size();
}

uint32_t VEX_SENSOR_STATE::nextHistoryIndex() const {
    Poco::ScopedReadRWLock lock(stateLock);
    return nextCalIndex;
}

bool VEX_SENSOR_STATE::calibrationRecord(int n, std::vector<uint8_t>& record) {
    if (n < 0) return false;
    CalibrationEntry entry{};
    if (getCalibrationEntry(entry, static_cast<uint16_t>(n)) == 0) return false;
    record.assign(entry.begin(), entry.begin() + static_cast<long>(historyRecordSizeOf()));
    return true;
}

bool VEX_SENSOR_STATE::settingsBlock(std::vector<uint8_t>& block, bool& valid) const {
    Poco::ScopedReadRWLock lock(stateLock);
    if (!settingsRead || settingsBlockData.empty()) return false;
    block = settingsBlockData;
    std::size_t size = 0, marker = 0;
    valid = SettingsBlockLayout(sensorClass, size, marker) && IsSettingsBlockValid(block, marker);
    return true;
}

// ---- command executors ----

bool VEX_SENSOR_STATE::executeCommand(const std::string& request, const ReplyCheck& check, const char* commandName) {
    std::string reply;
    if (!Send(request, reply, sendPort, true)) {
        DebugOut("Sensor %s %s execution failed\n", uniqueId.c_str(), commandName);
        return false;
    }
    if (check(reply)) return true;
    if (IsAdapterBusyReply(reply)) {
        adapterBusyFlag = true;
        DebugOut("Sensor %s %s adapter busy (expected while the adapter connects other sensors), will retry\n",
                 uniqueId.c_str(), commandName);
    } else {
        DebugOut("Sensor %s %s invalid response %s\n", uniqueId.c_str(), commandName, reply.c_str());
    }
    return false;
}

bool VEX_SENSOR_STATE::executeAck(const std::string& request, const char* commandName) {
    return executeCommand(request, [](const std::string& r) { return IsAckReply(r); }, commandName);
}

bool VEX_SENSOR_STATE::executeCounted(const std::string& request, const ReplyCheck& check, const char* commandName,
                                      bool countFailure, std::string* replyOut) {
    std::string reply;
    if (!Send(request, reply, sendPort, false)) {
        reportInvalidReply("execution failed", commandName, countFailure);
        if (replyOut) *replyOut = "execution failed";
        return false;
    }
    if (replyOut) *replyOut = reply;
    if (check(reply)) return true;
    reportInvalidReply(reply, commandName, countFailure);
    return false;
}

void VEX_SENSOR_STATE::reportInvalidReply(const std::string& reply, const char* commandName, bool countFailure) {
    if (IsAdapterBusyReply(reply)) {
        adapterBusyFlag = true;
        DebugOut("Sensor %i:%i %s %s adapter busy (expected while the adapter connects other sensors), will retry\n",
                 slot + 1, subSlot + 1, uniqueId.c_str(), commandName);
        return;
    }
    DebugOut("Sensor %i:%i %s %s invalid response %s\n", slot + 1, subSlot + 1, uniqueId.c_str(), commandName,
             reply.c_str());
    if (!countFailure) return;
    ++invalidTotal;
    if (++invalidRun > 2) bRun = false;
}

bool VEX_SENSOR_STATE::waitStop(Poco::Event* stopEvent, long milliseconds) {
    if (stopEvent && stopEvent->tryWait(milliseconds)) return true;
    if (!stopEvent) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return false;
}

// ---- placeholder ----

VEX_SENSOR_DUMMY_IMPL::VEX_SENSOR_DUMMY_IMPL(int sendPort, int slot, int subSlot, int sensorClass)
    : VEX_SENSOR_STATE(sendPort, slot, subSlot, sensorClass),
      uniqueId(std::to_string(sensorClass) + "-" + std::to_string(sendPort) + "-" + std::to_string(slot) + "-" +
               std::to_string(subSlot)),
      deviceCode(static_cast<uint16_t>((sensorClass & 0xF) << 12)),
      swVersion("0.00") {}

void VEX_SENSOR_DUMMY_IMPL::getIdentity(VEX_SENSOR_IDENTITY& identity) const {
    identity.texts[0] = uniqueId;
    identity.texts[1] = serialNo;
    identity.texts[2] = model;
    identity.texts[3] = swVersion;
    identity.texts[4] = identityText;
    identity.texts[5] = displayName;
    identity.typeWord = deviceCode;
}

uint16_t VEX_SENSOR_DUMMY_IMPL::getCalibrationEntry(CalibrationEntry& entry, uint16_t index) {
    if (index != 0) return 0;
    entry.fill(0);
    const uint32_t one = 1;
    switch (deviceType()) {
    case 1: std::memcpy(entry.data() + 128, &one, 4); return 1;
    case 3: std::memcpy(entry.data() + 24, &one, 4); return 1;
    case 7: entry[18] = 1; return 1;
    default: return 0;
    }
}

bool VEX_SENSOR_DUMMY_IMPL::getPhSettings(PhSettingsRecord& record) const {
    record.isOnDefault = false;
    record.measurementMode = 0;
    record.precision = 2;
    return true;
}

bool VEX_SENSOR_DUMMY_IMPL::getLyrCapInfo(LyrCapInfo& info) const {
    info = LyrCapInfo{};
    return true;
}

bool VEX_SENSOR_DUMMY_IMPL::getLyrSettings(LyrSettingsRecord& record) const {
    record = LyrSettingsRecord{};
    record.isOnDefault = true;
    record.measurementMode = -1;
    record.t90 = 30.0f;
    record.calIntervalInDays = 180;
    return true;
}

bool VEX_SENSOR_DUMMY_IMPL::getCondSettings(CondSettingsRecord& record) const {
    record.isOnDefault = false;
    record.automaticCalibSupported = false;
    record.calIntervalInDays = 0;
    return true;
}
