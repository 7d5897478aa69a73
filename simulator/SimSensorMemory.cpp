/*
 * Plays the memory of a simulated sensor: settings, calibration records, EEPROM bytes, alias,
 * saved model and cap data, all held in the object. reply takes a request code with its arguments
 * and returns a complete reply line, or nothing when the code is not one of its own. Binary data
 * travels as hex blocks with a CRC, and a write changes the stored state only after its block has
 * decoded and its size fits. Records written by A.9101 and records made by fitCap go to the front
 * of the one history that A.9001 reads, so index 0 is the latest.
 */
#include "SimSensorMemory.h"

#include "AdapterReplies.h"
#include "AdapterRequests.h"

#include <cstdlib>
#include <cstring>

namespace korvane::sim {

namespace {

constexpr std::size_t kHistoryLimit = 10;
// The size alone tells the record kinds apart: factoryRecordAt switches on it, so two kinds cannot
// share one.
constexpr std::size_t kPhRecordSize = 160, kLyrRecordSize = 64, kBodRecordSize = 52, kCondRecordSize = 48,
                      kTurbidityRecordSize = 36;
// The cap of a simulated optical oxygen sensor; the serial fits the record's nine bytes with
// their terminating zero.
constexpr const char* kCapName = "CAP-SIM";
constexpr const char* kCapSerial = "CS-SIM01";
// The cap of a simulated BOD probe: its code passes the byte-sum check, its serial is the one
// the code gives (year 25, March, number 4711).
constexpr const char* kBodCapName = "SIM-CAP";
constexpr const char* kBodCapSerial = "25C004711";
constexpr const char* kBodCapCode = "C00E4F9641F24913401F3D923F5415873190126727";
// Sensor time (seconds, day 1 = 2003-01-01) of 2024-03-01 08:00, the newest factory record.
constexpr uint32_t kFactoryTime = 667987200;
constexpr uint32_t kDay = 86400;

// Least significant byte first, whatever the host's order: 1 is stored as 01 00 00 00. The caller
// makes sure that four bytes follow the offset.
void putU32(std::vector<uint8_t>& r, std::size_t o, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) r[o + i] = static_cast<uint8_t>(v >> (8 * i));
}

void putF32(std::vector<uint8_t>& r, std::size_t o, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putU32(r, o, bits);
}

// Copies no terminating zero; the text ends only because the record was filled with zeros, so it
// must be shorter than its field.
void putText(std::vector<uint8_t>& r, std::size_t o, const char* text) { std::memcpy(r.data() + o, text, std::strlen(text)); }

// A factory default calibration of the record's kind made at time (an oxygen sensor's for that cap).
std::vector<uint8_t> factoryRecordAt(std::size_t size, uint32_t time, const std::string& capSerial = kCapSerial,
                                     float slopeAdjust = 1.0f) {
    std::vector<uint8_t> r(size, 0);
    switch (size) {
    case kPhRecordSize:
        putU32(r, 0, time);
        putF32(r, 108, -59.16f);  // slope mV/pH; offset 0 mV
        putU32(r, 128, 1);        // factory default
        putText(r, 144, "factory");
        break;
    case kLyrRecordSize:
        putU32(r, 4, time);
        putU32(r, 8, time);
        putF32(r, 12, slopeAdjust);
        r[16] = 4;
        r[18] = 1;  // factory default
        putText(r, 20, "factory");
        putText(r, 36, kCapName);
        // Twelve bytes remain from offset 52 to the end of the record, so a serial of up to 11
        // characters still has a zero behind it.
        putText(r, 52, capSerial.c_str());
        break;
    case kBodRecordSize:
        putU32(r, 0, time);
        r[30] = 4;
        r[32] = 1;  // factory default
        putText(r, 36, "factory");
        break;
    case kCondRecordSize:
        putU32(r, 0, time);
        putF32(r, 4, 1413.0f);  // conductance of the standard, temperature 25 °C
        putF32(r, 8, 25.0f);
        r[16] = 4;
        putF32(r, 20, 0.475f);  // cell constant 1/cm
        putU32(r, 24, 1);       // factory default
        putText(r, 32, "factory");
        break;
    case kTurbidityRecordSize:
        putU32(r, 0, time);
        r[18] = 1;  // factory default
        putText(r, 20, "factory");
        break;
    // A size without a layout gives a record of zeros.
    default: break;
    }
    return r;
}

// A factory default calibration of the record's kind, made `index` months before the newest.
std::vector<uint8_t> factoryRecord(std::size_t size, int index) {
    // A month counts as 30 days, so index 1 lies 2592000 seconds before index 0.
    return factoryRecordAt(size, kFactoryTime - static_cast<uint32_t>(index) * 30 * kDay);
}

// A hex block with its CRC as the requests carry it; false when it does not decode.
bool decodeArgumentBlock(const std::string& text, std::vector<uint8_t>& bytes) {
    // The shortest block is one data byte and one CRC byte, two digits each. Ten digits hold (10 -
    // 2) / 2 = 4 data bytes.
    if (text.size() < 4 || text.size() % 2 != 0) return false;
    bytes.resize((text.size() - 2) / 2);
    return DecodeBlock(text, bytes.data(), bytes.size());
}

}  // namespace

SimSensorMemory::SimSensorMemory(std::size_t settingsSize, std::size_t recordSize, int historyRecords)
    : settingsBlock(settingsSize, 0xFF), recordSize(recordSize), capCoefficients(kBodCapCode) {
    // Index 0 is the newest, so appending in this order puts the newest first. A record size of 0
    // means a sensor without history, and more than ten requested records are cut to ten.
    for (int i = 0; recordSize > 0 && i < historyRecords && i < static_cast<int>(kHistoryLimit); ++i)
        history.push_back(factoryRecord(recordSize, i));
}

bool SimSensorMemory::fitCap(const std::string& serial, float slopeAdjust) {
    // Only the record kind with a cap serial can take a cap. The serial must be shorter than 64 -
    // 52 = 12 characters to keep its terminating zero.
    if (recordSize != kLyrRecordSize || serial.empty() || serial.size() >= kLyrRecordSize - 52) return false;
    // Counted before use, so the first cap's record is dated one day after the newest factory
    // record and each further one a day later.
    ++capsFitted;
    history.push_front(factoryRecordAt(recordSize, kFactoryTime + capsFitted * kDay, serial, slopeAdjust));
    if (history.size() > kHistoryLimit) history.pop_back();
    slope = slopeAdjust;
    return true;
}

std::string SimSensorMemory::capInfo() const { return std::string(kBodCapName) + "," + kBodCapSerial; }

// "!" acknowledges, "?" refuses, and data replies carry head right after their number. model
// matters only to A.2107.
std::optional<std::string> SimSensorMemory::reply(const std::string& code, const std::string& args,
                                                  const std::string& head, const std::string& model) {
    std::vector<uint8_t> bytes;
    if (code == "A.9000") {
        if (settingsBlock.empty()) return std::string("?\r\n");
        return "I.1" + head + "," + EncodeBlock(settingsBlock.data(), settingsBlock.size()) + "\r\n";
    }
    if (code == "A.9100") {
        // The block must have exactly the stored size. A sensor without settings refuses each
        // write, as a decoded block has at least one byte.
        if (!decodeArgumentBlock(args, bytes) || bytes.size() != settingsBlock.size()) return std::string("?\r\n");
        settingsBlock = bytes;
        ++settingsWriteCount;
        return std::string("!\r\n");
    }
    if (code == "A.9001") {
        // A negative index becomes a huge unsigned number and fails the range check; text that is
        // not a number reads as 0, the newest record.
        const auto index = static_cast<std::size_t>(std::atoi(args.c_str()));
        if (recordSize == 0 || index >= history.size()) return std::string("?\r\n");
        // Encoding recordSize bytes stays inside the record because each way into the history
        // keeps to that size.
        return "I.2" + head + "," + std::to_string(index) + "," + EncodeBlock(history[index].data(), recordSize) + "\r\n";
    }
    if (code == "A.9101") {
        if (!decodeArgumentBlock(args, bytes) || recordSize == 0 || bytes.size() != recordSize) return std::string("?\r\n");
        history.push_front(bytes);
        if (history.size() > kHistoryLimit) history.pop_back();
        return std::string("!\r\n");
    }
    if (code == "A.9502") {
        const auto comma = args.find(',');
        // The address is hexadecimal and ends at the comma, the length is decimal: "0100,16" reads
        // 16 bytes from address 256.
        const unsigned address = static_cast<unsigned>(std::strtoul(args.c_str(), nullptr, 16));
        const int length = comma == std::string::npos ? 0 : std::atoi(args.c_str() + comma + 1);
        if (length <= 0 || length > 128) return std::string("?\r\n");
        std::vector<uint8_t> out(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const auto it = eeprom.find(address + static_cast<unsigned>(i));
            // Addresses never written read as 0xFF, like erased EEPROM; the map holds only written
            // bytes.
            out[static_cast<std::size_t>(i)] = it == eeprom.end() ? 0xFF : it->second;
        }
        return "I.9502" + head + "," + EncodeBlock(out.data(), out.size()) + "\r\n";
    }
    if (code == "A.9501") {
        const auto comma = args.find(',');
        if (comma == std::string::npos || !decodeArgumentBlock(args.substr(comma + 1), bytes) || bytes.size() > 128)
            return std::string("?\r\n");
        const unsigned address = static_cast<unsigned>(std::strtoul(args.c_str(), nullptr, 16));
        for (std::size_t i = 0; i < bytes.size(); ++i) eeprom[address + static_cast<unsigned>(i)] = bytes[i];
        return "I.9501" + head + "," + std::to_string(bytes.size()) + "\r\n";
    }
    if (code == "A.9020") {
        // Low byte first, padded to four bytes: 300 is sent as 2C 01 00 00. The write, A.9120,
        // takes just the two value bytes.
        const uint8_t block[4] = {static_cast<uint8_t>(t90 & 0xFF), static_cast<uint8_t>(t90 >> 8), 0, 0};
        return "I.7" + head + "," + EncodeBlock(block, 4) + "\r\n";
    }
    if (code == "A.9120") {
        if (!decodeArgumentBlock(args, bytes) || bytes.size() != 2) return std::string("?\r\n");
        t90 = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return std::string("!\r\n");
    }
    if (code == "A.9121") {
        if (!decodeArgumentBlock(args, bytes) || bytes.size() != 4) return std::string("?\r\n");
        // The four bytes are taken unchanged as a float in the host's byte order.
        std::memcpy(&slope, bytes.data(), 4);
        return std::string("!\r\n");
    }
    // An alias changes the reply number as well as the text, so the requester can tell it from the
    // model name. A.4104 clears the alias and brings the model back.
    if (code == "A.2107") return (aliasText.empty() ? "I.207" + head + "," + model : "I.227" + head + "," + aliasText) + "\r\n";
    // Refused with its own code until A.4205 has stored a text that is not empty.
    if (code == "A.2207") return savedModel.empty() ? std::string("?-20\r\n") : "I.228" + head + "," + savedModel + "\r\n";
    if (code == "A.4205") {
        savedModel = args;
        return std::string("!\r\n");
    }
    if (code == "A.4204") {
        aliasText = args;
        return std::string("!\r\n");
    }
    if (code == "A.4104") {
        aliasText.clear();
        return std::string("!\r\n");
    }
    if (code == "A.9041") return "I.9041" + head + "," + capCoefficients + "\r\n";
    if (code == "A.9141") {
        // Kept as text, without decoding or a length check, and returned the same way by A.9041.
        capCoefficients = args;
        return std::string("!\r\n");
    }
    // Differs from a "?" reply: the code is not handled here, and the caller decides what to
    // answer.
    return std::nullopt;
}

}  // namespace korvane::sim
