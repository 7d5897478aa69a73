#include "SimBoardFixture.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_inter_lab_comm.pb.h"

#include <google/protobuf/util/json_util.h>
#include <gtest/gtest.h>

using korvane::dozividadora::testing::jsonOf;
using korvane::dozividadora::testing::SimBoardFixture;

namespace {

class WireCli : public SimBoardFixture {
protected:
    void SetUp() override {
        SimBoardFixture::SetUp();
        startSimulator({"--adapters", "1", "--bulp", "current=5:7"});
    }
    // Runs korvane-wirecli on the simulated power board; the codes the board received meanwhile.
    Run wirecli(std::vector<std::string> arguments, std::string* received = nullptr) {
        const std::string before = history();
        arguments.insert(arguments.begin(), {"-p", bulp});
        Run result = run(KORVANE_WIRECLI_PATH, arguments);
        if (received) *received = history().substr(before.size());
        return result;
    }
    std::string history() {
        std::string text = control("bulp history");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.empty() ? text : text + ",";
    }
    proto::korvane::ds::common::CmdExeStatus record(const Run& result) {
        proto::korvane::ds::common::CmdExeStatus parsed;
        EXPECT_TRUE(google::protobuf::util::JsonStringToMessage(jsonOf(result.output), &parsed).ok()) << result.output;
        return parsed;
    }
    template <typename M>
    M resultOf(const Run& result) {
        M message;
        EXPECT_TRUE(record(result).result_any().UnpackTo(&message)) << result.output;
        return message;
    }
};

}  // namespace

TEST_F(WireCli, EveryRequestRowReachesTheBoard) {
    const std::vector<std::vector<std::string>> rows = {
        {"-c", "10", "-1", "2025", "-2", "42"}, {"-c", "11", "-1", "1", "-2", "2", "-3", "3"}, {"-c", "101", "-1", "5"},
        {"-c", "103", "-1", "1.5"}, {"-c", "105", "-1", "2"}, {"-c", "113", "-1", "1000"}, {"-c", "114", "-1", "10"},
        {"-c", "178", "-1", "0.1", "-6", "9"}, {"-c", "201", "-1", "1"}, {"-c", "203", "-1", "100", "-5", "9"},
        {"-c", "210", "-1", "1"}, {"-c", "220", "-1", "1"}, {"-c", "304", "-1", "5"}, {"-c", "305", "-1", "300"},
        {"-c", "500", "-1", "2", "-2", "6"}, {"-c", "503", "-1", "1"}, {"-c", "510", "-1", "1"},
        {"-c", "512", "-1", "1", "-2", "7"}, {"-c", "513", "-1", "1", "-2", "1700000000"}, {"-c", "514", "-1", "-59"},
        {"-c", "520", "-1", "3"}, {"-c", "521", "-1", "4"}, {"-c", "1"}, {"-c", "5"},
    };
    for (const auto& row : rows) {
        std::string received;
        const Run result = wirecli(row, &received);
        EXPECT_EQ(result.status, 0) << row[1] << "\n" << result.output;
        EXPECT_EQ(received, std::to_string(std::stoi(row[1], nullptr, 16)) + ",") << row[1];
        const auto status = record(result);
        EXPECT_EQ(status.cmd_execution_status(), "SUCCESSFUL") << row[1];
        EXPECT_EQ(status.cmd_result(), "PASSED") << row[1];
    }
}

TEST_F(WireCli, ReadsAndWritesBoardValues) {
    const Run current = wirecli({"-c", "204"});
    const auto reply = resultOf<TrmMessageReply>(current);
    EXPECT_EQ(reply.payload(), 5u);
    EXPECT_NE(current.output.find("\"payload\": \"5\""), std::string::npos);
    EXPECT_EQ(resultOf<TrmMessageReply>(wirecli({"-c", "204"})).payload(), 7u);
    EXPECT_EQ(resultOf<TrmMessageReply>(wirecli({"-c", "204"})).payload(), 5u);

    const Run write = wirecli({"-c", "11", "-1", "4", "-2", "20250101", "-3", "880042"});
    EXPECT_EQ(record(write).id(), "SET_MANUFACTURING_INFO");
    EXPECT_EQ(record(write).cmd_result(), "PASSED");
    const auto info = resultOf<TrmManufacturingInfo>(wirecli({"-c", "3"}));
    EXPECT_EQ(info.pcb_sn(), 880042u);
    EXPECT_EQ(info.manufacturing_date(), 20250101u);
    EXPECT_EQ(resultOf<TrmSoftwareVersion>(wirecli({"-c", "4"})).version_minor(), 2u);
}

TEST_F(WireCli, BusySilentAndUnreachableBoards) {
    control("bulp fault=busy");
    const Run busy = wirecli({"-c", "201", "-1", "1"});
    EXPECT_EQ(busy.status, 0);
    EXPECT_EQ(record(busy).cmd_result(), "FAILED");
    EXPECT_EQ(resultOf<TrmMessageReply>(busy).reply_code(), REPLY_BUSY);

    control("bulp fault=silence");
    const Run silent = wirecli({"-c", "204"});
    EXPECT_EQ(silent.status, 0);
    EXPECT_NE(silent.output.find("UART timeout\nNo bytes to receive!\n"), std::string::npos) << silent.output;
    EXPECT_EQ(record(silent).cmd_result(), "FAILED");
    EXPECT_EQ(record(silent).id(), "NO_COMMAND");

    const Run rejected = wirecli({"-c", "201", "-1", "2"});
    EXPECT_EQ(rejected.status, 255);
    EXPECT_EQ(record(rejected).cmd_execution_status(), "ERROR");
    EXPECT_EQ(record(rejected).id(), "");

    const Run unreachable = run(KORVANE_WIRECLI_PATH, {"-p", dir + "/none", "-c", "204"});
    EXPECT_EQ(unreachable.status, 255);
    EXPECT_NE(unreachable.output.find("Error opening UART."), std::string::npos);
    EXPECT_EQ(record(unreachable).cmd_execution_status(), "ERROR");

    for (const char* option : {"-h", "-v", "-a"}) {
        const Run ended = run(KORVANE_WIRECLI_PATH, {option});
        EXPECT_EQ(ended.status, 255) << option;
        EXPECT_EQ(jsonOf(ended.output), "") << option;
    }
}

TEST_F(WireCli, BulpConfigurationFiles) {
    struct Case {
        const char* name;
        std::string json;
        int status;
        const char* received;
        const char* message;
    };
    const auto timers = [](int shortPress) {
        return R"("timer_intervals": {"short_press_ms": )" + std::to_string(shortPress) +
               R"(, "longPressMs": 2500, "start_press_ms": 3500, "reset_request_ms": 6000, "reset_delay_ms": 12000})";
    };
    const Case cases[] = {
        {"both", R"({"always_on": {"active": true}, )" + timers(150) + "}", 0, "513,515,514,", ""},
        {"timers only", "{" + timers(150) + "}", 0, "515,514,", ""},
        {"neither", R"({"comment": 1})", 1, "", "No valid configuration found in file: "},
        {"alway_on", R"({"alway_on": {"active": true}})", 1, "", "No valid configuration found in file: "},
        {"empty", "", 1, "", "Empty JSON content!"},
        {"broken", "{", 1, "", "Failed to parse JSON: "},
        {"single quotes", "{'always_on': {'active': true}}", 1, "", "Failed to parse JSON: Missing a name for object member."},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile(std::string(c.name) + ".json", c.json);
        std::string received;
        const Run result = wirecli({"-b", path}, &received);
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.output;
        EXPECT_EQ(received, c.received) << c.name;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_EQ(jsonOf(result.output), "") << c.name;
    }
    const Run readBack = wirecli({"-c", "202"});
    EXPECT_EQ(resultOf<TrmBULPSetTimerValues>(readBack).long_press_ms(), 2500u);

    control("bulp timersFixed=1");
    const std::string path = writeFile("mismatch.json", "{" + timers(999) + "}");
    const Run mismatch = wirecli({"-b", path});
    EXPECT_EQ(mismatch.status, 1);
    EXPECT_NE(mismatch.output.find("Error executing command: BULP_READ_TIMER_VALUES"), std::string::npos)
        << mismatch.output;

    control("bulp fault=busy");
    const Run busy = wirecli({"-b", writeFile("on.json", R"({"always_on": {"active": false}})")});
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.output.find("Error executing command: BULP_ALWAYS_POWERED"), std::string::npos);
}
