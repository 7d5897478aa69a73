/*
 * Checks the framing layer byte by byte: what SendCommand writes, how ReceiveReply handles good
 * and damaged frames, and how the fixed queries build on both. Sending and receiving are separate
 * steps, so a reply can arrive after its receive has timed out, and the next request must not pick
 * it up. Failures show as an empty payload with command 0, as -1 or as device type 0, and the
 * messages printed on the way are compared exactly.
 */
#include "Eventually.h"
#include "ScriptedBoard.h"
#include "analogboard/DozivIdaDora.h"
#include "korvane_inter_lab_comm.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using korvane::intermodule::Bytes;
using korvane::intermodule::Frame;
using korvane::testing::RawFrame;
using korvane::testing::ScriptedBoard;
using korvane::testing::Serialise;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Truncates to whole milliseconds, so 190 means that at least 190 ms have passed.
long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

Bytes deviceTypeReply(uint64_t type) {
    TrmMessageReply reply;
    reply.set_command(GET_DEVICE_TYPE);
    reply.set_reply_code(REPLY_EXECUTED);
    reply.set_payload(type);
    return Serialise(reply);
}

}  // namespace

TEST(DozivIdaDora, RequestFramesOnTheWire) {
    ScriptedBoard board([](const Frame&) { return Bytes{}; });
    DozivIdaDora transport(board.path(), false);
    ASSERT_EQ(transport.SendCommand(GET_DEVICE_TYPE, Bytes{0x00}), 0);
    ASSERT_EQ(transport.SendCommand(ANALOG_GET_MEAS_VAL, Bytes{0x00}), 0);
    ASSERT_EQ(transport.SendCommand(ANALOG_SET_PH_SENSOR_CAL, Serialise(TrmAnalogCalibData())), 0);
    ASSERT_EQ(transport.SendCommand(ANALOG_SET_PH_SENSOR_CAL, Bytes(300, 0x11)), 0);
    // SendCommand does not wait for an answer, so the last frames may still be on their way. If
    // they never arrive, the size check below reports it.
    korvane::testsupport::eventually([&] { return board.requests().size() >= 4; });
    const auto requests = board.requests();
    ASSERT_EQ(requests.size(), 4u);
    // A frame is the header length 5, two zero bytes, the command in two bytes, a zero byte, the
    // payload length in two bytes, the payload and a two-byte CRC. Numbers are big-endian.
    EXPECT_EQ(requests[0], (Bytes{0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0xF6, 0xDE}));
    EXPECT_EQ(requests[1], (Bytes{0x05, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x5A, 0x2E}));
    // An all-zero message serialises to nothing, leaving 8 header bytes and 2 CRC bytes.
    EXPECT_EQ(requests[2].size(), 10u);
    EXPECT_EQ(requests[2][7], 0x00);
    // 8 + 300 + 2 bytes. The length 300 is 0x012C, which needs both length bytes and so shows
    // their order.
    EXPECT_EQ(requests[3].size(), 310u);
    EXPECT_EQ(requests[3][6], 0x01);
    EXPECT_EQ(requests[3][7], 0x2C);
}

TEST(DozivIdaDora, ReplyFramesAndTheirFaults) {
    struct Case {
        const char* name;
        Bytes reply;
        Bytes payload;
        uint16_t command;
        const char* stderrText;
        const char* stdoutText;
    };
    const Bytes message{0x08, 0x02};
    // Faulty frames expect an empty payload and command 0. The truncated one announces 4 payload
    // bytes but delivers only one, so the receive runs out of time inside the payload.
    const Case cases[] = {
        {"plain", RawFrame(5, 1282, message), message, 1282, "", ""},
        {"header length 7", RawFrame(7, 1301, message), message, 1301, "", ""},
        {"header length 4", RawFrame(4, 1282, message), message, 1282, "", ""},
        {"empty payload", RawFrame(5, 1300, {}), {}, 1300, "", ""},
        {"header length 3", RawFrame(3, 0, message), {}, 0, "Header too short!\n", ""},
        {"nothing to receive", Bytes{0x00}, {}, 0, "", "No bytes to receive!\n"},
        {"wrong crc", RawFrame(5, 1282, message, true), {}, 0, "Wrong CRC received\n", ""},
        {"truncated payload", Bytes{0x05, 0x00, 0x00, 0x05, 0x02, 0x00, 0x00, 0x04, 0x08}, {}, 0,
         "Timeout reading payload!\n", ""},
        {"silent", Bytes{}, {}, 0, "Timeout reading header size byte!\n", ""},
    };
    for (const auto& c : cases) {
        ScriptedBoard board([&](const Frame&) { return c.reply; });
        DozivIdaDora transport(board.path(), false);
        ASSERT_EQ(transport.SendCommand(ANALOG_GET_CONFIG, Bytes{0x00}), 0) << c.name;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // Starts at a value no case expects, so a command of 0 after a fault must have been
        // written by ReceiveReply.
        uint16_t command = 0xFFFF;
        const auto start = Clock::now();
        const Bytes payload = transport.ReceiveReply(command);
        const auto elapsed = msSince(start);
        // Both captures end before the first check, so that failure messages from the test
        // framework are not swallowed.
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(payload, c.payload) << c.name;
        EXPECT_EQ(command, c.command) << c.name;
        EXPECT_EQ(err, c.stderrText) << c.name;
        EXPECT_EQ(out, c.stdoutText) << c.name;
        EXPECT_LT(elapsed, 600) << c.name;
        // Only the silent case has a lower limit: the receive must really wait before it gives up.
        if (c.reply.empty()) { EXPECT_GE(elapsed, 190) << c.name; }
    }
}

// A reply that comes after its receive gave up is thrown away before the next request.
TEST(DozivIdaDora, LateReplyNeverAnswersTheNextRequest) {
    int calls = 0;
    ScriptedBoard board([&](const Frame& request) {
        if (++calls == 1) {
            // Longer than the receive waits, so the first query returns 0 before this reply is
            // sent. Its type 1202 differs from the later 1201, which makes a mix-up visible.
            std::this_thread::sleep_for(300ms);
            return RawFrame(5, request.command, deviceTypeReply(1202));
        }
        return RawFrame(5, request.command, deviceTypeReply(1201));
    });
    DozivIdaDora transport(board.path(), false);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(transport.QueryDeviceType(), 0u);
    // The first query takes at least about 190 ms, so with this pause some 440 ms have passed,
    // well after the reply sent at 300 ms.
    std::this_thread::sleep_for(250ms);  // the late reply arrives meanwhile
    EXPECT_EQ(transport.QueryDeviceType(), 1201u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Timeout reading header size byte!\n");
}

TEST(DozivIdaDora, FixedExchanges) {
    ScriptedBoard board([](const Frame& request) -> Bytes {
        switch (request.command) {
        case GET_DEVICE_TYPE:
            return RawFrame(5, request.command, deviceTypeReply(1201));
        case GET_SERIAL_NUMBER: {
            TrmSerialNumber number;
            number.set_sn_first_part(12);
            number.set_sn_second_part(345);
            return RawFrame(5, request.command, Serialise(number));
        }
        default:
            return RawFrame(5, request.command, {});  // an empty version: a failure
        }
    });
    DozivIdaDora transport(board.path(), false);
    EXPECT_EQ(transport.QueryDeviceType(), 1201u);
    TrmSerialNumber number;
    ASSERT_EQ(transport.QuerySerialNumber(number), 0);
    EXPECT_EQ(number.sn_first_part(), 12u);
    EXPECT_EQ(number.sn_second_part(), 345u);
    TrmSoftwareVersion version;
    // A value set beforehand shows that the failed query leaves its output alone. An empty payload
    // would otherwise parse as version 0.0.0.
    version.set_version_major(9);
    EXPECT_EQ(transport.QuerySwVersion(version), -1);
    EXPECT_EQ(version.version_major(), 9u);
}

TEST(DozivIdaDora, MissingPortFailsQuietly) {
    DozivIdaDora transport("/nonexistent/analog", false);
    // A port that cannot be opened does not stop the object from being constructed; the failure
    // appears in each call, as -1 here and as type 0 below. Anything the query prints is captured
    // and dropped, not checked.
    EXPECT_EQ(transport.SendCommand(GET_DEVICE_TYPE, Bytes{0x00}), -1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(transport.QueryDeviceType(), 0u);
    ::testing::internal::GetCapturedStderr();
}
