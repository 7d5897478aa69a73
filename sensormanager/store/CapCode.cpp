/*
 * Checks cap codes, derives a serial text from them, and classifies cap names and product codes. A
 * cap code is 42 hexadecimal digits, read as 21 bytes of which the last is a checksum. The digit
 * helpers rely on validated text, so isValidCapCode has to run before any decoding.
 */
#include "store/CapCode.h"

#include "store/JsonSupport.h"

#include <cctype>
#include <cstdio>

namespace sensorstore {

namespace {

constexpr std::size_t kCapCodeLength = 42;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The index counts bytes, not characters: byte 20 is characters 40 and 41. A -1 from hexDigit
// would go unnoticed here.
uint8_t byteAt(const std::string& text, std::size_t index) {
    return static_cast<uint8_t>(hexDigit(text[2 * index]) * 16 + hexDigit(text[2 * index + 1]));
}

}  // namespace

bool isValidCapCode(const std::string& text) {
    if (text.size() != kCapCodeLength) return false;
    for (const char c : text)
        if (hexDigit(c) < 0) return false;
    // The checksum makes all 21 bytes add up to 0 modulo 256. In kDefaultRalvixCapCode the first
    // 20 sum to 1936, which leaves 144, and 256 - 144 = 112 is its last byte, 0x70.
    uint8_t sum = 0;
    for (std::size_t i = 0; i < 20; ++i) sum = static_cast<uint8_t>(sum - byteAt(text, i));
    return byteAt(text, 20) == sum;
}

std::string capSerialFromCapCode(const std::string& text) {
    if (!isValidCapCode(text)) return kInvalidCapSerial;
    uint32_t v = 0;
    // Bytes 16 to 19 form one big-endian value: 4 bits of month, 8 of year, 20 of number.
    // 0x31500007 gives month 3, year 21 and number 7, so "21C000007".
    for (std::size_t i = 32; i < 40; ++i) v = v * 16 + static_cast<uint32_t>(hexDigit(text[i]));
    const unsigned year = (v >> 20) & 255u;
    const unsigned month = v >> 28;
    const unsigned number = v & 0xFFFFFu;
    // The bit fields can hold a year up to 255 and a month up to 15, so this test also keeps the
    // index into the twelve letters in range.
    if (year > 99 || month > 12) return kInvalidCapSerial;
    // The letters skip I, so month 9 is J. Month 0 is accepted and written as '0'.
    static const char kMonthLetters[] = "ABCDEFGHJKLM";
    const char monthLetter = month == 0 ? '0' : kMonthLetters[month - 1];
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u%c%06u", year, monthLetter, number);
    return buffer;
}

bool isRalvikCapName(const std::string& text) { return text == kRalvikBlackCap || text == kRalvikYellowCap; }
bool isRalvikBlackCap(const std::string& text) { return text == kRalvikBlackCap; }

bool runtimeSettingsNameBlackCap(const std::string& runtimeSettingsJson) {
    JsonDocument d;
    if (!parseJson(runtimeSettingsJson, d) || !d.IsObject()) return false;
    const auto it = d.FindMember("capCoeffs");
    return it != d.MemberEnd() && it->value.IsString() && isRalvikBlackCap(it->value.GetString());
}

bool isRalvixProductCode(std::optional<uint16_t> productCode) {
    return productCode && (*productCode == 30593 || *productCode == 30595);
}

bool isRalvikProductCode(std::optional<uint16_t> productCode) {
    return productCode && (*productCode == 10113 || *productCode == 10225);
}

bool isBodProbeProductCode(std::optional<uint16_t> productCode) {
    return isRalvixProductCode(productCode) || isRalvikProductCode(productCode);
}

}  // namespace sensorstore
