#include "ByteCodec.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteCodec, Crc8CheckValues) {
    const char* digits = "123456789";
    EXPECT_EQ(crc8(reinterpret_cast<const uint8_t*>(digits), 9), 0xB4);
    EXPECT_EQ(crc8(nullptr, 0), 0xFF);
    EXPECT_EQ(crc8(nullptr, -3), 0xFF);
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(crc8(abc, 3), 0x65);
}

TEST(ByteCodec, HexRoundTripAcceptsOnlyUpperCase) {
    const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x5C};
    char text[9];
    char* end = bytesToHex(bytes, text, 4);
    EXPECT_STREQ(text, "000AFF5C");
    EXPECT_EQ(end, text + 8);
    uint8_t back[4] = {};
    EXPECT_TRUE(hexToBytes(text, back, 4));
    EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
    uint8_t one = 0;
    EXPECT_TRUE(hexToBytes("0A", &one, 1));
    EXPECT_FALSE(hexToBytes("0a", &one, 1));
    EXPECT_EQ(bytesToHex(bytes, text, 0), text);
    EXPECT_EQ(text[0], '\0');
}

TEST(ByteCodec, FormatBoundedCutsAndReports) {
    char buffer[6];
    EXPECT_EQ(formatBounded(buffer, 0, "%s", "abc"), 0);
    EXPECT_EQ(formatBounded(buffer, sizeof buffer, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
    EXPECT_EQ(formatBounded(buffer, sizeof buffer, "%s", "abcdefgh"), 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_TRUE(allBytesEqual(nullptr, 0, 0xFF));
    EXPECT_EQ(findChar("abc", '\0'), nullptr);
}
