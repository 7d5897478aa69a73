// Settings of a wired sensor: the per-class settings block, LYR slope and T90, the alias.
#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"

#include <cstring>

namespace {

// The getter and both turbidity writers pass this same value to IsSettingsBlockValid, so they
// judge a block alike.
constexpr std::size_t kTurbMarker = 4;

}  // namespace

// Must succeed before the getters and save methods work, as they refuse while settingsRead is
// false. Members change only after a reply has been parsed.
bool VEX_SENSOR_STATE::_getSettings() {
    if (sensorClass == 2 || sensorClass == 7) {
        // T90 comes first: if it cannot be read, the method fails before settingsRead is set.
        if (isLyrFamily() && !_getLyrT90()) return false;
    }
    std::size_t size = 0, marker = 0;
    const bool hasBlock = sensorClass == 1 || sensorClass == 6 || sensorClass == 2 || sensorClass == 7 ||
                          sensorClass == 3 || sensorClass == 9;
    if (!hasBlock || !SettingsBlockLayout(sensorClass, size, marker)) {
        DebugOut("Sensor %s no need for settings\n", uniqueId.c_str());
        // Also set without a block, so that "nothing to read" counts as done and init can go on.
        settingsRead = true;
        return true;
    }
    std::string reply;
    SettingsBlock block;
    bool valid = false;
    if (!executeCounted(RequestSettings(slot, subSlot),
                        [&](const std::string& r) { return ParseSettingsReply(slot, subSlot, r, sensorClass, block, valid); },
                        "_getSettings", false, &reply)) {
        DebugOut("Sensor %s invalid _getSettings response %s\n", uniqueId.c_str(), reply.c_str());
        return false;
    }
    DebugOut("Sensor %s settings read\n", uniqueId.c_str());
    Poco::ScopedWriteRWLock lock(stateLock);
    settingsBlockData = block;
    // Set after the block is stored, because the getters test this flag before they take the lock.
    settingsRead = true;
    return true;
}

// Takes the write lock itself, unlike _setLyrT90, and so must be called without it.
bool VEX_SENSOR_STATE::_getLyrT90() {
    if (!bRun || !(sensorClass == 7 || isLyrFamily())) return false;
    float t90 = 0;
    std::string reply;
    if (!executeCounted(RequestLyrT90(slot, subSlot),
                        [&](const std::string& r) { return ParseLyrT90Reply(slot, subSlot, r, t90); }, "_getLyrT90", false,
                        &reply))
        return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    lyrT90 = t90;
    return true;
}

// The caller holds stateLock, which keeps the history unchanged between the empty test and the
// access to its last entry.
HistoryFacts VEX_SENSOR_STATE::historyFactsLocked() const {
    HistoryFacts facts;
    facts.notEmpty = !calHistory.empty();
    if (facts.notEmpty) {
        uint32_t word = 0;
        // Takes bytes 128 to 131 of the last entry, which must therefore hold at least 132 bytes.
        // Only zero or not zero matters, so byte order plays no part: 00 00 01 00 counts as set.
        std::memcpy(&word, calHistory.back().data() + 128, 4);
        facts.newestWord128Set = word != 0;
    }
    return facts;
}

// Common end of the save methods; the caller holds the write lock. The stored block follows only
// after the adapter has acknowledged, so after a failure it still differs and the next save sends
// again.
bool VEX_SENSOR_STATE::writeSettingsLocked(const SettingsBlock& block, const char* commandName) {
    // An unchanged block counts as success without any exchange with the adapter.
    if (block == settingsBlockData) return true;
    if (!executeAck(RequestWriteSettings(slot, subSlot, block.data(), block.size()), commandName)) return false;
    settingsBlockData = block;
    return true;
}

// ---- getters ----

bool VEX_SENSOR_STATE::getPhSettings(PhSettingsRecord& record) const {
    // On false the record is left untouched. The class is not checked here, so the caller picks
    // the getter that fits the sensor.
    if (!settingsRead) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    record = PhSettingsFromBlock(settingsBlockData);
    return true;
}

bool VEX_SENSOR_STATE::getOrpSettings(OrpSettingsRecord& record) const {
    if (!settingsRead) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    record = OrpSettingsFromBlock(settingsBlockData);
    return true;
}

bool VEX_SENSOR_STATE::getLyrSettings(LyrSettingsRecord& record) const {
    if (!settingsRead) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    // T90 is not taken from the block; it is read by its own request and added here.
    record = LyrSettingsFromBlock(settingsBlockData, isBodProbe(), lyrT90);
    return true;
}

bool VEX_SENSOR_STATE::getLyrCapInfo(LyrCapInfo& info) const {
    if (!settingsRead) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    // Copied under one lock, so slope, T90 and cap names come from the same state.
    info = {lyrSlope, lyrT90, capSerial, capName};
    return true;
}

bool VEX_SENSOR_STATE::getCondSettings(CondSettingsRecord& record) const {
    if (!settingsRead || sensorClass != 3) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    record = CondSettingsFromBlock(settingsBlockData, deviceCode);
    return true;
}

bool VEX_SENSOR_STATE::getTurbiditySettings(TurbiditySettingsRecord& record) const {
    if (!settingsRead || sensorClass != 9) return false;
    Poco::ScopedReadRWLock lock(stateLock);
    // Validity is judged anew on each call and handed to the conversion together with the block.
    record = turbiditySettingsFromBlock(settingsBlockData, IsSettingsBlockValid(settingsBlockData, kTurbMarker));
    return true;
}

// ---- writes ----

bool VEX_SENSOR_STATE::phSaveSettings(const PhSettingsRecord& record) {
    if (!settingsRead) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    // The history facts are gathered under the same lock as the write, so they match the
    // calibration state the block is built for.
    return writeSettingsLocked(PhSettingsToBlock(settingsBlockData, record, historyFactsLocked()), "phSaveSettings");
}

bool VEX_SENSOR_STATE::orpSaveSettings(const OrpSettingsRecord& record) {
    if (!settingsRead) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    return writeSettingsLocked(OrpSettingsToBlock(settingsBlockData, record), "orpSaveSettings");
}

// The block and T90 are two separate writes. If the second fails, the result is false although the
// block has already been written and stored.
bool VEX_SENSOR_STATE::lyrSaveSettings(const LyrSettingsRecord& record) {
    if (!settingsRead || sensorClass != 7) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    if (!writeSettingsLocked(LyrSettingsToBlock(settingsBlockData, record, isBodProbe()), "lyrSaveSettings")) return false;
    // The lock is already held, so the inner _setLyrT90 is called; setLyrT90 would try to take it
    // again. Default settings and an equal T90 send nothing.
    if (!record.isOnDefault && !isBodProbe() && isLyrFamily() && record.t90 != lyrT90) return _setLyrT90(record.t90);
    return true;
}

bool VEX_SENSOR_STATE::condSaveSettings(const CondSettingsRecord& record) {
    // calUsable is required as well, because the block depends on whether a calibration history
    // exists.
    if (!settingsRead || !calUsable || sensorClass != 3) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    return writeSettingsLocked(CondSettingsToBlock(settingsBlockData, record, deviceCode, !calHistory.empty()),
                               "condSaveSettings");
}

bool VEX_SENSOR_STATE::turbSaveSettings(const TurbiditySettingsRecord& record) {
    if (!settingsRead || sensorClass != 9) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    const bool valid = IsSettingsBlockValid(settingsBlockData, kTurbMarker);
    const SettingsBlock block = turbiditySettingsToBlock(settingsBlockData, valid, record);
    // writeSettingsLocked makes the same comparison; doing it here keeps unchanged saves out of
    // the log.
    if (block == settingsBlockData) return true;
    DebugOut("Sensor %s turbSaveSettings menu %s -> %s\n", uniqueId.c_str(),
             BlockToHex(settingsBlockData.data(), settingsBlockData.size()).c_str(), BlockToHex(block.data(), block.size()).c_str());
    return writeSettingsLocked(block, "turbSaveSettings");
}

// Changes the menu block through the same steps as turbSaveSettings: convert, compare, log, write.
bool VEX_SENSOR_STATE::turbSetCalibratedInMenu(bool calibrated) {
    if (!settingsRead || sensorClass != 9) return false;
    Poco::ScopedWriteRWLock lock(stateLock);
    const bool valid = IsSettingsBlockValid(settingsBlockData, kTurbMarker);
    const SettingsBlock block = turbidityCalibratedInMenuBlock(settingsBlockData, valid, calibrated);
    if (block == settingsBlockData) return true;
    DebugOut("Sensor %s turbSetCalibratedInMenu(%d) menu %s -> %s\n", uniqueId.c_str(), calibrated ? 1 : 0,
             BlockToHex(settingsBlockData.data(), settingsBlockData.size()).c_str(), BlockToHex(block.data(), block.size()).c_str());
    return writeSettingsLocked(block, "turbSetCalibratedInMenu");
}

// ---- LYR slope and T90 ----

bool VEX_SENSOR_STATE::setLyrSlope(float slope) {
    if (!settingsRead) {
        DebugOut("Sensor %s LYR slope not changed (settings not read yet)!\n", uniqueId.c_str());
        return false;
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    // Exact comparison: only the identical float value is skipped, and that counts as success.
    if (slope == lyrSlope) {
        DebugOut("Sensor %s LYR slope not changed %f\n", uniqueId.c_str(), slope);
        return true;
    }
    return _setLyrSlope(slope);
}

// The caller holds the write lock, as in init and setLyrSlope. It does not compare with the
// current slope, which lets init send the stored one again.
bool VEX_SENSOR_STATE::_setLyrSlope(float slope) {
    if (!bRun || sensorClass != 7 || isBodProbe()) return false;
    if (!executeAck(RequestSetLyrSlope(slot, subSlot, slope), "_setLyrSlope")) return false;
    lyrSlope = slope;
    DebugOut("Sensor %s LYR set new slope %f\n", uniqueId.c_str(), slope);
    return true;
}

bool VEX_SENSOR_STATE::setLyrT90(float t90) {
    if (!settingsRead) {
        DebugOut("Sensor %s t90 not changed (settings not read yet)!\n", uniqueId.c_str());
        return false;
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    if (t90 == lyrT90) {
        DebugOut("Sensor %s LYR T90 not changed %f\n", uniqueId.c_str(), t90);
        return true;
    }
    return _setLyrT90(t90);
}

// Expects the write lock to be held. Narrower than _getLyrT90: a class 2 sensor of the LYR family
// can have its T90 read but not set.
bool VEX_SENSOR_STATE::_setLyrT90(float t90) {
    if (!bRun || sensorClass != 7 || !isLyrFamily()) return false;
    if (!executeAck(RequestSetLyrT90(slot, subSlot, t90), "_setLyrT90")) return false;
    // Follows the acknowledgement, so a refused value is not reported by the getters.
    lyrT90 = t90;
    DebugOut("Sensor %s LYR set new T90 %f\n", uniqueId.c_str(), t90);
    return true;
}

// ---- alias ----

bool VEX_SENSOR_STATE::setSensorAlias(const std::string& text) {
    // Held across the whole sequence, so model and displayName cannot change between the
    // exchanges.
    Poco::ScopedWriteRWLock lock(stateLock);
    if (text == displayName) return true;
    if (!aliasPossible) return false;
    // If opening fails, nothing has been written and the closing request below is not sent.
    if (!executeAck(kRequestAliasWriteOpen, "setSensorAlias")) return false;
    bool written = false;
    // An empty text removes the alias by restoring the model name; any other text is set as the
    // new alias.
    if (!text.empty()) {
        written = (!displayName.empty() || executeAck(RequestSaveModelName(slot, subSlot, model), "setSensorAlias")) &&
                  executeAck(RequestSetAlias(slot, subSlot, text), "setSensorAlias");
    } else {
        written = executeAck(RequestRestoreModelName(slot, subSlot, model), "setSensorAlias");
    }
    if (written) displayName = text;
    // The adapter leaves the alias-write mode in every case, also after a failed write.
    std::string ignored;
    // The reply is dropped and the result not used: the return value reports only whether the name
    // was written.
    Send(kRequestAliasWriteClose, ignored, sendPort, true);
    return written;
}
