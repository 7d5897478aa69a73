#pragma once

#include <cstddef>
#include <cstdint>

// Checksum, hexadecimal codec and small byte scans of the adapter protocol.

// CRC-8: polynomial 0x1D, initial value 0xFF, no reflection, no final XOR (CRC-8/HITAG).
// A length of 0 or less gives 0xFF.
uint8_t crc8(const uint8_t* bytes, int length);

// Two upper-case digits per byte, then a zero byte; returns a pointer to that zero byte.
char* bytesToHex(const uint8_t* bytes, char* out, uint16_t count);

// count pairs of "0"-"9"/"A"-"F" into count bytes; false at the first bad pair.
bool hexToBytes(const char* text, uint8_t* out, std::size_t count);

bool allBytesEqual(const uint8_t* bytes, std::size_t length, uint8_t value);
const char* findFirstNotMatching(const char* text, int (*predicate)(int));
const char* findChar(const char* text, char character);

// printf-style into buffer; returns the length written (cut at size - 1), 0 on error.
int formatBounded(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
