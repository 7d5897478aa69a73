#include "BootloaderFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane::bootloader;

TEST(BootloaderFrame, ChecksumRegisterValues) {
    const auto over = [](const std::string& text) {
        return checksumUpdate(kChecksumStart, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    EXPECT_EQ(over("abc"), 0xD278);
    EXPECT_EQ(over("123456789"), 0xA69D);
    EXPECT_EQ(over(""), 0xFFFF);
    // Carried across calls: the register over two pieces equals the register over the whole.
    EXPECT_EQ(checksumUpdate(over("1234"), reinterpret_cast<const uint8_t*>("56789"), 5), 0xA69D);
}

TEST(BootloaderFrame, BuildsRequestAndReplyFrames) {
    EXPECT_EQ(buildFrame(kRequestControl, kGetInfo, {}), (Bytes{0x68, 0, 0, 0x68, 0x00, 0x00, 0x00, 0x00, 0x16}));
    Bytes data;
    appendU32(data, 0x08004000);
    EXPECT_EQ(data, (Bytes{0x00, 0x40, 0x00, 0x08}));
    EXPECT_EQ(readU32(data.data()), 0x08004000u);
    EXPECT_EQ(buildFrame(kRequestControl, kChecksum, data),
              (Bytes{0x68, 4, 4, 0x68, 0x00, 0x00, 0x05, 0x00, 0x40, 0x00, 0x08, 0x4D, 0x16}));
    EXPECT_EQ(buildFrame(kReplyControl, kFlashCleared, {}), (Bytes{0x68, 0, 0, 0x68, 0x80, 0x00, 0x04, 0x84, 0x16}));
}
