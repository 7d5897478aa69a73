#include "CliOptions.h"
#include "CommandTable.h"
#include "MessageBytes.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_inter_lab_comm.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korvane::wirecli;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

namespace {

Bytes bytesOf(const google::protobuf::Message& message) { return korvane::intermodule::ToBytes(message); }

CliOptions optionsFor(int command, std::array<double, 6> values) {
    CliOptions options;
    options.command = command;
    options.payload = values;
    return options;
}

template <typename M>
Bytes message(std::function<void(M&)> fill) {
    M m;
    fill(m);
    return bytesOf(m);
}

}  // namespace

TEST(RequestTable, EveryRowBuildsItsMessage) {
    struct Case {
        int command;
        std::array<double, 6> values;
        Bytes expected;
    };
    const Case cases[] = {
        {SET_SERIAL_NUMBER, {12, 34, 0, 0, 5, 6},
         message<TrmSerialNumber>([](auto& m) { m.set_sn_first_part(12); m.set_sn_second_part(34); })},
        {SET_MANUFACTURING_INFO, {1, 20250101, 77, 0, 0, 0}, message<TrmManufacturingInfo>([](auto& m) {
             m.set_additional_info(1); m.set_manufacturing_date(20250101); m.set_pcb_sn(77); })},
        {SET_BOOTLOADER_STATE, {1, 0, 0, 0, 0, 0}, message<TrmSetBootloaderState>([](auto& m) { m.set_load_new_programm(true); })},
        {DOSING_UPDATE_TOP_UNIT_STATE, {2500.7, 3, 0, 0, 0, 0},
         message<TrmDosingTopUnitInfo>([](auto& m) { m.set_volume_microl(2500); m.set_connected(true); })},
        {DOSING_SET_DOSING_SPEED, {1.5, 0, 0, 0, 0, 0}, message<TrmDosingSetDoseSpeed>([](auto& m) { m.set_speed_ml_per_min(1.5f); })},
        {DOSING_SET_FILL_TIME, {0.25, 0, 0, 0, 0, 0}, message<TrmDosingSetFillTime>([](auto& m) { m.set_time_s_per_lift(0.25f); })},
        {DOSING_START_DOSE, {1000, 0, 0, 0, 0, 0}, message<TrmDosingVolume>([](auto& m) { m.set_microliter(1000); })},
        {DOSING_START_DOSE, {1000, 0, 0, 0, 7, 8}, message<TrmDosingVolume>([](auto& m) { m.set_microliter(1000); })},
        {DOSING_START_FILL, {20, 0, 0, 0, 0, 0}, message<TrmDosingVolume>([](auto& m) { m.set_microliter(20); })},
        {RFID_SET_TITRATOR_HAT_DATA, {0.1, 2, 3, 4, 5, 6}, message<TrmTitratorHeadData>([](auto& m) {
             m.set_concentration(0.1); m.set_titer_date_unix(2); m.set_open_date_unix(3);
             m.set_check_date_unix(4); m.set_last_change_unix(5); m.set_life_date_unix(6); })},
        {BULP_ALWAYS_POWERED, {1, 0, 0, 0, 0, 0}, message<TrmBULPSetAlwaysOn>([](auto& m) { m.set_active(true); })},
        {BULP_ALWAYS_POWERED, {0, 0, 0, 0, 0, 0}, Bytes{}},
        {BULP_SET_TIMER_VALUES, {100, 2000, 3000, 5000, 10000, 0}, message<TrmBULPSetTimerValues>([](auto& m) {
             m.set_short_press_ms(100); m.set_long_press_ms(2000); m.set_start_press_ms(3000);
             m.set_reset_request_ms(5000); m.set_reset_delay_ms(10000); })},
        {BULP_SET_DATA_ROLE, {2, 0, 0, 0, 0, 0}, message<TrmMessageReply>([](auto& m) { m.set_payload(2); })},
        {BULP_SET_TRANSPARENT_MODE, {1, 0, 0, 0, 0, 0}, message<TrmMessageReply>([](auto& m) { m.set_payload(1); })},
        {STIRRER_SET_SPEED_PWM_HZ, {50, 0, 0, 0, 0, 0}, message<TrmStirrerSpeed>([](auto& m) { m.set_speed(50); })},
        {STIRRER_SET_SPEED_RPM, {300, 0, 0, 0, 0, 0}, message<TrmStirrerSpeed>([](auto& m) { m.set_speed(300); })},
        {ANALOG_SET_CONFIG, {2, 6, 1, 10, 25.5, 0}, message<TrmAnalogMeasConfig>([](auto& m) {
             m.set_mode_primary_meas(pH_MODE); m.set_mode_temp(PT1000_MODE); m.set_attenuation(ATT_LOW);
             m.set_mean_val_count(10); m.set_manual_temp(25.5f); })},
        {ANALOG_GET_RAW_MEAS_VAL, {1, 0, 0, 0, 0, 0}, message<TrmAnalogRawValue>([](auto& m) { m.set_mode_meas(mV_MODE); })},
        {ANALOG_SET_FACTORY_CAL, {1, 2.5, 100, 1, 3, 4}, message<TrmAnalogFactoryCal>([](auto& m) {
             m.set_mode_meas(mV_MODE); m.set_u_mv(2.5f); m.set_r_ohm(100); m.set_r_channel_open(true);
             m.set_kf_microa(3); m.set_kf_mv(4); })},
        {ANALOG_SET_DAC_VAL, {3, 4095, 0, 0, 0, 0},
         message<TrmAnalogDACrawValue>([](auto& m) { m.set_mode_primary_meas(KF_uA_MODE); m.set_dac_count(4095); })},
        {ANALOG_SAVE_FACTORY_CAL, {2, 2147483647, 7, 0, 0, 0}, message<TrmAnalogSaveFactoryCal>([](auto& m) {
             m.set_calib_channel(pH_MODE); m.set_date(2147483647); m.set_user_id(7); })},
        {ANALOG_SET_PH_SENSOR_CAL, {-59.16, 0.5, 0, 0, 0, 0},
         message<TrmAnalogCalibData>([](auto& m) { m.set_gradient_ph(-59.16f); m.set_zero_shift_ph(0.5f); })},
        {ANALOG_SET_BIAMP_VOLTAGE, {12.5, 0, 0, 0, 0, 0}, message<TrmSetKFdac>([](auto& m) { m.set_out_mv(12.5f); })},
        {ANALOG_SET_BIVOLT_CURRENT, {3.25, 0, 0, 0, 0, 0}, message<TrmSetKFdac>([](auto& m) { m.set_out_microa(3.25f); })},
        {GET_DEVICE_TYPE, {5, 5, 5, 5, 5, 5}, Bytes{}},
        {BULP_READ_CURRENT, {}, Bytes{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildRequest(optionsFor(c.command, c.values)), c.expected) << "command 0x" << std::hex << c.command;
}

TEST(RequestTable, RejectsValuesItCannotTake) {
    struct Case {
        int command;
        std::array<double, 6> values;
        const char* error;
    };
    const char* zero = "error, wrong input params\n";
    const Case cases[] = {
        {SET_SERIAL_NUMBER, {1, 2, 3, 0, 0, 0}, zero},
        {SET_SERIAL_NUMBER, {1, 2, 0, 4, 0, 0}, zero},
        {SET_MANUFACTURING_INFO, {1, 2, 3, 4, 0, 0}, zero},
        {SET_BOOTLOADER_STATE, {1, 2, 0, 0, 0, 0}, zero},
        {DOSING_UPDATE_TOP_UNIT_STATE, {1, 1, 1, 0, 0, 0}, zero},
        {DOSING_SET_DOSING_SPEED, {1, 0, 0, 1, 0, 0}, zero},
        {DOSING_SET_FILL_TIME, {1, 0, 1, 0, 0, 0}, zero},
        {DOSING_START_DOSE, {1000, 5, 0, 0, 0, 0}, zero},
        {DOSING_START_FILL, {1000, 0, 0, 5, 0, 0}, zero},
        {BULP_ALWAYS_POWERED, {1, 1, 0, 0, 0, 0}, zero},
        {BULP_ALWAYS_POWERED, {2, 0, 0, 0, 0, 0}, "wrong payload\n"},
        {BULP_SET_TIMER_VALUES, {100, 2000, 3000, 5000, 10000, 1}, zero},
        {BULP_SET_DATA_ROLE, {1, 0, 0, 0, 0, 1}, zero},
        {BULP_SET_TRANSPARENT_MODE, {1, 1, 0, 0, 0, 0}, zero},
        {STIRRER_SET_SPEED_PWM_HZ, {1, 1, 0, 0, 0, 0}, zero},
        {STIRRER_SET_SPEED_RPM, {1, 0, 0, 1, 0, 0}, zero},
        {ANALOG_SET_CONFIG, {2, 6, 0, 10, 25, 1}, zero},
        {ANALOG_GET_RAW_MEAS_VAL, {1, 0, 0, 0, 1, 0}, zero},
        {ANALOG_SET_DAC_VAL, {1, 5, 1, 0, 0, 0}, zero},
        {ANALOG_SET_DAC_VAL, {9, 5, 0, 0, 0, 0}, "Error: TrmAnalogMeasMode ( -1 9 ) not valid!\n"},
        {ANALOG_SAVE_FACTORY_CAL, {2, 1, 1, 0, 1, 0}, zero},
        {ANALOG_SET_PH_SENSOR_CAL, {0, 1, 0, 0, 0, 0}, "Error, wrong input params.\n"},
        {ANALOG_SET_PH_SENSOR_CAL, {-59, 1, 1, 0, 0, 0}, "Error, wrong input params.\n"},
        {ANALOG_SET_BIAMP_VOLTAGE, {1, 1, 0, 0, 0, 0}, zero},
        {ANALOG_SET_BIVOLT_CURRENT, {1, 0, 0, 0, 0, 1}, zero},
    };
    for (const auto& c : cases) {
        CaptureStderr();
        CaptureStdout();
        const Bytes request = buildRequest(optionsFor(c.command, c.values));
        const std::string out = GetCapturedStdout();
        EXPECT_TRUE(isRejection(request)) << "command 0x" << std::hex << c.command;
        EXPECT_EQ(GetCapturedStderr(), c.error) << "command 0x" << std::hex << c.command;
        if (c.command == ANALOG_SET_PH_SENSOR_CAL) {
            EXPECT_EQ(out, "Help: korvane-wirecli -p ... -c 514 -1 [<gradient_ph>] -2 [<zero_shift_ph>]\n");
        }
    }
}

TEST(RequestTable, DebugLinesNameTheFields) {
    auto options = optionsFor(BULP_SET_TIMER_VALUES, {100, 2000, 3000, 5000, 10000, 0});
    options.debug = true;
    CaptureStdout();
    buildRequest(options);
    EXPECT_EQ(GetCapturedStdout(),
              "[DEBUG] TrmBULPSetTimerValues:\n short_press_ms: 100\n long_press_ms: 2000\n start_press_ms: 3000\n"
              " reset_request_ms: 5000\n reset_delay_ms: 10000\n");
    options = optionsFor(SET_SERIAL_NUMBER, {12, 34, 0, 0, 0, 0});
    options.debug = true;
    CaptureStdout();
    buildRequest(options);
    EXPECT_EQ(GetCapturedStdout(), "[DEBUG] TrmSerialNumber:\n Sn: 1234\n");
}

TEST(ReplyDecoding, EachCodeDecodesAsItsMessage) {
    struct Case {
        uint16_t code;
        const char* type;
    };
    const Case cases[] = {
        {GET_SERIAL_NUMBER, "TrmSerialNumber"},     {GET_MANUFACTURING_INFO, "TrmManufacturingInfo"},
        {GET_SW_VERSION, "TrmSoftwareVersion"},     {GET_USER_FW_SHA256, "TrmGetUserFWsha256"},
        {DOSING_GET_TOP_UNIT_STATE, "TrmDosingTopUnitInfo"}, {DOSING_GET_DOSING_SPEED, "TrmDosingSetDoseSpeed"},
        {DOSING_GET_FILL_TIME, "TrmDosingSetFillTime"}, {DOSING_GET_MINIMAL_STEP, "TrmDosingVolume"},
        {DOSING_GET_CURRENT_VOLUME, "TrmDosingVolume"}, {RFID_GET_TITRATOR_HAT_DATA, "TrmTitratorHeadData"},
        {BULP_READ_TIMER_VALUES, "TrmBULPSetTimerValues"}, {STIRRER_GET_SPEED_RPM, "TrmStirrerSpeed"},
        {ANALOG_GET_MEAS_VAL, "TrmGetMeasurementVals"}, {ANALOG_GET_CONFIG, "TrmAnalogMeasConfig"},
        {ANALOG_GET_RAW_MEAS_VAL, "TrmAnalogRawValue"}, {ANALOG_GET_FACTORY_CAL, "TrmAnalogGetFactoryCal"},
        {BULP_READ_CURRENT, "TrmMessageReply"},     {GET_HW_VERSION, "TrmMessageReply"},
    };
    for (const auto& c : cases) {
        proto::korvane::ds::common::CmdExeStatus record;
        record.set_cmd_result("PASSED");
        // An empty payload is the all-default message; for a TrmMessageReply it is not executed.
        Bytes payload;
        if (std::string(c.type) == "TrmMessageReply") {
            TrmMessageReply reply;
            reply.set_command(static_cast<TrmCommand>(c.code));
            reply.set_reply_code(REPLY_EXECUTED);
            payload = bytesOf(reply);
        }
        const std::string json = decodeReply(c.code, payload, record, false);
        EXPECT_EQ(record.result_any().type_url(), std::string("type.googleapis.com/") + c.type) << c.code;
        EXPECT_EQ(record.cmd_result(), "PASSED") << c.code;
        EXPECT_NE(json.find(std::string("\"@type\": \"type.googleapis.com/") + c.type), std::string::npos) << json;
    }
}

TEST(ReplyDecoding, FailuresAndRepliesNotCarriedOut) {
    struct Case {
        uint16_t code;
        Bytes payload;
        const char* error;
    };
    TrmMessageReply busy;
    busy.set_command(BULP_ALWAYS_POWERED);
    busy.set_reply_code(REPLY_BUSY);
    TrmMessageReply failed;
    failed.set_command(BULP_ALWAYS_POWERED);
    failed.set_reply_code(REPLY_EXECUTED);
    failed.set_error(ERROR_CRC);
    TrmMessageReply executed;
    executed.set_command(BULP_ALWAYS_POWERED);
    executed.set_reply_code(REPLY_EXECUTED);
    const Case cases[] = {
        {NO_COMMAND, Bytes{0x00}, "error decodeing trm Message! (NO_COMMAND)\n"},
        {NO_COMMAND, bytesOf(executed), ""},
        {GET_SW_VERSION, Bytes{0x00}, "error decodeing trm Message!\n"},
        {BULP_READ_TIMER_VALUES, Bytes{0x00}, "error decodeing trm Message!\n"},
        {BULP_ALWAYS_POWERED, Bytes{0x00}, "error decodeing trm Message! (cmd: 513)\n"},
        {BULP_ALWAYS_POWERED, bytesOf(busy), ""},
        {BULP_ALWAYS_POWERED, bytesOf(failed), ""},
    };
    for (const auto& c : cases) {
        proto::korvane::ds::common::CmdExeStatus record;
        record.set_cmd_result("PASSED");
        CaptureStderr();
        decodeReply(c.code, c.payload, record, false);
        EXPECT_EQ(GetCapturedStderr(), c.error) << c.code;
        EXPECT_EQ(record.cmd_result(), "FAILED") << c.code;
        EXPECT_TRUE(record.has_result_any());
    }
}

TEST(OptionParser, Table) {
    struct Case {
        std::vector<std::string> arguments;
        bool proceeds;
        const char* output;  // a text the standard output must hold
        int command;
    };
    const Case cases[] = {
        {{}, false, "Too less arguments provided.\n __________________________________\n< Need help with DozivIdaDora CLI? >\n ----------------------------------\n", 0},
        {{"-h"}, false, "Example: sudo ./korvane-wirecli -p /dev/ttyUSB0 -c 113 -1 1000\n", 0},
        {{"-p", "/dev/ttyS1", "--help"}, false, "Wrong argument provided:63! (Hex: 3F)\n", 0},
        {{"-v"}, false, "v1.1.9\n", 0},
        {{"-a"}, false, "List of all commands (hex):\n - 1\tGET_DEVICE_TYPE\n - 2\tGET_SERIAL_NUMBER\n", 0},
        {{"-x"}, false, "Wrong argument provided:63! (Hex: 3F)\n", 0},
        {{"-c"}, false, "Wrong argument provided:63! (Hex: 3F)\n", 0},
        {{"-c", "0"}, false, "Command not valid.\n", 0},
        {{"-c", "7"}, false, "Command not valid.\n", 7},
        {{"-c", "201"}, true, "", BULP_ALWAYS_POWERED},
        {{"-c", "0x201"}, true, "", BULP_ALWAYS_POWERED},
        {{"-c", "204xyz"}, true, "", BULP_READ_CURRENT},
        {{"-b", "file.json", "-c", "7"}, true, "", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"korvane-wirecli"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        CliOptions options;
        CaptureStdout();
        CaptureStderr();
        const bool proceeds = parseOptions(static_cast<int>(words.size()), argv.data(), options);
        const std::string out = GetCapturedStdout();
        GetCapturedStderr();
        EXPECT_EQ(proceeds, c.proceeds) << words.size();
        EXPECT_NE(out.find(c.output), std::string::npos) << out;
        EXPECT_EQ(options.command, c.command);
    }
}

TEST(OptionParser, PayloadsDeviceAndBulpFile) {
    std::vector<std::string> words{"korvane-wirecli", "-t", "/dev/x", "-c", "113", "-1", "1000", "-6", "abc",
                                   "-d", "-b", "cfg.json", "-2", "5"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    CliOptions options;
    CaptureStdout();
    ASSERT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data(), options));
    GetCapturedStdout();
    EXPECT_EQ(options.devicePath, "/dev/x");
    EXPECT_EQ(options.payload[0], 1000);
    EXPECT_EQ(options.payload[5], 0);
    EXPECT_EQ(options.payload[1], 0);  // after -b nothing is read
    EXPECT_TRUE(options.debug);
    EXPECT_TRUE(options.bulpConfigRequested);
    EXPECT_EQ(options.bulpConfigPath, "cfg.json");
}
