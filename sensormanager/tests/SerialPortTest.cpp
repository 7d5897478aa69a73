#include "Eventually.h"
#include "PtyEndpoint.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <sys/ioctl.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
// Until at least count bytes are ready to read on the descriptor.
void waitForBytes(int fd, int count) {
    korvane::testsupport::eventually([&] {
        int pending = 0;
        return ::ioctl(fd, FIONREAD, &pending) == 0 && pending >= count;
    });
}

long long msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}
}  // namespace

TEST(SerialPort, ReadGapAndTimeOutRules) {
    korvane::sim::PtyEndpoint pty;
    ASSERT_TRUE(pty.ok());
    ISimpleSerial* serial = OpenSerialByName(pty.slavePath(), 38400, 2, 'N');
    ASSERT_NE(serial, nullptr);
    unsigned char buffer[64];

    EXPECT_EQ(serial->ReadTimeout(buffer, 0, 1000), 0u);
    auto start = Clock::now();
    EXPECT_EQ(serial->ReadTimeout(buffer, sizeof buffer, 0), 0u);
    EXPECT_LT(msSince(start), 50);

    start = Clock::now();
    EXPECT_EQ(serial->ReadTimeout(buffer, sizeof buffer, 300), 0u);  // nothing arrives
    EXPECT_GE(msSince(start), 280);
    EXPECT_LT(msSince(start), 600);

    // Gaps below 10 ms keep one read going.
    std::thread shortGaps([&] {
        for (const char* piece : {"I.2", "12#", "1\r\n"}) {
            pty.writeAll(piece);
            std::this_thread::sleep_for(2ms);
        }
    });
    std::size_t n = 0, total = 0;
    start = Clock::now();
    while (total < 9 && msSince(start) < 1000) total += (n = serial->ReadTimeout(buffer + total, sizeof buffer - total, 500));
    shortGaps.join();
    EXPECT_EQ(total, 9u);

    // A pause of more than 10 ms after the first byte ends the read early.
    std::thread longGap([&] {
        pty.writeAll("abc");
        std::this_thread::sleep_for(60ms);
        pty.writeAll("def");
    });
    EXPECT_EQ(serial->ReadTimeout(buffer, sizeof buffer, 1000), 3u);
    longGap.join();
    EXPECT_EQ(serial->ReadTimeout(buffer, sizeof buffer, 200), 3u);

    // Writes go out whole.
    EXPECT_EQ(WriteSerial(serial, reinterpret_cast<const unsigned char*>("A.2001\r\n"), 8), 8u);
    char echo[16] = {};
    waitForBytes(pty.masterFd(), 8);
    EXPECT_EQ(::read(pty.masterFd(), echo, sizeof echo), 8);
    EXPECT_EQ(CloseSerialPort(serial), 1);
    EXPECT_EQ(CloseSerialPort(nullptr), 0);
    EXPECT_EQ(ReadSerialTimeout(nullptr, buffer, 4, 10), 0u);
    EXPECT_EQ(OpenSerialPort(7, 38400, 2, 'N'), nullptr);
    EXPECT_EQ(GetPortName(7), "");
}

TEST(SerialLine, BytesAfterTheLineEndWaitForTheNextLine) {
    korvane::sim::PtyEndpoint pty;
    ASSERT_TRUE(pty.ok());
    SetPortName(0, pty.slavePath());
    ASSERT_TRUE(serialOpen(0, 38400));
    ASSERT_TRUE(serialWriteLine(0, "A.2001\r\n", 8));
    char request[16] = {};
    waitForBytes(pty.masterFd(), 8);
    ASSERT_EQ(::read(pty.masterFd(), request, sizeof request), 8);
    pty.writeAll("I.21#0.63.5\r\nI.1#");
    uint16_t size = 0;
    for (int i = 0; i < 10 && size == 0; ++i) size = serialPollLine(0);
    ASSERT_EQ(size, 14);
    char line[64] = {};
    ASSERT_EQ(serialReadLine(0, line, sizeof line), 14);
    EXPECT_STREQ(line, "I.21#0.63.5\r\n");
    pty.writeAll("1,AB\r\n");
    size = 0;
    for (int i = 0; i < 10 && size == 0; ++i) size = serialPollLine(0);
    ASSERT_EQ(serialReadLine(0, line, sizeof line), 11);
    EXPECT_STREQ(line, "I.1#1,AB\r\n");
    EXPECT_TRUE(serialClose(0));

    // No open port: the request is answered locally.
    ASSERT_TRUE(serialWriteLine(0, "A.2001\r\n", 8));
    ASSERT_EQ(serialReadLine(0, line, sizeof line), 17);
    EXPECT_STREQ(line, "InvalidComPort\r\n");
    EXPECT_FALSE(serialWriteLine(2, "x", 1));
}
