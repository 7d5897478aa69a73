/*
 * Pins the frame format to fixed bytes and checks the parser against cut, joined, damaged and
 * unusual input. Frames for the parser tests are mostly made with BuildFrame, so the byte-for-byte
 * cases are what ties both directions to the real format.
 */
#include "InterModuleFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane::intermodule;

TEST(InterModuleFrame, Crc16CheckValues) {
    const std::string digits = "123456789";
    // 0x29B1 is the well-known check value of CRC-16/CCITT-FALSE for these nine digits.
    EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0x29B1);
    EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
    EXPECT_EQ(Crc16(Bytes{0x00}), 0xE1F0);
}

TEST(InterModuleFrame, BuildsFramesByteForByte) {
    struct Case {
        const char* name;
        uint16_t command;
        Bytes payload;
        Bytes frame;
    };
    // Commands show the byte order: 1024 is 04 00 and 1300 is 05 14. The one-byte payload 00 gives
    // length 00 01.
    const Case cases[] = {
        {"device type request", 1, EmptyRequestPayload(), {0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0xF6, 0xDE}},
        {"measurement request", 1024, EmptyRequestPayload(), {0x05, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x5A, 0x2E}},
        // TrmMessageReply {command 1, reply_code 238, error 0, payload 1201}
        {"device type reply", 1, {0x08, 0x01, 0x10, 0xEE, 0x01, 0x20, 0xB1, 0x09},
         {0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x08, 0x08, 0x01, 0x10, 0xEE, 0x01, 0x20, 0xB1, 0x09, 0x6C, 0x8A}},
        {"all-default message", 1300, {}, {0x05, 0x00, 0x00, 0x05, 0x14, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        Bytes expected = c.frame;
        // The case without payload lists only its first eight bytes. Its CRC is calculated here,
        // so it checks the layout but not the CRC values.
        if (c.payload.empty()) {
            const uint16_t crc = Crc16(expected);
            expected.push_back(static_cast<uint8_t>(crc >> 8));
            expected.push_back(static_cast<uint8_t>(crc & 0xFF));
        }
        EXPECT_EQ(BuildFrame(c.command, c.payload), expected) << c.name;
    }
}

TEST(InterModuleFrame, LongPayloadCarriesBothLengthBytes) {
    const Bytes frame = BuildFrame(1300, Bytes(300, 0xAB));
    // Eight bytes before the payload and two of CRC; 300 is 0x012C, split over bytes 6 and 7.
    ASSERT_EQ(frame.size(), 8u + 300u + 2u);
    EXPECT_EQ(frame[6], 0x01);
    EXPECT_EQ(frame[7], 0x2C);
}

TEST(InterModuleFrame, ParsesFramesFromAStream) {
    const Bytes good = BuildFrame(1282, Bytes{0x08, 0x02});
    Frame frame;
    std::size_t consumed = 0;
    // The frame has 12 bytes, and every shorter prefix, the empty one included, must ask for more.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_EQ(ParseFrame(good.data(), cut, frame, consumed), ParseResult::Incomplete) << cut;

    Bytes stream = good;
    // The first byte of a next frame must stay unconsumed.
    stream.push_back(0x05);
    ASSERT_EQ(ParseFrame(stream.data(), stream.size(), frame, consumed), ParseResult::Complete);
    EXPECT_EQ(consumed, good.size());
    EXPECT_EQ(frame.command, 1282);
    EXPECT_EQ(frame.payload, (Bytes{0x08, 0x02}));
    EXPECT_TRUE(frame.crcValid);

    Bytes damaged = good;
    // Byte 8 is the first payload byte. The length is untouched, so the frame is still found and
    // only its CRC fails.
    damaged[8] ^= 0x01;
    ASSERT_EQ(ParseFrame(damaged.data(), damaged.size(), frame, consumed), ParseResult::Complete);
    EXPECT_FALSE(frame.crcValid);

    const Bytes shortHeader{0x03, 0x00, 0x00, 0x01};
    EXPECT_EQ(ParseFrame(shortHeader.data(), shortHeader.size(), frame, consumed), ParseResult::Invalid);
    // Skipping a single byte lets a reader search on for the next frame start.
    EXPECT_EQ(consumed, 1u);
}

TEST(InterModuleFrame, LongerHeaderCountsForTheCrcOnly) {
    // N = 7 moves the length field to bytes 8 and 9. AA and BB are skipped as content, but the CRC
    // still covers them.
    Bytes frame{0x07, 0x00, 0x00, 0x05, 0x15, 0x00, 0xAA, 0xBB, 0x00, 0x02, 0x08, 0x02};
    const uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    Frame parsed;
    std::size_t consumed = 0;
    ASSERT_EQ(ParseFrame(frame.data(), frame.size(), parsed, consumed), ParseResult::Complete);
    EXPECT_EQ(consumed, frame.size());
    EXPECT_EQ(parsed.command, 1301);
    EXPECT_EQ(parsed.payload, (Bytes{0x08, 0x02}));
    EXPECT_TRUE(parsed.crcValid);
}
