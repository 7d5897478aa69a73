#include "AdapterRequests.h"

#include "AdapterReplies.h"
#include "ByteCodec.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

const char* const kRequestAdapterVersion = "A.2001\r\n";
const char* const kRequestAdapterStart = "A.9201\r\n";
const char* const kRequestAliasWriteOpen = "A.1003\r\n";
const char* const kRequestAliasWriteClose = "A.1113\r\n";

std::string BuildRequest(const std::string& code, int slot, int subSlot, const std::string& arguments) {
    std::string text = code + "#" + std::to_string(slot + 1);
    if (subSlot != 0) text += ":" + std::to_string(subSlot + 1);
    if (!arguments.empty()) text += "," + arguments;
    text += "\r\n";
    return text;
}

std::string EncodeBlock(const uint8_t* bytes, std::size_t n) {
    std::string text(2 * n + 2, '\0');
    char* end = bytesToHex(bytes, text.data(), static_cast<uint16_t>(n));
    const uint8_t crc = crc8(bytes, static_cast<int>(n));
    bytesToHex(&crc, end, 1);
    return text;
}

std::string FormatFloatArgument(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(9);
    out << static_cast<double>(value);
    return out.str();
}

namespace {
std::string simple(const char* code, int slot, int subSlot) { return BuildRequest(code, slot, subSlot, {}); }

std::string floatBlock(float value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);  // little-endian host, as the adapter expects
    return EncodeBlock(bytes, 4);
}
}  // namespace

std::string RequestIdentity(int slot, int subSlot) { return simple("A.9006", slot, subSlot); }
std::string RequestMeasurement(int slot, int subSlot) { return simple("A.6400", slot, subSlot); }
std::string RequestSensorName(int slot, int subSlot) { return simple("A.2107", slot, subSlot); }
std::string RequestOriginalSensorName(int slot, int subSlot) { return simple("A.2207", slot, subSlot); }
std::string RequestRestart(int slot, int subSlot) { return simple("A.9250", slot, subSlot); }
std::string RequestSettings(int slot, int subSlot) { return simple("A.9000", slot, subSlot); }
std::string RequestLyrT90(int slot, int subSlot) { return simple("A.9020", slot, subSlot); }
std::string RequestTurbidityCalStart(int slot, int subSlot) { return simple("A.9030", slot, subSlot); }
std::string RequestTurbidityCalQuality(int slot, int subSlot) { return simple("A.9031", slot, subSlot); }
std::string RequestTurbidityCalCancel(int slot, int subSlot) { return simple("A.9134", slot, subSlot); }
std::string RequestTurbidityCalFactoryReset(int slot, int subSlot) { return simple("A.9135", slot, subSlot); }
std::string RequestStartScan(int slot, int subSlot) { return simple("A.9012", slot, subSlot); }
std::string RequestStopScan(int slot, int subSlot) { return simple("A.9018", slot, subSlot); }
std::string RequestCapInfo(int slot, int subSlot) { return simple("A.9040", slot, subSlot); }
std::string RequestCapCoefficients(int slot, int subSlot) { return simple("A.9041", slot, subSlot); }
std::string RequestFactoryT0(int slot, int subSlot) { return simple("A.9045", slot, subSlot); }
std::string RequestCurrentPhase(int slot, int subSlot) { return simple("A.9043", slot, subSlot); }
std::string RequestUncalibrate(int slot, int subSlot) { return simple("A.9147", slot, subSlot); }

std::string RequestScanEntry(int slot, int subSlot, int index) {
    return BuildRequest("A.9206", slot, subSlot, std::to_string(index + 1));
}

std::string RequestConnectSelection(int slot, int subSlot, const std::vector<int>& selection) {
    std::string arguments;
    for (std::size_t i = 0; i < 3; ++i) {
        const int v = i < selection.size() ? selection[i] : 0;
        if (i) arguments += ",";
        arguments += std::to_string(v > 0 ? v + 16 : 0);
    }
    return BuildRequest("A.9010", slot, subSlot, arguments);
}

std::string RequestKeyAcknowledge(int slot, int virtualIndex) {
    return "A.9016#" + std::to_string(slot + 1) + "," + std::to_string(virtualIndex) + ",3,3\r\n";
}

std::string RequestCalibrationEntry(int slot, int subSlot, int index) {
    return BuildRequest("A.9001", slot, subSlot, std::to_string(index >= 0 && index <= 9 ? index : 11));
}

std::string RequestReadEeprom(int slot, int subSlot, unsigned address, unsigned length) {
    std::ostringstream args;
    args << std::hex << address << std::dec << "," << length;
    return BuildRequest("A.9502", slot, subSlot, args.str());
}

std::string RequestWriteEeprom(int slot, int subSlot, unsigned address, const uint8_t* bytes, std::size_t n) {
    std::ostringstream args;
    args << std::hex << address;
    return BuildRequest("A.9501", slot, subSlot, args.str() + "," + EncodeBlock(bytes, n));
}

std::string RequestWriteSettings(int slot, int subSlot, const uint8_t* block, std::size_t n) {
    return BuildRequest("A.9100", slot, subSlot, EncodeBlock(block, n));
}

std::string RequestWriteCalibration(int slot, int subSlot, const uint8_t* block, std::size_t n) {
    return BuildRequest("A.9101", slot, subSlot, EncodeBlock(block, n));
}

std::string RequestSetLyrT90(int slot, int subSlot, float t90) {
    const uint32_t whole = (t90 > 0 && std::isfinite(t90)) ? static_cast<uint32_t>(t90) : 0;
    const uint8_t bytes[2] = {static_cast<uint8_t>(whole & 0xFF), static_cast<uint8_t>((whole >> 8) & 0xFF)};
    return BuildRequest("A.9120", slot, subSlot, EncodeBlock(bytes, 2));
}

std::string RequestSetLyrSlope(int slot, int subSlot, float slope) {
    return BuildRequest("A.9121", slot, subSlot, floatBlock(slope));
}

std::string RequestTurbidityCalPoint(int slot, int subSlot, int32_t point, float standard) {
    uint8_t bytes[5];
    bytes[0] = static_cast<uint8_t>(point & 0xFF);
    std::memcpy(bytes + 1, &standard, 4);
    return BuildRequest("A.9132", slot, subSlot, EncodeBlock(bytes, 5));
}

std::string RequestTurbidityCalComplete(int slot, int subSlot, int32_t completedSeconds) {
    uint8_t bytes[4];
    std::memcpy(bytes, &completedSeconds, 4);
    return BuildRequest("A.9133", slot, subSlot, EncodeBlock(bytes, 4));
}

std::string RequestWriteBaroPressure(int slot, int subSlot, float value) {
    return BuildRequest("A.9142", slot, subSlot, FormatFloatArgument(value));
}
std::string RequestWriteDoSat(int slot, int subSlot, float value) {
    return BuildRequest("A.9143", slot, subSlot, FormatFloatArgument(value));
}
std::string RequestWriteZeroPhase(int slot, int subSlot, float value) {
    return BuildRequest("A.9144", slot, subSlot, FormatFloatArgument(value));
}

std::string RequestWriteCapCoefficients(int slot, int subSlot, const std::string& coefficients) {
    std::string normalized;
    if (!NormalizeCapCoefficients(coefficients, normalized))
        return BuildRequest("A.9141", slot, subSlot, coefficients);
    std::string grouped;
    for (int i = 0; i < 5; ++i) grouped += normalized.substr(8 * i, 8) + ",";
    grouped += normalized.substr(40);
    return BuildRequest("A.9141", slot, subSlot, grouped);
}

std::string RequestSaveModelName(int slot, int subSlot, const std::string& model) {
    return BuildRequest("A.4205", slot, subSlot, model);
}
std::string RequestSetAlias(int slot, int subSlot, const std::string& alias) {
    return BuildRequest("A.4204", slot, subSlot, alias);
}
std::string RequestRestoreModelName(int slot, int subSlot, const std::string& model) {
    return BuildRequest("A.4104", slot, subSlot, model);
}

bool ParseRequestLine(const std::string& line, ParsedRequest& out) {
    if (line.size() < 8 || line.compare(0, 2, "A.") != 0) return false;
    if (line.compare(line.size() - 2, 2, "\r\n") != 0) return false;
    const std::string body = line.substr(0, line.size() - 2);
    std::size_t pos = 2;
    while (pos < body.size() && std::isdigit(static_cast<unsigned char>(body[pos]))) ++pos;
    if (pos != 6) return false;
    out = ParsedRequest{};
    out.code = body.substr(0, pos);
    if (pos < body.size() && body[pos] == '#') {
        out.addressed = true;
        ++pos;
        const std::size_t start = pos;
        while (pos < body.size() && std::isdigit(static_cast<unsigned char>(body[pos]))) ++pos;
        if (pos == start) return false;
        out.slotNumber = std::stoi(body.substr(start, pos - start));
        if (pos < body.size() && body[pos] == ':') {
            const std::size_t subStart = ++pos;
            while (pos < body.size() && std::isdigit(static_cast<unsigned char>(body[pos]))) ++pos;
            if (pos == subStart) return false;
            out.subSlotNumber = std::stoi(body.substr(subStart, pos - subStart));
        }
    }
    if (pos < body.size()) {
        if (body[pos] != ',') return false;
        out.arguments = body.substr(pos + 1);
    }
    return true;
}
