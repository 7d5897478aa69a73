// Calibration history and sensor memory of a wired sensor.
#include "VEX_Comm/SensorState.h"

#include "AdapterRequests.h"
#include "ByteCodec.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "store/CalibrationRecords.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorLookups.h"

#include <Poco/File.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kHistoryRecords = 10;
constexpr unsigned kPhBlockAddress = 160;
constexpr std::size_t kPhBlockSize = 608;
constexpr std::size_t kEepromPiece = 128;

using sensorstore::getText;
using sensorstore::getU32;

// The rules a pH calibration record must pass; logs why it fails.
bool phRecordAccepted(const std::string& id, const uint8_t* record) {
    if (allBytesEqual(record, 4, 0xFF)) {
        DebugOut("Sensor %s Invalid ph cal data date is 0xFF!\n", id.c_str());
        return false;
    }
    if (allBytesEqual(record + 108, 4, 0xCC)) {
        DebugOut("Sensor %s Invalid ph cal data 0xCC!\n", id.c_str());
        return false;
    }
    if (getU32(record, 128) == 1) return getU32(record, 132) == 0;
    if (allBytesEqual(record + 108, 4, 0xFF)) {
        DebugOut("Sensor %s Invalid ph cal data 0xFF!\n", id.c_str());
        return false;
    }
    float f = 0;
    std::memcpy(&f, record + 108, 4);
    if (std::isnan(f)) {
        DebugOut("Sensor %s Invalid ph cal data NaN!\n", id.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::size_t VEX_SENSOR_STATE::historyRecordSizeOf() const {
    switch (sensorClass) {
    case 1: return 160;
    case 2: return 64;
    case 7: return isBodProbe() ? 52 : 64;
    case 3: return 48;
    case 9: return 36;
    default: return 0;
    }
}

// Called under the write lock; may rewrite the record (pH user) and the LYR cap members.
bool VEX_SENSOR_STATE::acceptHistoryRecord(uint8_t* record, uint32_t index) {
    const int i = static_cast<int>(index);
    switch (sensorClass) {
    case 1:
        if (!phRecordAccepted(uniqueId, record)) return false;
        if (allBytesEqual(record + 144, 16, 0xFF)) {
            DebugOut("Sensor %s set user to empty\n", uniqueId.c_str());
            std::memset(record + 144, 0, 16);
        }
        return true;
    case 3:
        if (allBytesEqual(record, 48, 0xFF)) {
            DebugOut("Sensor %s cond cal history %i, all 0xFF -> IGNORED\n", uniqueId.c_str(), i);
            return false;
        }
        return true;
    case 9:
        if (allBytesEqual(record, 36, 0xFF)) {
            DebugOut("Sensor %s turb cal history %i, all 0xFF -> IGNORED\n", uniqueId.c_str(), i);
            return false;
        }
        return true;
    case 2:
        if (allBytesEqual(record, 52, 0xFF)) {
            DebugOut("Sensor %s LYR cal history %i, filled with 0xFF -> IGNORED\n", uniqueId.c_str(), i);
            return false;
        }
        return true;
    case 7: {
        if (isBodProbe() ? allBytesEqual(record, 52, 0xFF) : allBytesEqual(record, 64, 0xFF)) {
            DebugOut("Sensor %s LYR cal history %i, filled with 0xFF -> IGNORED\n", uniqueId.c_str(), i);
            return false;
        }
        if (isBodProbe()) return true;
        const std::string serial = getText(record, 52, 12);
        float slope = 1.0f;
        if (record[19] == 0) std::memcpy(&slope, record + 12, 4);
        if (index == 0) {
            capName = getText(record, 36, 16);
            capSerial = serial;
            lyrSlope = slope;
            DebugOut("Sensor %s LYR cap serial %s, slope %.3f\n", uniqueId.c_str(), capSerial.c_str(), slope);
        } else if (capSerial.empty() || capSerial == "0" || capSerial != serial) {
            DebugOut("Sensor %s LYR cal history %i, serial %s, slope %.3f IGNORED\n", uniqueId.c_str(), i, serial.c_str(),
                     slope);
            return false;
        }
        if (record[16] == 0x55) {
            DebugOut("Sensor %s LYR cal history %i, default calib -> IGNORED\n", uniqueId.c_str(), i);
            return false;
        }
        return true;
    }
    default: return false;
    }
}

bool VEX_SENSOR_STATE::_getCalibration() {
    std::lock_guard<std::mutex> step(calReadMutex);
    if (calHistoryComplete) return true;
    const std::size_t size = historyRecordSizeOf();
    if (size == 0) {
        DebugOut("Sensor %i %s no need for cal history\n", slot + 1, uniqueId.c_str());
        calUsable = true;
        calHistoryComplete = true;
        return true;
    }
    uint32_t index = 0;
    {
        Poco::ScopedReadRWLock lock(stateLock);
        index = nextCalIndex;
    }
    uint8_t buffer[192] = {};
    bool present = false;
    if (!executeCounted(RequestCalibrationEntry(slot, subSlot, static_cast<int>(index)),
                        [&](const std::string& r) {
                            return ParseCalibrationEntryReply(slot, subSlot, r, buffer, size, present);
                        },
                        "_getCalibration", false)) {
        DebugOut("Sensor %s cal %i read failed!!\n", uniqueId.c_str(), static_cast<int>(index));
        return false;
    }
    Poco::ScopedWriteRWLock lock(stateLock);
    DebugOut("Sensor %s cal %i read\n", uniqueId.c_str(), static_cast<int>(index));
    if (present && acceptHistoryRecord(buffer, index)) {
        calUsable = true;
        DebugOut("Sensor %s cal %i added\n", uniqueId.c_str(), static_cast<int>(index));
        CalibrationEntry entry{};
        std::memcpy(entry.data(), buffer, size);
        calHistory.push_front(entry);
    }
    if (present && index < kHistoryRecords - 1) {
        ++nextCalIndex;
        return true;
    }
    if (!calUsable) {
        DebugOut("Sensor %s no cal available!!\n", uniqueId.c_str());
        calUsable = true;
    }
    DebugOut("Sensor %s cal history complete\n", uniqueId.c_str());
    calHistoryComplete = true;
    ++nextCalIndex;
    return true;
}

uint16_t VEX_SENSOR_STATE::getCalibrationEntry(CalibrationEntry& entry, uint16_t index) {
    for (;;) {
        {
            Poco::ScopedReadRWLock lock(stateLock);
            if (index < calHistory.size()) {
                entry = calHistory[calHistory.size() - 1 - index];
                return static_cast<uint16_t>(index + 1);
            }
        }
        if (calHistoryComplete || !bRun) return 0;
        DebugOut("Sensor %i %s try to get cal out of sync\n", slot + 1, uniqueId.c_str());
        if (!_getCalibration()) return 0;
    }
}

void VEX_SENSOR_STATE::appendHistoryLocked(const uint8_t* record, std::size_t size) {
    CalibrationEntry entry{};
    std::memcpy(entry.data(), record, std::min(size, entry.size()));
    calHistory.push_back(entry);
    // The sensor keeps its newest ten; so does the copy.
    while (calHistory.size() > kHistoryRecords) calHistory.pop_front();
}

bool VEX_SENSOR_STATE::readPhBlock() {
    if (sensorClass != 1) return true;
    std::vector<uint8_t> dump;
    {
        Poco::ScopedWriteRWLock lock(stateLock);
        phBlock.resize(kPhBlockSize, 0x11);
        if (!_getEEPROM(kPhBlockAddress, phBlock.data(), kPhBlockSize)) return false;
        phBlockRead = true;
        dump = phBlock;
    }
    writeEepromDump(dump);
    return true;
}

void VEX_SENSOR_STATE::writeEepromDump(const std::vector<uint8_t>& bytes) const {
    // Only into a data directory the service prepared, as <id>_eeprom.txt beside the sensor's settings.
    if (!sensorstore::isValidSensorId(uniqueId) || !Poco::File(sensorstore::sensorManagerDataDirectory()).exists()) return;
    try {
        const std::string directory = sensorstore::sensorSubDirectory(uniqueId, sensorstore::kSettingsDirName);
        Poco::File(directory).createDirectories();
        if (!WriteHexDumpFile(bytes, directory + uniqueId + "_eeprom.txt"))
            DebugOut("Sensor %s EEPROM dump not written to %s\n", uniqueId.c_str(), directory.c_str());
    } catch (const Poco::Exception& e) {
        DebugOut("Sensor %s EEPROM dump not written: %s\n", uniqueId.c_str(), e.displayText().c_str());
    }
}

bool VEX_SENSOR_STATE::getPhCurrentCal(uint8_t (&record)[160]) const {
    Poco::ScopedReadRWLock lock(stateLock);
    if (!phBlockRead || !calUsable || phBlock.size() < 160) return false;
    std::memcpy(record, phBlock.data(), 160);
    if (!phRecordAccepted(uniqueId, record) || getU32(record, 140) != 0) return false;
    if (calHistory.empty()) return false;
    return getU32(calHistory.back().data(), 128) == 0;
}

bool VEX_SENSOR_STATE::writePhCurrentCal(const uint8_t (&record)[160]) {
    Poco::ScopedWriteRWLock lock(stateLock);
    if (!phBlockRead) return false;
    if (!_writeEEPROM(kPhBlockAddress, record, 160)) return false;
    std::memcpy(phBlock.data(), record, 160);
    return true;
}

bool VEX_SENSOR_STATE::_getEEPROM(unsigned address, uint8_t* buffer, std::size_t length) {
    for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min(kEepromPiece, length - done);
        const unsigned first = address + static_cast<unsigned>(done);
        std::string reply;
        if (!Send(RequestReadEeprom(slot, subSlot, first, static_cast<unsigned>(piece)), reply, sendPort, false)) {
            reportInvalidReply("execution failed", "_getEEPROM", false);
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ParseEepromReadReply(slot, subSlot, reply, bytes) || bytes.size() != piece) {
            reportInvalidReply(reply, "_getEEPROM", false);
            return false;
        }
        std::memcpy(buffer + done, bytes.data(), piece);
        DebugOut("Sensor %i %s EEPROM %04x - %04x read\n", slot + 1, uniqueId.c_str(), first,
                 first + static_cast<unsigned>(piece) - 1);
        done += piece;
    }
    return true;
}

bool VEX_SENSOR_STATE::_writeEEPROM(unsigned address, const uint8_t* data, std::size_t length) {
    for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min(kEepromPiece, length - done);
        const unsigned first = address + static_cast<unsigned>(done);
        if (!executeCommand(RequestWriteEeprom(slot, subSlot, first, data + done, piece),
                            [&](const std::string& r) {
                                return ParseEepromWriteReply(slot, subSlot, r, static_cast<unsigned>(piece));
                            },
                            "_writeEEPROM"))
            return false;
        DebugOut("Sensor %i %s EEPROM %04x - %04x written\n", slot + 1, uniqueId.c_str(), first,
                 first + static_cast<unsigned>(piece) - 1);
        done += piece;
    }
    return true;
}

bool VEX_SENSOR_STATE::clearSensorMemory() {
    const std::size_t length = sensorClass == 1 ? 4784 : (sensorClass == 3 ? 1333 : 0);
    if (length == 0) return false;
    const std::vector<uint8_t> ff(length, 0xFF);
    Poco::ScopedWriteRWLock lock(stateLock);
    return _writeEEPROM(0, ff.data(), length);
}
