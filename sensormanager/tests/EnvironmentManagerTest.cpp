#include "environment/EnvironmentManager.h"
#include "Eventually.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class EnvironmentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvane-sysfs.XXXXXX";
        root = ::mkdtemp(pattern);
        sensorDir = root / "sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-005c/iio:device1";
        fs::create_directories(sensorDir);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const char* name, const std::string& text) { std::ofstream(sensorDir / name) << text; }
    fs::path root, sensorDir;
};

TEST_F(EnvironmentManagerTest, NoPressureUntilAValidReading) {
    Imx8mmQmt0391EnvironmentManager manager(root.string());
    std::string origin;
    EXPECT_FLOAT_EQ(manager.GetAirPressure(origin), -1.0f);
    EXPECT_EQ(origin, "integrated_sensor");
    write("in_pressure_scale", "0.25\n");
    write("in_pressure_raw", "not-a-number\n");
    manager.StartAirPressurePollingLoop(1s);
    std::this_thread::sleep_for(200ms);  // the bad reading must change nothing meanwhile
    EXPECT_FLOAT_EQ(manager.GetAirPressure(), -1.0f);
    write("in_pressure_raw", "400\n");
    EXPECT_TRUE(korvane::testsupport::eventually([&] { return manager.GetAirPressure() == 1000.0f; }, 10s));
    write("in_pressure_raw", "0\n");
    std::this_thread::sleep_for(1100ms);  // one poll and more, which must keep the last pressure
    EXPECT_FLOAT_EQ(manager.GetAirPressure(), 1000.0f);  // a zero reading is not a pressure
    EXPECT_FALSE(manager.SetAirPressure("manual", 900.0f));
    manager.StartAirPressurePollingLoop(1s);  // already running: warning only
    manager.StopAirPressurePollingLoop();
    manager.StopAirPressurePollingLoop();
}

TEST_F(EnvironmentManagerTest, ScaleIsReadOnceItCanBeOpened) {
    Imx8mmQmt0391EnvironmentManager manager(root.string());
    write("in_pressure_raw", "400\n");
    manager.StartAirPressurePollingLoop(0s);
    std::this_thread::sleep_for(100ms);  // polls without a scale, which must not give a pressure
    manager.StopAirPressurePollingLoop();
    EXPECT_FLOAT_EQ(manager.GetAirPressure(), -1.0f);
    write("in_pressure_scale", "0.25");
    manager.StartAirPressurePollingLoop(10s);
    EXPECT_TRUE(korvane::testsupport::eventually([&] { return manager.GetAirPressure() == 1000.0f; }, 10s));
    const auto started = std::chrono::steady_clock::now();
    manager.StopAirPressurePollingLoop();  // ends the 10 s wait at once
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FLOAT_EQ(manager.GetAirPressure(), 1000.0f);
}

TEST(DefaultEnvironment, HardcodedPressure) {
    DefaultEnvironmentManager manager;
    std::string origin;
    EXPECT_FLOAT_EQ(manager.GetAirPressure(origin), 952.0f);
    EXPECT_EQ(origin, "hardcoded");
    EXPECT_TRUE(manager.SetAirPressure("user", 1000.0f));
    EXPECT_FLOAT_EQ(manager.GetAirPressure(origin), 1000.0f);
    EXPECT_EQ(origin, "user");
    EXPECT_FALSE(ReadSysfsNumber("/nonexistent/file").has_value());
}
