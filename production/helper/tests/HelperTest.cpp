#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Helper.h"

using namespace korvane::tools::prod;
namespace fs = std::filesystem;

TEST(HelperStatus, FourShapes) {
    const std::string json = Helper::ToJson(Helper::CreatePassedStatus("GET_X"));
    EXPECT_NE(json.find("\n \"id\": \"GET_X\""), std::string::npos) << json;
    EXPECT_NE(json.find("\n \"cmd_result\": \"PASSED\""), std::string::npos) << json;
    EXPECT_EQ(json.find("debug_info"), std::string::npos);
    const CmdExeStatus error = Helper::CreateErrorStatus("", "");
    EXPECT_TRUE(error.has_id());
    EXPECT_FALSE(error.has_debug_info());
    EXPECT_EQ(error.cmd_execution_status(), "ERROR");
    EXPECT_EQ(Helper::CreateErrorStatus("A", "boom").debug_info(), "boom");
    EXPECT_EQ(Helper::CreateFailedStatus("A").cmd_result(), "FAILED");
    EXPECT_EQ(Helper::CreateSuccessStatus("A", "").cmd_execution_status(), "SUCCESSFUL");
}

TEST(HelperNames, AsyncPrefixesOnlyAtTheStart) {
    EXPECT_EQ(Helper::ParseAsyncCommandName("X_ASYNC_STATUS_FOO"), std::make_pair(ASYNC_STATUS_PREFIX, std::string("FOO")));
    EXPECT_EQ(Helper::ParseAsyncCommandName("X_ASYNC_STOP_"), std::make_pair(ASYNC_STOP_PREFIX, std::string()));
    EXPECT_FALSE(Helper::ParseAsyncCommandName("FOO_X_ASYNC_START_").has_value());
    EXPECT_FALSE(Helper::ParseAsyncCommandName("x_async_start_FOO").has_value());
    EXPECT_EQ(Helper::Trim("  text \n"), "text");
    EXPECT_EQ(Helper::Trim(" \t\n"), "");
}

TEST(HelperPaths, ProdShareWinsOverBinBelowTheRoot) {
    char pattern[] = "/tmp/prodhelper-XXXXXX";
    const std::string root = mkdtemp(pattern);
    setenv("KORVANE_ROOT", root.c_str(), 1);
    const std::string name = Helper::GetEndtestProgramName("GET_BRAND");
    EXPECT_EQ(name, "kvn_prod_endtest_GET_BRAND");
    EXPECT_FALSE(Helper::FindProgram(name).has_value());
    fs::create_directories(root + "/usr/bin");
    std::ofstream(root + "/usr/bin/" + name) << "x";
    EXPECT_EQ(Helper::FindProgram(name), root + "/usr/bin/" + name);
    fs::create_directories(root + "/usr/share/korvane/prod/" + name);  // a directory counts too
    EXPECT_EQ(Helper::FindProgram(name), root + "/usr/share/korvane/prod/" + name);
    // A stand-in in the program directory wins over both, as for every other program.
    fs::create_directories(root + "/programs");
    setenv("KORVANE_PROGRAM_DIR", (root + "/programs").c_str(), 1);
    EXPECT_EQ(Helper::FindProgram(name), root + "/usr/share/korvane/prod/" + name);
    std::ofstream(root + "/programs/" + name) << "x";
    EXPECT_EQ(Helper::FindProgram(name), root + "/programs/" + name);
    unsetenv("KORVANE_PROGRAM_DIR");
    std::ofstream(root + "/abc") << "abc";
    EXPECT_EQ(Helper::FileSha256Hex(root + "/abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(Helper::FileSha256Hex(root + "/none").has_value());
    unsetenv("KORVANE_ROOT");
    fs::remove_all(root);
}

TEST(HelperNames, UpdaterVersionAndShortSerial) {
    const std::vector<std::pair<QString, std::optional<std::string>>> outputs = {
        {"Bootloader ready\nSoftware Version:   2.4.1\n", "2.4.1"},
        {"Software Version: 1,2,3", "123"},
        {"Software Version:\n7.0", "7.0"},  // white space after the colon includes the line feed
        {"software version: 1.0", std::nullopt},
        {"no version here", std::nullopt},
    };
    for (const auto& [output, expected] : outputs) {
        EXPECT_EQ(Helper::ParseUpdaterVersionOutput(output), expected) << output.toStdString();
    }
    EXPECT_EQ(Helper::ShortSocSerial("1234567"), "");
    EXPECT_EQ(Helper::ShortSocSerial("12345678"), "12345678");
    EXPECT_EQ(Helper::ShortSocSerial("123456789012"), "12349012");
}
