#include "ByteCodec.h"

#include <cstdarg>
#include <cstdio>

uint8_t crc8(const uint8_t* bytes, int length) {
    uint8_t crc = 0xFF;
    for (int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x1D) : static_cast<uint8_t>(crc << 1);
    }
    return crc;
}

char* bytesToHex(const uint8_t* bytes, char* out, uint16_t count) {
    static const char digits[] = "0123456789ABCDEF";
    for (uint16_t i = 0; i < count; ++i) {
        *out++ = digits[bytes[i] >> 4];
        *out++ = digits[bytes[i] & 0x0F];
    }
    *out = '\0';
    return out;
}

namespace {
int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool hexToBytes(const char* text, uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int high = nibble(text[2 * i]);
        if (high < 0) return false;
        const int low = nibble(text[2 * i + 1]);
        if (low < 0) return false;
        out[i] = static_cast<uint8_t>((high << 4) | low);
    }
    return true;
}

bool allBytesEqual(const uint8_t* bytes, std::size_t length, uint8_t value) {
    for (std::size_t i = 0; i < length; ++i)
        if (bytes[i] != value) return false;
    return true;
}

const char* findFirstNotMatching(const char* text, int (*predicate)(int)) {
    for (; *text; ++text)
        if (!predicate(static_cast<unsigned char>(*text))) return text;
    return nullptr;
}

const char* findChar(const char* text, char character) {
    for (; *text; ++text)
        if (*text == character) return text;
    return nullptr;
}

int formatBounded(char* buffer, std::size_t size, const char* format, ...) {
    if (size == 0) return 0;
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<std::size_t>(length) >= size) return static_cast<int>(size - 1);
    return length;
}
