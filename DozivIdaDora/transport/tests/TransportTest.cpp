/*
 * Runs the transport and the board exchanges against a pseudo-terminal, with the test playing the
 * board on the master side. Answers are written before the code under test reads them; they wait
 * in the terminal's queue, so no second thread is needed. Output is captured around the calls
 * whose messages matter, and requests are compared with the bytes that reached the master.
 */
#include "BoardExchanges.h"
#include "DozivIdaDora.h"
#include "InterModuleFrame.h"
#include "MessageBytes.h"
#include "PtyPair.h"
#include "korvane_inter_lab_comm.pb.h"

#include <gtest/gtest.h>

using namespace korvane::dozividadora;
using korvane::dozividadora::testing::PtyPair;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

namespace {

Bytes serialise(const google::protobuf::Message& message) { return korvane::intermodule::ToBytes(message); }

}  // namespace

TEST(Transport, SendsTheFrameByteForByte) {
    PtyPair pty;
    DozivIdaDora transport(pty.slavePath(), false);
    ASSERT_EQ(transport.sendMessage(GET_SW_VERSION, noAnswerPayload()), 0);
    EXPECT_EQ(pty.readWritten(), (Bytes{0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0xD5, 0x89}));
    ASSERT_EQ(transport.sendMessage(0x0203, Bytes(300, 0x11)), 0);
    const Bytes frame = pty.readWritten();
    // 300 payload bytes plus 8 in front and 2 CRC bytes give 310. The length sits in bytes 6 and
    // 7, high byte first: 300 is 0x012C.
    ASSERT_EQ(frame.size(), 310u);
    EXPECT_EQ(frame[6], 0x01);
    EXPECT_EQ(frame[7], 0x2C);
}

TEST(Transport, ReceivesPayloadAndCommand) {
    PtyPair pty;
    DozivIdaDora transport(pty.slavePath(), false);
    // Both frames are queued before the first receive, so each call must stop exactly at the end
    // of its own frame. The second, without payload, gives an empty sequence and keeps its code,
    // unlike the one-byte payload for no answer.
    pty.write(korvane::intermodule::BuildFrame(0x0202, Bytes{0x08, 0x64}));
    pty.write(korvane::intermodule::BuildFrame(0x0201, Bytes{}));
    uint16_t command = 0;
    EXPECT_EQ(transport.receiveMessage(command), (Bytes{0x08, 0x64}));
    EXPECT_EQ(command, 0x0202);
    EXPECT_EQ(transport.receiveMessage(command), Bytes{});
    EXPECT_EQ(command, 0x0201);
}

TEST(Transport, SilenceGivesTheZeroPayload) {
    PtyPair pty;
    DozivIdaDora transport(pty.slavePath(), false);
    // Starts at 99 so that the check for 0 proves that receiveMessage wrote the code.
    uint16_t command = 99;
    CaptureStdout();
    const Bytes payload = transport.receiveMessage(command);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(payload, noAnswerPayload());
    EXPECT_EQ(command, 0);
    EXPECT_EQ(out, "UART timeout\nNo bytes to receive!\n");
}

TEST(Transport, WrongCrcIsNoAnswer) {
    PtyPair pty;
    DozivIdaDora transport(pty.slavePath(), false);
    Bytes frame = korvane::intermodule::BuildFrame(GET_SW_VERSION, Bytes{0x18, 0x02});
    // Flips the last CRC byte, so the frame arrives complete in length and only the checksum
    // differs.
    frame.back() ^= 0xFF;
    pty.write(frame);
    uint16_t command = 99;
    CaptureStderr();
    const Bytes payload = transport.receiveMessage(command);
    EXPECT_EQ(GetCapturedStderr(), "Wrong CRC received\n");
    EXPECT_EQ(payload, noAnswerPayload());
    EXPECT_EQ(command, 0);
}

TEST(Transport, FrameStoppingAfterItsLengthIsNoAnswer) {
    PtyPair pty;
    DozivIdaDora transport(pty.slavePath(), false);
    Bytes frame = korvane::intermodule::BuildFrame(GET_SW_VERSION, Bytes{0x18, 0x02, 0x20, 0x03});
    // Keeps the 8 bytes up to and including the length, which promises 4 payload bytes that never
    // come, so the next read runs into the time-out.
    frame.resize(8);
    pty.write(frame);
    uint16_t command = 99;
    CaptureStdout();
    CaptureStderr();
    const Bytes payload = transport.receiveMessage(command);
    // Ends the stderr capture; its text is not part of the check.
    GetCapturedStderr();
    EXPECT_NE(GetCapturedStdout().find("UART timeout"), std::string::npos);
    EXPECT_EQ(payload, noAnswerPayload());
    EXPECT_EQ(command, 0);
}

TEST(Transport, DebugDumpsOnlyWithTheFlag) {
    PtyPair pty;
    CaptureStdout();
    {
        DozivIdaDora quiet(pty.slavePath(), false);
        quiet.sendMessage(GET_SW_VERSION, noAnswerPayload());
    }
    EXPECT_EQ(GetCapturedStdout(), "");
    CaptureStdout();
    {
        DozivIdaDora loud(pty.slavePath(), true);
        loud.sendMessage(GET_SW_VERSION, noAnswerPayload());
    }
    EXPECT_EQ(GetCapturedStdout(),
              "[DEBUG] Header: \n0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, \n[DEBUG] CRC: d589\n"
              "[DEBUG] Send: \n0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0xD5, 0x89, \n");
}

TEST(Transport, UnopenedDeviceFailsEverySend) {
    CaptureStderr();
    DozivIdaDora transport("/nonexistent/tty", false);
    EXPECT_EQ(transport.sendMessage(GET_SW_VERSION, noAnswerPayload()), -1);
    // The first line comes from the constructor, the second from the send that then has no open
    // device to write to.
    EXPECT_EQ(GetCapturedStderr(), "Error opening UART.\nUART TX error\n");
}

TEST(BoardExchanges, ReadsTheFirmwareVersion) {
    PtyPair pty;
    TrmSoftwareVersion version;
    version.set_version_major(1);
    version.set_version_minor(4);
    version.set_version_patch(2);
    // Major starts at bit 32, minor at bit 16 and patch at bit 0, so 1.4.2 is 0x100040002.
    version.set_sw_version_hex((1ull << 32) | (4 << 16) | 2);
    pty.write(korvane::intermodule::BuildFrame(GET_SW_VERSION, serialise(version)));
    CaptureStdout();
    EXPECT_EQ(readBoardFirmwareVersion(pty.slavePath(), true), version.sw_version_hex());
    EXPECT_EQ(GetCapturedStdout(), "Software Version: 1.4.2\n");
    EXPECT_EQ(pty.readWritten(), (Bytes{0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0xD5, 0x89}));
    // An answer for another command is no version.
    pty.write(korvane::intermodule::BuildFrame(GET_SERIAL_NUMBER, serialise(version)));
    EXPECT_EQ(readBoardFirmwareVersion(pty.slavePath(), true), 0u);
}

TEST(BoardExchanges, BootloaderStartChecksTheReplyOnlyWhenAsked) {
    PtyPair pty;
    TrmMessageReply busy;
    busy.set_command(SET_BOOTLOADER_STATE);
    busy.set_reply_code(REPLY_BUSY);
    pty.write(korvane::intermodule::BuildFrame(SET_BOOTLOADER_STATE, serialise(busy)));
    EXPECT_FALSE(startBoardBootloader(pty.slavePath(), true));
    TrmSetBootloaderState expected;
    expected.set_load_new_programm(true);
    EXPECT_EQ(pty.readWritten(), korvane::intermodule::BuildFrame(SET_BOOTLOADER_STATE, serialise(expected)));
    // Copying busy keeps the command, so only the reply code differs between the refused and the
    // accepted start.
    TrmMessageReply executed = busy;
    executed.set_reply_code(REPLY_EXECUTED);
    pty.write(korvane::intermodule::BuildFrame(SET_BOOTLOADER_STATE, serialise(executed)));
    EXPECT_TRUE(startBoardBootloader(pty.slavePath(), true));
    pty.write(korvane::intermodule::BuildFrame(SET_BOOTLOADER_STATE, serialise(busy)));
    // The same busy answer that failed above counts as success when the check is off.
    EXPECT_TRUE(startBoardBootloader(pty.slavePath(), false));
}
