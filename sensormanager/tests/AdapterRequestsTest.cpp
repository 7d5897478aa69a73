/*
 * Checks the text of outgoing adapter requests and the parser that reads such lines back. Builders
 * take zero-based slots and write one-based addresses, leaving out sub-slot 0; the parser reports
 * the numbers as written.
 */
#include "AdapterRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>

TEST(AdapterRequests, FrameAndBuilders) {
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    struct Case {
        std::string built, expected;
    } cases[] = {
        {RequestSettings(1, 0), "A.9000#2\r\n"},
        {RequestIdentity(2, 3), "A.9006#3:4\r\n"},
        {RequestIdentity(0, 0), "A.9006#1\r\n"},
        {RequestMeasurement(0, 0), "A.6400#1\r\n"},
        {BuildRequest("A.9206", 0, 0, "5"), "A.9206#1,5\r\n"},
        {RequestCalibrationEntry(0, 0, 9), "A.9001#1,9\r\n"},
        {RequestCalibrationEntry(0, 0, 10), "A.9001#1,11\r\n"},
        {RequestCalibrationEntry(0, 0, 200), "A.9001#1,11\r\n"},
        {RequestConnectSelection(0, 0, {5, -1}), "A.9010#1,21,0,0\r\n"},
        {RequestConnectSelection(0, 0, {}), "A.9010#1,0,0,0\r\n"},
        {RequestReadEeprom(0, 0, 0x1F0, 128), "A.9502#1,1f0,128\r\n"},
        {RequestScanEntry(0, 0, 0), "A.9206#1,1\r\n"},
        {RequestKeyAcknowledge(1, 7), "A.9016#2,7,3,3\r\n"},
        {RequestSetLyrT90(0, 0, 65.9f), "A.9120#1," + EncodeBlock(std::array<uint8_t, 2>{0x41, 0}.data(), 2) + "\r\n"},
        {RequestSetLyrT90(0, 0, -3.0f), "A.9120#1," + EncodeBlock(std::array<uint8_t, 2>{0, 0}.data(), 2) + "\r\n"},
        {RequestWriteBaroPressure(0, 1, 1013.25f), "A.9142#1:2,1013.25\r\n"},
        {RequestWriteCapCoefficients(0, 0, "1a,2,3,4,5,ff"),
         "A.9141#1,0000001A,00000002,00000003,00000004,00000005,FF\r\n"},
        {RequestWriteCapCoefficients(0, 0, "bad"), "A.9141#1,bad\r\n"},
        {EncodeBlock(abc, 3), "61626365"},
        {EncodeBlock(abc, 0), "FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(AdapterRequests, FloatArgumentIgnoresProcessLocale) {
    // German formatting uses a decimal comma, which would collide with the argument separator.
    // Null means the locale is not installed, so nothing needs resetting afterwards.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatFloatArgument(0.1f), "0.100000001");
    EXPECT_EQ(FormatFloatArgument(1013.25f), "1013.25");
    EXPECT_EQ(FormatFloatArgument(1e10f), "1e+10");
    if (previous) std::setlocale(LC_NUMERIC, "C");
}

TEST(AdapterRequests, ParseRequestLineReadsAddressAndArguments) {
    ParsedRequest r;
    ASSERT_TRUE(ParseRequestLine("A.9006#3:4\r\n", r));
    EXPECT_EQ(r.code, "A.9006");
    EXPECT_EQ(r.slotNumber, 3);
    EXPECT_EQ(r.subSlotNumber, 4);
    ASSERT_TRUE(ParseRequestLine("A.9502#1,a0,128\r\n", r));
    EXPECT_EQ(r.arguments, "a0,128");
    // A missing sub-slot reads as 1, replacing the 4 left by the previous line.
    EXPECT_EQ(r.subSlotNumber, 1);
    // A line without an address is still valid; the flag tells the difference.
    ASSERT_TRUE(ParseRequestLine("A.2001\r\n", r));
    EXPECT_FALSE(r.addressed);
    EXPECT_FALSE(ParseRequestLine("A.2001", r));
    EXPECT_FALSE(ParseRequestLine("B.2001\r\n", r));
    EXPECT_FALSE(ParseRequestLine("A.20x1\r\n", r));
}
