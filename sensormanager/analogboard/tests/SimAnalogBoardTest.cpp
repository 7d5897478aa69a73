/*
 * Tests the simulated analog board without a serial line: requests are built as real frames,
 * parsed back and given straight to the board's handle method. The answers are parsed again and
 * their payloads decoded as protobuf messages. Covered are the checking of settings, answers that
 * depend on the configured state, and injected faults.
 */
#include "SimAnalogBoard.h"

#include <gtest/gtest.h>

using korvane::intermodule::BuildFrame;
using korvane::intermodule::Bytes;
using korvane::intermodule::Frame;
using korvane::intermodule::ParseFrame;
using korvane::intermodule::ParseResult;
using korvane::sim::SimAnalogBoard;

namespace {

Frame request(uint16_t command, const Bytes& payload = Bytes{0x00}) {
    const Bytes bytes = BuildFrame(command, payload);
    Frame frame;
    std::size_t consumed = 0;
    EXPECT_EQ(ParseFrame(bytes.data(), bytes.size(), frame, consumed), ParseResult::Complete);
    return frame;
}

// EXPECT is used because gtest's ASSERT macros need a function returning void. Without an answer
// the test is marked as failed and a default Frame comes back.
Frame reply(SimAnalogBoard& board, const Frame& frame) {
    const auto answer = board.handle(frame);
    EXPECT_TRUE(answer.has_value());
    Frame parsed;
    std::size_t consumed = 0;
    if (answer) ParseFrame(answer->bytes.data(), answer->bytes.size(), parsed, consumed);
    return parsed;
}

}  // namespace

TEST(SimAnalogBoard, SettingsAreChecked) {
    SimAnalogBoard board;
    std::string error;
    EXPECT_TRUE(board.configure("mv=-1.5,temp=30,serial=1:2,version=2.0.1,modes=2:6", error)) << error;
    for (const char* bad : {"mv=abc", "colour=red", "fault=smoke", "serial=12", "version=1.2", "novalue"}) {
        EXPECT_FALSE(board.configure(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Version 2.0.1 was accepted before the bad settings. Reading major 2 and patch 1 here shows
    // that the refused version=1.2 has not replaced it.
    TrmSoftwareVersion version;
    const Frame answer = reply(board, request(GET_SW_VERSION));
    ASSERT_TRUE(version.ParseFromArray(answer.payload.data(), static_cast<int>(answer.payload.size())));
    EXPECT_EQ(version.version_major(), 2u);
    EXPECT_EQ(version.version_patch(), 1u);
}

TEST(SimAnalogBoard, AnswersFromItsState) {
    SimAnalogBoard board;
    std::string error;
    ASSERT_TRUE(board.configure("mv=-59.16,temp=25", error));
    TrmGetMeasurementVals values;
    Frame answer = reply(board, request(ANALOG_GET_MEAS_VAL));
    EXPECT_EQ(answer.command, ANALOG_GET_MEAS_VAL);
    ASSERT_TRUE(values.ParseFromArray(answer.payload.data(), static_cast<int>(answer.payload.size())));
    EXPECT_EQ(values.mode_primary_meas(), NO_MODE);  // a blank board has no mode yet

    TrmAnalogMeasConfig config;
    config.set_mode_primary_meas(pH_MODE);
    config.set_mode_temp(PT1000_MODE);
    Bytes payload(config.ByteSizeLong());
    config.SerializeToArray(payload.data(), static_cast<int>(payload.size()));
    TrmMessageReply done;
    answer = reply(board, request(ANALOG_SET_CONFIG, payload));
    ASSERT_TRUE(done.ParseFromArray(answer.payload.data(), static_cast<int>(answer.payload.size())));
    EXPECT_EQ(done.error(), NO_ERROR);
    EXPECT_EQ(done.reply_code(), REPLY_EXECUTED);

    answer = reply(board, request(ANALOG_GET_MEAS_VAL));
    ASSERT_TRUE(values.ParseFromArray(answer.payload.data(), static_cast<int>(answer.payload.size())));
    EXPECT_EQ(values.mode_primary_meas(), pH_MODE);
    EXPECT_FLOAT_EQ(values.mv(), -59.16f);
    // At 25 degrees one pH step is about 59.16 mV and pH 7 lies at 0 mV, so -59.16 mV gives 7 + 1
    // = 8.
    EXPECT_NEAR(values.ph(), 8.0, 1e-4);

    // A request with a damaged CRC is answered with the CRC error.
    Frame damaged = request(ANALOG_GET_CONFIG);
    // The flag is cleared by hand because request() builds an intact frame.
    damaged.crcValid = false;
    answer = reply(board, damaged);
    ASSERT_TRUE(done.ParseFromArray(answer.payload.data(), static_cast<int>(answer.payload.size())));
    EXPECT_EQ(done.error(), ERROR_CRC);
    // The history lists the commands in order: measure, set configuration, measure, get
    // configuration. The last one shows that a request refused for its CRC is recorded too.
    EXPECT_EQ(board.history(), "1024,1280,1024,1282");
}

TEST(SimAnalogBoard, FaultsCountDownAndFollowTheirCommand) {
    SimAnalogBoard board;
    std::string error;
    // The fault is tied to command 1024, so the device type request is answered and uses up none
    // of the two counts. Two measurement requests then stay silent and the third is answered.
    ASSERT_TRUE(board.configure("fault=silence,count=2,command=1024", error));
    EXPECT_TRUE(board.handle(request(GET_DEVICE_TYPE)).has_value());
    EXPECT_FALSE(board.handle(request(ANALOG_GET_MEAS_VAL)).has_value());
    EXPECT_FALSE(board.handle(request(ANALOG_GET_MEAS_VAL)).has_value());
    EXPECT_TRUE(board.handle(request(ANALOG_GET_MEAS_VAL)).has_value());

    // The delay is given in milliseconds and reported in seconds, 400 becoming 0.4. Without a
    // count the fault hits one answer only.
    ASSERT_TRUE(board.configure("fault=late,delay=400", error));
    const auto late = board.handle(request(GET_SERIAL_NUMBER));
    ASSERT_TRUE(late.has_value());
    EXPECT_DOUBLE_EQ(late->delaySeconds, 0.4);
    EXPECT_DOUBLE_EQ(board.handle(request(GET_SERIAL_NUMBER))->delaySeconds, 0.0);

    // A count of -1 does not run down: the fault lasts until fault=none clears it.
    ASSERT_TRUE(board.configure("fault=crc,count=-1", error));
    for (int i = 0; i < 3; ++i) {
        const Frame answer = reply(board, request(GET_DEVICE_TYPE));
        EXPECT_FALSE(answer.crcValid);
    }
    ASSERT_TRUE(board.configure("fault=none", error));
    EXPECT_TRUE(reply(board, request(GET_DEVICE_TYPE)).crcValid);
}
