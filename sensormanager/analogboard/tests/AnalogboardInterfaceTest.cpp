/*
 * Checks how AnalogboardInterface turns reply frames into return codes, output messages and its
 * connected state. Each test calls Init, which needs the right device type, then puts frames into
 * a table and calls the client, whose requests the scripted board answers from that table. Erasing
 * an entry makes the board silent for that command. Silence always fails the call, but whether it
 * also ends the connection depends on the call: measurement and serial number reads drop it, while
 * configuration and calibration calls keep it.
 */
#include "ScriptedBoard.h"
#include "analogboard/AnalogboardInterface.h"
#include "korvane_inter_lab_comm.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using korvane::intermodule::Bytes;
using korvane::intermodule::Frame;
using korvane::testing::RawFrame;
using korvane::testing::ScriptedBoard;
using korvane::testing::Serialise;

namespace {

using Clock = std::chrono::steady_clock;

// Builds only the message, not the frame around it. The payload number carries the device type
// when the reply answers GET_DEVICE_TYPE; other callers leave it 0.
Bytes messageReply(uint16_t command, int error, uint64_t payload = 0) {
    TrmMessageReply reply;
    reply.set_command(static_cast<TrmCommand>(command));
    reply.set_reply_code(REPLY_EXECUTED);
    reply.set_error(static_cast<TrmError>(error));
    reply.set_payload(payload);
    return Serialise(reply);
}

// A board that answers GET_DEVICE_TYPE with its type and every other command from a table of
// reply frames; commands without an entry get no reply.
class AnalogboardInterfaceTest : public ::testing::Test {
protected:
    // Holds complete frames, looked up again for each request, so a test can change the board's
    // behaviour between two client calls. This table and deviceType come before the board because
    // its handler reads them.
    std::map<uint16_t, Bytes> replies;
    uint64_t deviceType = DEVICETYPE_TITRATOR_ANALOG_BOARD;
    ScriptedBoard board{[this](const Frame& request) -> Bytes {
        // Answered before the table is consulted, so Init works with an empty table and after
        // replies.clear().
        if (request.command == GET_DEVICE_TYPE)
            return RawFrame(5, request.command, messageReply(request.command, NO_ERROR, deviceType));
        const auto it = replies.find(request.command);
        return it == replies.end() ? Bytes{} : it->second;
    }};
    AnalogboardInterface client;

    // Stores a well-formed frame for the command, replacing any earlier one. A headerCommand other
    // than 0 makes the frame claim to answer a different command than the one asked.
    void reply(uint16_t command, const Bytes& payload, uint16_t headerCommand = 0) {
        replies[command] = RawFrame(5, headerCommand ? headerCommand : command, payload);
    }
};

}  // namespace

TEST_F(AnalogboardInterfaceTest, InitAcceptsOnlyTheAnalogBoard) {
    deviceType = DEVICETYPE_TITRATOR_MAINBOARD_PD;
    EXPECT_EQ(client.Init(board.path()), -1);
    EXPECT_FALSE(client.IsConnected());
    deviceType = DEVICETYPE_TITRATOR_ANALOG_BOARD;
    // The same client is used again, so a refused board must not leave it unable to connect later.
    EXPECT_EQ(client.Init(board.path()), 0);
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(AnalogboardInterfaceTest, InitWithNothingAnswering) {
    ScriptedBoard silent([](const Frame&) { return Bytes{}; });
    const auto start = Clock::now();
    EXPECT_EQ(client.Init(silent.path()), -1);
    // The limit covers the whole of Init, including the wait for a reply that never comes.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(600));
    EXPECT_FALSE(client.IsConnected());
    TrmGetMeasurementVals values;
    // After a failed Init, calls still return their normal failure values: -1 for a read and an
    // empty string for a text.
    EXPECT_EQ(client.GetAnalogMeasValues(values), -1);
    EXPECT_EQ(client.GetSwVersionString(), "");
}

TEST_F(AnalogboardInterfaceTest, MeasurementValues) {
    ASSERT_EQ(client.Init(board.path()), 0);
    TrmGetMeasurementVals values;
    values.set_mode_primary_meas(pH_MODE);
    values.set_mv(-12.5f);
    values.set_temp_c(24.0f);
    reply(ANALOG_GET_MEAS_VAL, Serialise(values));
    TrmGetMeasurementVals read;
    ASSERT_EQ(client.GetAnalogMeasValues(read), 0);
    EXPECT_FLOAT_EQ(read.mv(), -12.5f);
    EXPECT_FLOAT_EQ(read.temp_c(), 24.0f);

    // A board without a primary mode, or one that reports an error, is still there.
    values.set_mode_primary_meas(NO_MODE);
    reply(ANALOG_GET_MEAS_VAL, Serialise(values));
    EXPECT_EQ(client.GetAnalogMeasValues(read), -1);
    EXPECT_TRUE(client.IsConnected());
    // The primary mode is restored so that the error field alone causes the next failure.
    values.set_mode_primary_meas(pH_MODE);
    values.set_error(ERROR_ANALOGBOARD);
    reply(ANALOG_GET_MEAS_VAL, Serialise(values));
    EXPECT_EQ(client.GetAnalogMeasValues(read), -1);
    EXPECT_TRUE(client.IsConnected());

    // No reply at all: the board is gone until the next Init.
    replies.erase(ANALOG_GET_MEAS_VAL);
    EXPECT_EQ(client.GetAnalogMeasValues(read), -1);
    EXPECT_FALSE(client.IsConnected());
    // With the connection given up, a call must fail without touching the port: the request count
    // stays the same, and 50 ms is too short for waiting on a silent board.
    const auto requests = board.commands().size();
    const auto start = Clock::now();
    EXPECT_EQ(client.GetAnalogMeasValues(read), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(board.commands().size(), requests);
}

TEST_F(AnalogboardInterfaceTest, ConfigurationRead) {
    ASSERT_EQ(client.Init(board.path()), 0);
    TrmAnalogMeasConfig config;
    config.set_mode_primary_meas(mV_MODE);
    config.set_mode_temp(NTC30_MODE);
    config.set_mean_val_count(8);
    config.set_manual_temp(21.5f);
    config.set_attenuation(ATT_HIGH);
    reply(ANALOG_GET_CONFIG, Serialise(config));
    TrmAnalogMeasConfig read;
    ASSERT_EQ(client.GetAnalogMeasConfig(read), 0);
    // Comparing the serialised bytes checks every field at once.
    EXPECT_EQ(read.SerializeAsString(), config.SerializeAsString());

    // A frame without payload is a configuration with every field 0; no frame keeps what was read.
    replies.erase(ANALOG_GET_CONFIG);
    EXPECT_EQ(client.GetAnalogMeasConfig(read), -1);
    EXPECT_EQ(read.mode_primary_meas(), mV_MODE);
    // Unlike a measurement read, an unanswered configuration read does not count as losing the
    // board.
    EXPECT_TRUE(client.IsConnected());
    reply(ANALOG_GET_CONFIG, {});
    ASSERT_EQ(client.GetAnalogMeasConfig(read), 0);
    EXPECT_EQ(read.SerializeAsString(), "");
}

TEST_F(AnalogboardInterfaceTest, SettingWritesNeedAnAnswerWithoutError) {
    ASSERT_EQ(client.Init(board.path()), 0);
    TrmAnalogCalibData zero;
    // Each row is run for both setting commands. An empty payload parses as a message with all
    // fields at their defaults, thus without error, and counts as success; only a missing frame or
    // a reported error gives -1.
    struct Case {
        const char* name;
        bool answered;
        Bytes payload;
        int result;
    } cases[] = {
        {"executed", true, messageReply(ANALOG_SET_PH_SENSOR_CAL, NO_ERROR), 0},
        {"board error", true, messageReply(ANALOG_SET_PH_SENSOR_CAL, ERROR_OUT_OF_RANGE), -1},
        {"empty reply", true, {}, 0},
        {"no reply", false, {}, -1},
    };
    for (const auto& c : cases) {
        replies.clear();
        if (c.answered) {
            reply(ANALOG_SET_PH_SENSOR_CAL, c.payload);
            // The message inside still names ANALOG_SET_PH_SENSOR_CAL and success is expected all
            // the same, so only the command in the frame header has to match.
            reply(ANALOG_SET_CONFIG, c.payload);
        }
        EXPECT_EQ(client.SendPhSensorCalibration(zero), c.result) << c.name;
        EXPECT_EQ(client.SendAnalogMeasConfig(TrmAnalogMeasConfig()), c.result) << c.name;
        EXPECT_TRUE(client.IsConnected()) << c.name;
    }
    // An all-zero calibration travels with payload length 0.
    const auto requests = board.requests();
    // Request 0 is the device type query from Init, so request 1 is the first calibration write.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[1], RawFrame(5, ANALOG_SET_PH_SENSOR_CAL, {}));
}

TEST_F(AnalogboardInterfaceTest, CalibrationReadsCheckTheReplyCommand) {
    ASSERT_EQ(client.Init(board.path()), 0);
    TrmAnalogCalibData calibration;
    calibration.set_gradient_ph(59.16f);
    // The payload is valid but the header names the set command, so the read must fail and leave
    // the output untouched, with its gradient still 0.
    reply(ANALOG_GET_PH_SENSOR_CAL, Serialise(calibration), ANALOG_SET_PH_SENSOR_CAL);
    TrmAnalogCalibData read;
    EXPECT_EQ(client.ReadPhSensorCalibration(read), -1);
    EXPECT_EQ(read.gradient_ph(), 0.0f);
    reply(ANALOG_GET_PH_SENSOR_CAL, Serialise(calibration));
    ASSERT_EQ(client.ReadPhSensorCalibration(read), 0);
    EXPECT_FLOAT_EQ(read.gradient_ph(), 59.16f);

    TrmAnalogGetFactoryCal factory;
    factory.mutable_last_calibration_info()->set_user_id(7);
    reply(ANALOG_GET_FACTORY_CAL, Serialise(factory));
    TrmAnalogGetFactoryCal readFactory;
    ASSERT_EQ(client.GetFactoryCalibrationData(readFactory), 0);
    EXPECT_EQ(readFactory.last_calibration_info().user_id(), 7u);
    replies.erase(ANALOG_GET_FACTORY_CAL);
    // A missing reply fails the read, yet the client stays connected.
    EXPECT_EQ(client.GetFactoryCalibrationData(readFactory), -1);
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(AnalogboardInterfaceTest, VersionAndSerialNumberTexts) {
    ASSERT_EQ(client.Init(board.path()), 0);
    TrmSoftwareVersion version;
    version.set_version_major(1);
    version.set_version_minor(4);
    version.set_version_patch(12);
    reply(GET_SW_VERSION, Serialise(version));
    TrmSerialNumber number;
    number.set_sn_first_part(12);
    number.set_sn_second_part(345);
    reply(GET_SERIAL_NUMBER, Serialise(number));
    EXPECT_EQ(client.GetSwVersionString(), "1.4.12");
    // The two parts are written one after the other without separator or padding: 12 and 345
    // become 12345.
    EXPECT_EQ(client.GetSerialNumberString(), "12345");
    replies.erase(GET_SERIAL_NUMBER);
    // Silence gives an empty text here and also ends the connection, in contrast to the
    // calibration reads.
    EXPECT_EQ(client.GetSerialNumberString(), "");
    EXPECT_FALSE(client.IsConnected());
}
