#include "SRecord.h"

#include <cctype>

namespace {

int addressBytes(char type) {
    switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return -1;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool hexByte(const std::string& text, std::size_t at, uint8_t& value) {
    const int high = hexValue(text[at]), low = hexValue(text[at + 1]);
    if (high < 0 || low < 0) return false;
    value = static_cast<uint8_t>(high * 16 + low);
    return true;
}

}  // namespace

bool isBlankSRecordLine(const std::string& line) { return line.empty() || line == "\r"; }

bool decodeSRecord(std::string line, SRecord& record) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 4 || line[0] != 'S') return false;
    const int width = addressBytes(line[1]);
    uint8_t count = 0;
    if (width < 0 || !hexByte(line, 2, count)) return false;
    if (line.size() != 4 + 2 * static_cast<std::size_t>(count) || count < width + 1) return false;
    std::vector<uint8_t> bytes(count);
    unsigned sum = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (!hexByte(line, 4 + 2 * i, bytes[i])) return false;
        sum += bytes[i];
    }
    if ((sum & 0xFF) != 0xFF) return false;
    record.type = line[1];
    record.address = 0;
    for (int i = 0; i < width; ++i) record.address = (record.address << 8) | bytes[static_cast<std::size_t>(i)];
    record.data.assign(bytes.begin() + width, bytes.end() - 1);
    return true;
}
