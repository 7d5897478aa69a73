#include "AdapterReplies.h"

#include "ByteCodec.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool onlyWhiteSpace(const std::string& text) {
    for (char c : text)
        if (!isBlank(c)) return false;
    return true;
}

std::istringstream classicStream(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

// Reads an unsigned hexadecimal number (leading white space and "0x" allowed); false
// without any digit.
bool readHex(const std::string& text, unsigned long long& value) {
    const char* begin = text.c_str();
    while (isBlank(*begin)) ++begin;
    if (*begin == '-' || *begin == '+') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(begin, &end, 16);
    return end != begin && errno == 0;
}

// Splits off the text up to the next comma; false when there is no comma.
bool takeField(std::string& rest, std::string& field) {
    const auto comma = rest.find(',');
    if (comma == std::string::npos) return false;
    field = rest.substr(0, comma);
    rest.erase(0, comma + 1);
    return true;
}

bool decodeBlockReply(int slot, int subSlot, const std::string& reply, const char* code, uint8_t* bytes,
                      std::size_t n) {
    std::string payload;
    return ParseReply(reply, code, slot, subSlot, payload) && DecodeBlock(payload, bytes, n);
}

bool parseFloatReply(int slot, int subSlot, const std::string& reply, const char* code, float& out) {
    std::string payload;
    return ParseReply(reply, code, slot, subSlot, payload) && ParseFloat(payload, out);
}

}  // namespace

std::string MakeSensorIdentifier(uint16_t deviceCode, const std::string& serial) {
    std::ostringstream id;
    id << std::uppercase << std::hex << deviceCode << "-" << serial;
    return id.str();
}

bool ParseReply(const std::string& reply, const std::string& code, int slot, int subSlot, std::string& payload) {
    const auto hash = reply.find('#');
    if (hash == std::string::npos || reply.compare(0, hash, code) != 0 || hash != code.size()) return false;
    const auto comma = reply.find(',', hash + 1);
    std::string token = reply.substr(hash + 1, comma == std::string::npos ? std::string::npos : comma - hash - 1);
    bool hasPayload = true;
    if (!token.empty() && token.back() == '\n') {
        token.pop_back();
        if (!token.empty() && token.back() == '\r') {
            token.pop_back();
            hasPayload = false;
        }
    }
    const std::string full = std::to_string(slot + 1) + ":" + std::to_string(subSlot + 1);
    if (token != full && !(subSlot == 0 && token == std::to_string(slot + 1))) return false;
    if (!hasPayload) return true;
    if (comma == std::string::npos) return false;
    const std::string rest = reply.substr(comma + 1);
    if (rest.empty()) return false;
    const auto lineEnd = rest.find('\n');
    std::string line = rest.substr(0, lineEnd);
    if (lineEnd != std::string::npos && !onlyWhiteSpace(rest.substr(lineEnd + 1))) return false;
    if (line.empty() || line.back() != '\r') return false;
    line.pop_back();
    payload = line;
    return true;
}

bool DecodeBlock(const std::string& text, uint8_t* bytes, std::size_t n) {
    if (text.size() < 2 * n + 2) return false;
    uint8_t check = 0;
    if (!hexToBytes(text.c_str(), bytes, n) || !hexToBytes(text.c_str() + 2 * n, &check, 1)) return false;
    return crc8(bytes, static_cast<int>(n)) == check;
}

bool ParseFloat(const std::string& text, float& out) {
    auto in = classicStream(text);
    float value = 0;
    if (!(in >> value)) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    out = value;
    return true;
}

std::string TrimLeadingSpace(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

std::string CutAtSpace(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && !isBlank(text[i])) ++i;
    return text.substr(0, i);
}

std::string CutAtNonPrintable(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isprint(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(0, i);
}

bool IsAckReply(const std::string& reply) { return reply == "!\r\n"; }
bool IsAckReply(const char* text, std::size_t length) { return length == 3 && std::memcmp(text, "!\r\n", 3) == 0; }
bool IsAdapterBusyReply(const std::string& reply) { return reply == "?-57\r\n"; }

namespace {
// One to four digits; advances pos.
bool readVersionNumber(const std::string& text, std::size_t& pos, int32_t& value) {
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && pos - start < 5) ++pos;
    if (pos == start || pos - start > 4) return false;
    value = std::stoi(text.substr(start, pos - start));
    return true;
}
}  // namespace

bool ParseAdapterVersion(const std::string& reply, AdapterVersion& version) {
    if (reply.compare(0, 5, "I.21#") != 0) return false;
    std::string text = reply.substr(5);
    text = text.substr(0, text.find_first_of(",\r\n"));
    text = CutAtSpace(TrimLeadingSpace(text));
    AdapterVersion parsed;
    std::size_t pos = 0;
    if (!readVersionNumber(text, pos, parsed.major) || pos >= text.size() || text[pos] != '.') return false;
    ++pos;
    if (!readVersionNumber(text, pos, parsed.minor)) return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!readVersionNumber(text, pos, parsed.patch)) return false;
    }
    if (pos < text.size() && text[pos] != '-') return false;
    parsed.text = text;
    version = parsed;
    return true;
}

bool IsVersionAtLeast(const AdapterVersion& v, int major, int minor, int patch) {
    if (v.major != major) return v.major > major;
    if (v.minor != minor) return v.minor > minor;
    return v.patch >= patch;
}

bool IsAdapterVersionAccepted(const AdapterVersion& version) { return IsVersionAtLeast(version, 0, 55, 1); }

bool IsCentralRestartAllowed(const std::string& reply) {
    AdapterVersion version;
    return ParseAdapterVersion(reply, version) && IsVersionAtLeast(version, 0, 63, 5);
}

bool ParseIdentityReply(int slot, int subSlot, const std::string& reply, SensorIdentity& identity) {
    std::string payload;
    if (ParseReply(reply, "I.9010", slot, subSlot, payload)) {
        identity.pendingClass = -1;
        identity.disconnected = false;
    } else if (ParseReply(reply, "I.9011", slot, subSlot, payload)) {
        identity.disconnected = true;
    } else if (ParseReply(reply, "I.9015", slot, subSlot, payload)) {
        const char* begin = payload.c_str();
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(begin, &end, 10);
        if (end == begin || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
        identity.pendingClass = static_cast<int32_t>(value);
        return true;
    } else {
        return false;
    }
    std::string rest = payload, model, serial, code, version;
    if (!takeField(rest, model) || !takeField(rest, serial) || !takeField(rest, code) || !takeField(rest, version))
        return false;
    unsigned long long deviceCode = 0;
    if (code.compare(0, 2, "0x") != 0 || !readHex(code, deviceCode) || deviceCode > 0xFFFF) return false;
    if (version.find('.') == std::string::npos) return false;
    identity.model = model;
    identity.serial = CutAtNonPrintable(serial);
    identity.deviceCode = static_cast<uint16_t>(deviceCode);
    identity.swVersion = CutAtSpace(TrimLeadingSpace(version));
    identity.fifth = rest;
    identity.identifier = MakeSensorIdentifier(identity.deviceCode, identity.serial);
    return true;
}

bool ParseMeasurementReply(int slot, int subSlot, const std::string& reply, MeasurementReply& m) {
    std::string payload;
    if (!ParseReply(reply, "I.212", slot, subSlot, payload)) return false;
    auto in = classicStream(payload);
    short deviceClass = 0;
    float value = 0, temperature = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    if (!(in >> deviceClass >> c1) || c1 != ',') return false;
    if (!(in >> value >> c2) || c2 != ',') return false;
    if (!(in >> temperature >> c3) || c3 != ',') return false;
    std::string rest;
    std::getline(in, rest);
    unsigned long long status = 0;
    if (!readHex(rest, status)) return false;
    m.deviceClass = deviceClass;
    m.value = value;
    m.temperature = temperature;
    m.status = status;
    return true;
}

bool HasStatusWord(int deviceClass) { return deviceClass == 7 || deviceClass == 9; }
uint64_t StatusWordOf(int deviceClass, uint64_t status) { return HasStatusWord(deviceClass) ? status : 0; }
bool IsStatusValid(int deviceClass, uint64_t status) { return (StatusWordOf(deviceClass, status) & 0xFFF) != 0xFFF; }

bool ParseSensorNameReply(int slot, int subSlot, const std::string& reply, SensorNameReply& out) {
    std::string payload;
    if (ParseReply(reply, "I.207", slot, subSlot, payload)) {
        out = {true, false, payload};
        return true;
    }
    if (ParseReply(reply, "I.227", slot, subSlot, payload)) {
        out = {true, true, payload};
        return true;
    }
    if (reply == "?\r\n" || reply == "?-4\r\n") {
        out = {false, false, {}};
        return true;
    }
    return false;
}

bool ParseOriginalSensorNameReply(int slot, int subSlot, const std::string& reply, SensorNameReply& out) {
    std::string payload;
    if (ParseReply(reply, "I.228", slot, subSlot, payload)) {
        out = {true, true, payload};
        return true;
    }
    if (reply == "?-20\r\n") {
        out.available = true;
        out.second = false;
        return true;
    }
    if (reply == "?\r\n") {
        out = {false, false, {}};
        return true;
    }
    return false;
}

bool SettingsBlockLayout(int deviceClass, std::size_t& size, std::size_t& markerIndex) {
    switch (deviceClass) {
    case 1: case 6: size = 32; markerIndex = 8; return true;
    case 2: case 7: size = 12; markerIndex = 10; return true;
    case 3: size = 20; markerIndex = 18; return true;
    case 9: size = 8; markerIndex = 4; return true;
    default: return false;
    }
}

bool ParseSettingsReply(int slot, int subSlot, const std::string& reply, int deviceClass,
                        std::vector<uint8_t>& bytes, bool& valid) {
    std::size_t size = 0, marker = 0;
    if (!SettingsBlockLayout(deviceClass, size, marker)) return false;
    std::vector<uint8_t> block(size);
    if (!decodeBlockReply(slot, subSlot, reply, "I.1", block.data(), size)) return false;
    valid = block[marker] == 0xA5;
    bytes = std::move(block);
    return true;
}

bool ParseLyrT90Reply(int slot, int subSlot, const std::string& reply, float& t90) {
    uint8_t block[4];
    if (!decodeBlockReply(slot, subSlot, reply, "I.7", block, 4)) return false;
    t90 = static_cast<float>(block[0] | (block[1] << 8));
    return true;
}

bool ParseTurbidityCalStartReply(int slot, int subSlot, const std::string& reply, uint8_t (&block)[25]) {
    return decodeBlockReply(slot, subSlot, reply, "I.8", block, 25);
}

bool ParseTurbidityCalQualityReply(int slot, int subSlot, const std::string& reply, uint8_t (&block)[25]) {
    return decodeBlockReply(slot, subSlot, reply, "I.9", block, 25);
}

std::size_t CalibrationRecordSize(uint16_t deviceCode) {
    switch (deviceCode >> 12) {
    case 1: return 160;
    case 2: return 64;
    case 3: return 48;
    case 7:
        return (deviceCode == 0x7781 || deviceCode == 0x7783 || deviceCode == 0x2781 || deviceCode == 0x27F1) ? 52
                                                                                                               : 64;
    case 9: return 36;
    default: return 0;
    }
}

bool ParseCalibrationEntryReply(int slot, int subSlot, const std::string& reply, uint8_t (&buffer)[192],
                                std::size_t expected, bool& present) {
    if (reply == "?\r\n") {
        present = false;
        return true;
    }
    std::string payload;
    if (!ParseReply(reply, "I.2", slot, subSlot, payload)) return false;
    const char* begin = payload.c_str();
    char* end = nullptr;
    std::strtol(begin, &end, 10);
    if (end == begin || *end != ',') return false;
    const std::string record = end + 1;
    if (record == "?") {
        present = false;
        return true;
    }
    if (record.size() < 2) return false;
    const std::size_t length = record.size() - 2;
    if (length > 385) return false;
    std::memset(buffer, 0, sizeof buffer);
    const std::size_t bytes = length / 2;
    if (!DecodeBlock(record, buffer, bytes)) return false;
    if (bytes == expected) {
        present = true;
        return true;
    }
    if (length >= 64 && bytes == expected + 32) {
        std::memset(buffer + expected, 0, sizeof buffer - expected);
        present = true;
        return true;
    }
    return false;
}

bool ParseEepromReadReply(int slot, int subSlot, const std::string& reply, std::vector<uint8_t>& bytes) {
    std::string payload;
    if (!ParseReply(reply, "I.9502", slot, subSlot, payload)) return false;
    if (payload.size() < 4 || payload.size() >= 260) return false;
    bytes.resize((payload.size() - 2) / 2);
    return DecodeBlock(payload, bytes.data(), bytes.size());
}

bool ParseEepromWriteReply(int slot, int subSlot, const std::string& reply, unsigned expected) {
    std::string payload;
    if (!ParseReply(reply, "I.9501", slot, subSlot, payload)) return false;
    auto in = classicStream(payload);
    unsigned long count = 0;
    return static_cast<bool>(in >> count) && count == expected;
}

bool ParseCapInfoReply(int slot, int subSlot, const std::string& reply, std::string& cap, std::string& serial) {
    std::string payload;
    if (!ParseReply(reply, "I.9040", slot, subSlot, payload)) return false;
    const auto comma = payload.find(',');
    if (comma == std::string::npos) return false;
    const std::string capText = payload.substr(0, comma), serialText = payload.substr(comma + 1);
    if (capText.empty() || serialText.empty() || serialText.find(',') != std::string::npos) return false;
    cap = capText;
    serial = serialText;
    return true;
}

bool ParseCapCoefficientsReply(int slot, int subSlot, const std::string& reply, std::string& coefficients) {
    std::string payload;
    return ParseReply(reply, "I.9041", slot, subSlot, payload) && NormalizeCapCoefficients(payload, coefficients);
}

bool NormalizeCapCoefficients(const std::string& text, std::string& out) {
    out.clear();
    std::string compact;
    for (char c : text)
        if (!isBlank(c)) compact += c;
    if (compact.empty()) return false;
    std::vector<std::string> items;
    if (compact.find(',') != std::string::npos) {
        std::string item;
        std::istringstream in(compact);
        while (std::getline(in, item, ',')) items.push_back(item);
        if (compact.back() == ',') items.emplace_back();
        if (items.size() != 6) return false;
    } else {
        if (compact.size() != 42 && compact.size() != 48) return false;
        for (int i = 0; i < 5; ++i) items.push_back(compact.substr(8 * i, 8));
        items.push_back(compact.substr(40));
    }
    char formatted[43];
    char* cursor = formatted;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& item = items[i];
        if (item.empty() || item.size() > 8) return false;
        for (char c : item)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        const unsigned long value = std::stoul(item, nullptr, 16);
        if (i == 5 && value > 255) return false;
        cursor += std::snprintf(cursor, formatted + sizeof formatted - cursor, i < 5 ? "%08lX" : "%02lX", value);
    }
    out.assign(formatted, 42);
    return true;
}

bool ParseCurrentPhaseReply(int slot, int subSlot, const std::string& reply, float& out) {
    return parseFloatReply(slot, subSlot, reply, "I.9043", out);
}

bool ParseFactoryT0Reply(int slot, int subSlot, const std::string& reply, float& out) {
    return parseFloatReply(slot, subSlot, reply, "I.9045", out);
}
