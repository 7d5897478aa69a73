/*
 * Runs a real AnalogBoardManager against a simulated board and checks both what the manager
 * returns and which frames it put on the wire. A request written to board.path() reaches the
 * lambda in the fixture, which passes it to the simulator and returns the reply bytes. Tests steer
 * the simulator through set() and decode recorded requests with lastRequest() and parsed().
 * Settings that start-up should see must be set before Initialize. Tests of single writes or reads
 * call StopMonitor first, so that background polling stays out of the exchange.
 */
#include "Eventually.h"
#include "ScriptedBoard.h"
#include "SimAnalogBoard.h"
#include "analogboard/AnalogBoardManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

using korvane::intermodule::Bytes;
using korvane::intermodule::Frame;
using korvane::testing::ScriptedBoard;
using korvane::testsupport::eventually;
using namespace std::chrono_literals;

namespace {

// The simulator's analog board on a real pseudo-terminal, its requests recorded.
class AnalogBoardManagerTest : public ::testing::Test {
protected:
    // Held by both the request handler and set(), so a change of settings never lands in the
    // middle of an answer. The mutex and the simulator are declared before the board because
    // members are destroyed in reverse order, and the board's handler uses both.
    std::mutex boardMutex;
    korvane::sim::SimAnalogBoard simulated;
    ScriptedBoard board{[this](const Frame& request) -> Bytes {
        std::lock_guard<std::mutex> lock(boardMutex);
        const auto reply = simulated.handle(request);
        // Empty bytes mean that the board stays silent, which is how an injected silence fault
        // reaches the manager.
        return reply ? reply->bytes : Bytes{};
    }};

    // A rejected setting is recorded as a failure but ends only this helper, not the calling test.
    // Settings add up over a test: a later call changes what it names.
    void set(const std::string& settings) {
        std::lock_guard<std::mutex> lock(boardMutex);
        std::string error;
        ASSERT_TRUE(simulated.configure(settings, error)) << error;
    }

    // Cuts the recorded commands at the first measurement poll, because the monitor may already be
    // polling when Initialize returns. Without a poll, find gives end() and nothing is erased.
    std::vector<uint16_t> startCommands() {
        auto codes = board.commands();
        codes.erase(std::find(codes.begin(), codes.end(), ANALOG_GET_MEAS_VAL), codes.end());
        return codes;
    }

    // Returns the payload of the newest request with this command, as each match overwrites the
    // one before. The command is big-endian in bytes 3 and 4 (0x04 0x00 gives 1024), the payload
    // starts at byte 8 and the last two bytes are the CRC. The result is empty if the command was
    // never sent or had no payload.
    Bytes lastRequest(uint16_t command) {
        Bytes found;
        for (const auto& raw : board.requests())
            if (((raw[3] << 8) | raw[4]) == command) found.assign(raw.begin() + 8, raw.end() - 2);
        return found;
    }
};

// Empty input parses successfully into default values, so a request that was never sent shows up
// in the field checks that follow, not here.
template <class Message>
Message parsed(const Bytes& payload) {
    Message message;
    EXPECT_TRUE(message.ParseFromArray(payload.data(), static_cast<int>(payload.size())));
    return message;
}

}  // namespace

TEST_F(AnalogBoardManagerTest, StartUpGivesABlankBoardItsDefaultModes) {
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(board.path()), 0);
    EXPECT_EQ(startCommands(), (std::vector<uint16_t>{1, 4, 2, 1282, 1280, 1301}));
    const auto sent = parsed<TrmAnalogMeasConfig>(lastRequest(ANALOG_SET_CONFIG));
    EXPECT_EQ(sent.mode_primary_meas(), pH_MODE);
    EXPECT_EQ(sent.mode_temp(), PT1000_MODE);
    EXPECT_EQ(sent.mean_val_count(), 10u);
    EXPECT_EQ(sent.manual_temp(), 25.0f);
    const AnalogMeasConfig stored = manager.GetAnalogMeasConfig();
    EXPECT_EQ(stored.mode_primary_meas, pH_MODE);
    EXPECT_EQ(stored.mode_temp, PT1000_MODE);
    EXPECT_EQ(stored.mean_val_count, 10u);
    EXPECT_EQ(manager.GetSwVersionText(), "1.4.12");
    EXPECT_EQ(manager.GetSerialNumberText(), "2024100017");
    EXPECT_EQ(manager.GetSensorId(), "04b1-2024100017");
    EXPECT_TRUE(manager.IsConnected());
}

TEST_F(AnalogBoardManagerTest, ConfiguredBoardIsSentNothingAndIdsCutTheSerial) {
    // The two serial parts are joined and cut to ten characters after the prefix: 123456 and
    // 789012 give 123456789012, then 1234567890. A short serial such as 12345 is used whole,
    // without padding.
    struct Case {
        const char* serial;
        const char* id;
    } cases[] = {{"12:345", "04b1-12345"}, {"123456:789012", "04b1-1234567890"}};
    for (const auto& c : cases) {
        set(std::string("modes=1:5,serial=") + c.serial);
        AnalogBoardManager manager;
        ASSERT_EQ(manager.Initialize(board.path()), 0);
        EXPECT_EQ(manager.GetSensorId(), c.id);
        EXPECT_EQ(manager.GetAnalogMeasConfig().mode_temp, NTC30_MODE);
    }
    const auto codes = board.commands();
    // Counted over both rounds, since the recording belongs to the fixture and not to one manager.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ANALOG_SET_CONFIG), 0);
}

TEST_F(AnalogBoardManagerTest, InitializeFailures) {
    AnalogBoardManager manager;
    EXPECT_EQ(manager.Initialize(""), -1);
    set("deviceType=1202");
    EXPECT_EQ(manager.Initialize(board.path()), -1);
    set("deviceType=1201,fault=silence,command=2");
    // The device type goes back to 1201 first, otherwise the type check would fail before the
    // silent command is reached.
    EXPECT_EQ(manager.Initialize(board.path()), -1);
    set("fault=silence,command=1301");
    // 1301 is the last command of the start-up sequence, so even a failure at the very end makes
    // Initialize fail.
    EXPECT_EQ(manager.Initialize(board.path()), -1);
    double mv = 0, temperature = 0;
    EXPECT_FALSE(manager.GetLastValues(mv, temperature));
}

TEST_F(AnalogBoardManagerTest, MonitorPollsEvery100msUntilTheBoardVanishes) {
    set("mv=-42.5,temp=21.25");
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(board.path()), 0);
    const auto polls = [&] {
        const auto codes = board.commands();
        return std::count(codes.begin(), codes.end(), ANALOG_GET_MEAS_VAL);
    };
    // Only the difference counts, because polls may have gone out before this point. One second at
    // 100 ms gives about 10 polls; 11 allows one at the edge, and 7 leaves room for slow
    // exchanges.
    const auto before = polls();
    std::this_thread::sleep_for(1s);  // the polling rate over this second is what is checked
    const auto perSecond = polls() - before;
    EXPECT_GE(perSecond, 7);
    EXPECT_LE(perSecond, 11);
    double mv = 0, temperature = 0;
    EXPECT_TRUE(manager.GetLastValues(mv, temperature));
    // Both values are exact in binary, so they survive the float fields of the message and compare
    // equal as doubles.
    EXPECT_DOUBLE_EQ(mv, -42.5);
    EXPECT_DOUBLE_EQ(temperature, 21.25);

    // A reading the board marks invalid keeps the monitor going and the last values.
    set("measError=81,mv=100");
    const auto invalidFrom = polls();
    // A second poll after the change shows that the monitor went past an invalid reading. The new
    // mv of 100 would be visible below if such a reading were stored.
    EXPECT_TRUE(eventually([&] { return polls() >= invalidFrom + 2; }));
    EXPECT_TRUE(manager.GetLastValues(mv, temperature));
    EXPECT_DOUBLE_EQ(mv, -42.5);

    set("measError=0,fault=silence,count=-1");
    EXPECT_TRUE(eventually([&] { return !manager.IsConnected(); }));
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_FALSE(manager.GetLastValues(mv, temperature));
    EXPECT_DOUBLE_EQ(mv, -42.5);
    const auto stopped = polls();
    std::this_thread::sleep_for(300ms);  // three poll periods without a poll
    EXPECT_EQ(polls(), stopped);
    // The monitor has already ended by itself here, so stopping it must return at once and not
    // wait out a poll period.
    const auto start = std::chrono::steady_clock::now();
    manager.StopMonitor();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(AnalogBoardManagerTest, PhCalibrationKeepsTheOtherChannels) {
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(board.path()), 0);
    manager.StopMonitor();
    ASSERT_EQ(manager.UpdatePhSensorCalibration(-57.5f, 3.25f), 0);
    const auto sent = parsed<TrmAnalogCalibData>(lastRequest(ANALOG_SET_PH_SENSOR_CAL));
    // The gradient is passed in as -57.5 but travels as a positive 57.5. The fields of the other
    // channels must carry the board's existing values, because the message holds the whole
    // calibration and a zero would replace them.
    EXPECT_FLOAT_EQ(sent.gradient_ph(), 57.5f);
    EXPECT_FLOAT_EQ(sent.zero_shift_ph(), 3.25f);
    EXPECT_FLOAT_EQ(sent.gradient_mv(), 1.0f);
    EXPECT_FLOAT_EQ(sent.pt1000_a(), 3.9083e-3f);
    EXPECT_FLOAT_EQ(sent.ntc30_r_internal(), 10000.0f);
    EXPECT_FLOAT_EQ(sent.ntc30_rv_offset(), 12.5f);

    // A second push starts from the first, as the board accepted it.
    ASSERT_EQ(manager.UpdatePhSensorCalibration(-59.16f, 0.0f), 0);
    const auto second = parsed<TrmAnalogCalibData>(lastRequest(ANALOG_SET_PH_SENSOR_CAL));
    EXPECT_FLOAT_EQ(second.gradient_ph(), 59.16f);
    EXPECT_EQ(second.zero_shift_ph(), 0.0f);
    EXPECT_FLOAT_EQ(second.pt1000_b(), -5.775e-7f);

    set("fault=silence");
    EXPECT_EQ(manager.UpdatePhSensorCalibration(-50.0f, 1.0f), -1);
}

TEST_F(AnalogBoardManagerTest, ConfigurationWrittenAndReadBack) {
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(board.path()), 0);
    manager.StopMonitor();
    AnalogMeasConfig config;
    // Modes, count and temperature all differ from the start-up defaults (pH, PT1000, 10, 25.0),
    // so a write that did nothing could not pass.
    config.mode_primary_meas = mV_MODE;
    config.mode_temp = TEMP_MANUAL_MODE;
    config.mean_val_count = 4;
    config.manual_temp = 22.5f;
    config.attenuation = ATT_MEDIUM;
    config.out_microa = 1.5f;
    config.out_mv = -3.0f;
    ASSERT_EQ(manager.SetAnalogMeasConfig(config), 0);
    const auto sent = parsed<TrmAnalogMeasConfig>(lastRequest(ANALOG_SET_CONFIG));
    EXPECT_EQ(sent.attenuation(), ATT_MEDIUM);
    EXPECT_EQ(sent.out_mv(), -3.0f);
    const AnalogMeasConfig stored = manager.GetAnalogMeasConfig();
    EXPECT_EQ(stored.mode_temp, TEMP_MANUAL_MODE);
    EXPECT_EQ(stored.manual_temp, 22.5f);
    EXPECT_EQ(stored.out_microa, 1.5f);

    set("fault=silence");
    AnalogMeasConfig other = config;
    other.mode_primary_meas = pH_MODE;
    EXPECT_EQ(manager.SetAnalogMeasConfig(other), -1);
    // The manager's own copy changes only after the board has answered; a failed write leaves the
    // earlier mV mode in place.
    EXPECT_EQ(manager.GetAnalogMeasConfig().mode_primary_meas, mV_MODE);
}

TEST_F(AnalogBoardManagerTest, FactoryCalibrationDocument) {
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(board.path()), 0);
    manager.StopMonitor();
    // The comparison is on the exact text, so key order, indentation and number format all matter.
    // The long decimals are floats widened to double: 59.16f prints as 59.15999984741211.
    const std::string expected = R"({
  "payloadType": "analogFactoryCalibration",
  "payloadVersion": "0.1.0",
  "payload": {
    "mv_channel_data": {
      "zero_shift": 0.0,
      "gradient": 1.0
    },
    "ph_channel_data": {
      "zero_shift": 0.0,
      "gradient": 59.15999984741211
    },
    "pt1000_channel_data": {
      "coeff_a": 0.003908299840986729,
      "coeff_b": -5.774999749519338e-7,
      "coeff_c": -4.182999866625403e-12
    },
    "ntc30_channel_data": {
      "R_0_offset": 12.5,
      "R_open": 1000000.0,
      "R_internal": 10000.0
    },
    "kf_bivolt_channel_data": {
      "offset_dac": 0.10000000149011612,
      "gradient_dac": 1.0199999809265137,
      "offset_adc": -0.20000000298023225,
      "gradient_adc": 0.9800000190734863
    },
    "kf_biamp_channel_data": {
      "offset_dac": 0.5,
      "gradient_dac": 1.0099999904632569,
      "offset_adc": -0.25,
      "gradient_adc": 0.9900000095367432
    },
    "last_calibration_info": {
      "calib_channel": "pH",
      "date": 1700000000,
      "user_id": 7
    },
    "last_calibration_info_kf": {
      "calib_channel": "NO_MODE",
      "date": 0,
      "user_id": 0
    }
  }
})";
    EXPECT_EQ(manager.GetFactoryCalibrationJson(), expected);
    set("fault=silence");
    // Failure is reported as an empty string, not as a document with default values.
    EXPECT_EQ(manager.GetFactoryCalibrationJson(), "");
}

TEST(AnalogBoardNames, ModeAndAttenuationTables) {
    const char* modes[] = {"NO_MODE", "Voltage", "pH", "KF_uA", "KF_mV", "NTC30", "PT1000", "TEMP_MANUAL", "UNKNOWN"};
    // Index 8 is the first one past the named modes and must give the fallback, as -1 does below.
    // For attenuations that index is 4.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(AnalogMeasModeName(i), modes[i]);
    EXPECT_EQ(AnalogMeasModeName(-1), "UNKNOWN");
    const char* attenuations[] = {"NONE", "LOW", "MEDIUM", "HIGH", "UNKNOWN"};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(AttenuationName(i), attenuations[i]);
    EXPECT_EQ(GetAnalogBoard(), nullptr);
}
