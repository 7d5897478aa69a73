#include "VEX_Comm/DebugOut.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
std::string logText(const std::string& dir) {
    std::ifstream in(dir + "/debugout.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(DebugOut, FormatsTrimsAndTraces) {
    char pattern[] = "/tmp/korvane-debugout.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    auto& logger = TpnLogger::getInstance();
    logger.InitializeLogger("debugout", dir + "/logs", false);
    logger.InitializeLogger("other", dir + "/ignored", false);  // a second call changes nothing
    DebugOut("value %d\n", 42);
    DebugOut("two\n\n");
    DebugOut("cr\r\n");
    DebugOut("%s", std::string(511, 'a').c_str());
    DebugOut("%s", std::string(512, 'b').c_str());
    TraceComm(0, true, "A.9006#1\r\n", true);
    TraceComm(1, false, "not traced", true);
    logger.log(9, "odd priority");
    logger.Shutdown();
    const std::string text = logText(dir + "/logs");
    EXPECT_NE(text.find("[T] [DebugOut] value 42\n"), std::string::npos);
    EXPECT_NE(text.find("[DebugOut] two\n\n"), std::string::npos);
    EXPECT_NE(text.find("[DebugOut] cr\r\n"), std::string::npos);
    EXPECT_NE(text.find("[DebugOut] " + std::string(511, 'a') + "\n"), std::string::npos);
    EXPECT_NE(text.find("[DebugOut] " + std::string(511, 'b') + " not enough space for format!!!"), std::string::npos);
    EXPECT_NE(text.find("[DebugOut] Send: 1 A.9006#1\\r\\n\r\n"), std::string::npos);
    EXPECT_EQ(text.find("not traced"), std::string::npos);
    EXPECT_NE(text.find("[I] odd priority"), std::string::npos);
    EXPECT_NE(text.find("Logger shutting down..."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/ignored"));
    std::filesystem::remove_all(dir);
}

TEST(DebugOut, TraceSwitchValues) {
    EXPECT_FALSE(TraceSwitchFromValue(nullptr));
    EXPECT_FALSE(TraceSwitchFromValue(""));
    EXPECT_FALSE(TraceSwitchFromValue("0"));
    for (const char* on : {"1", "yes", "00", "false"}) EXPECT_TRUE(TraceSwitchFromValue(on)) << on;
}
