#include "SimSensorMemory.h"

#include "AdapterReplies.h"
#include "AdapterRequests.h"

#include <cstdlib>
#include <cstring>

namespace korvane::sim {

namespace {

constexpr std::size_t kHistoryLimit = 10;
constexpr std::size_t kLyrRecordSize = 64;
constexpr const char* kCapName = "CAP-SIM";
constexpr const char* kCapSerial = "CAPSN-SIM";

// A hex block with its CRC as the requests carry it; false when it does not decode.
bool decodeArgumentBlock(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() < 4 || text.size() % 2 != 0) return false;
    bytes.resize((text.size() - 2) / 2);
    return DecodeBlock(text, bytes.data(), bytes.size());
}

}  // namespace

SimSensorMemory::SimSensorMemory(std::size_t settingsSize, std::size_t recordSize, int historyRecords)
    : settingsBlock(settingsSize, 0xFF), recordSize(recordSize) {
    // Records of a freshly made sensor: every byte is 0x10 plus the record's index.
    // An optical oxygen record also names its cap and carries the slope 1.0.
    for (int i = 0; recordSize > 0 && i < historyRecords && i < static_cast<int>(kHistoryLimit); ++i) {
        std::vector<uint8_t> record(recordSize, static_cast<uint8_t>(0x10 + i));
        if (recordSize == kLyrRecordSize) {
            const float slope = 1.0f;
            std::memcpy(record.data() + 12, &slope, 4);
            std::memset(record.data() + 16, 0, 4);
            std::memset(record.data() + 36, 0, 28);
            std::memcpy(record.data() + 36, kCapName, std::strlen(kCapName));
            std::memcpy(record.data() + 52, kCapSerial, std::strlen(kCapSerial));
        }
        history.push_back(record);
    }
}

std::optional<std::string> SimSensorMemory::reply(const std::string& code, const std::string& args,
                                                  const std::string& head, const std::string& model) {
    std::vector<uint8_t> bytes;
    if (code == "A.9000") {
        if (settingsBlock.empty()) return std::string("?\r\n");
        return "I.1" + head + "," + EncodeBlock(settingsBlock.data(), settingsBlock.size()) + "\r\n";
    }
    if (code == "A.9100") {
        if (!decodeArgumentBlock(args, bytes) || bytes.size() != settingsBlock.size()) return std::string("?\r\n");
        settingsBlock = bytes;
        ++settingsWriteCount;
        return std::string("!\r\n");
    }
    if (code == "A.9001") {
        const auto index = static_cast<std::size_t>(std::atoi(args.c_str()));
        if (recordSize == 0 || index >= history.size()) return std::string("?\r\n");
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
        const unsigned address = static_cast<unsigned>(std::strtoul(args.c_str(), nullptr, 16));
        const int length = comma == std::string::npos ? 0 : std::atoi(args.c_str() + comma + 1);
        if (length <= 0 || length > 128) return std::string("?\r\n");
        std::vector<uint8_t> out(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const auto it = eeprom.find(address + static_cast<unsigned>(i));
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
        std::memcpy(&slope, bytes.data(), 4);
        return std::string("!\r\n");
    }
    if (code == "A.2107") return (aliasText.empty() ? "I.207" + head + "," + model : "I.227" + head + "," + aliasText) + "\r\n";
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
        capCoefficients = args;
        return std::string("!\r\n");
    }
    return std::nullopt;
}

}  // namespace korvane::sim
