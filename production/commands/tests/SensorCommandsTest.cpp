#include "CommandsFixture.h"

#include "BuiltinCommands.h"
#include "CommandRegistry.h"

namespace {

const std::string kBarometer = "/sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-005c/iio:device1/";
const std::string kAccelerometer = "/sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-0019/iio:device0/";

class SensorCommands : public CommandsFixture {
protected:
    void axes(const std::string& x, const std::string& y, const std::string& z) const {
        for (const auto& [axis, value] : {std::pair{"x", x}, {"y", y}, {"z", z}}) {
            write(kAccelerometer + "in_accel_" + axis + "_raw", value);
            write(kAccelerometer + "in_accel_" + axis + "_scale", "1\n");
        }
    }
};

}  // namespace

TEST_F(SensorCommands, TemperaturesAndPressureFromSysfs) {
    struct Case {
        QStringList arguments;
        std::vector<std::pair<std::string, std::string>> files;
        std::string status;
        std::string value;  // cmd_result, or debug_info for an error
    };
    const std::vector<Case> cases = {
        {{"GET_TEMPERATURE_PCB"}, {{kBarometer + "in_temp_raw", "235\n"}, {kBarometer + "in_temp_scale", "100\n"}},
         "SUCCESSFUL", "23.500000"},
        {{"GET_TEMPERATURE_PCB"}, {{kBarometer + "in_temp_raw", "235\n"}}, "ERROR", "Failed to open file"},
        {{"GET_TEMPERATURE_CPU", "any", "words"}, {{"/sys/devices/virtual/thermal/thermal_zone0/temp", "45123\n"}},
         "SUCCESSFUL", "45.123000"},
        {{"GET_PRESSURE"}, {{kBarometer + "in_pressure_raw", "100"}, {kBarometer + "in_pressure_scale", " 1 \n"}},
         "SUCCESSFUL", "1000.000000"},
        {{"GET_PRESSURE"}, {{kBarometer + "in_pressure_raw", "\n"}, {kBarometer + "in_pressure_scale", "1\n"}},
         "ERROR", "Failed to read sensor value"},
        {{"GET_TEMPERATURE_CPU"}, {{"/sys/devices/virtual/thermal/thermal_zone0/temp", "hot\n"}}, "ERROR",
         "Failed to read sensor value"},
    };
    for (const Case& c : cases) {
        QDir(QString::fromStdString(root() + "/sys")).removeRecursively();
        for (const auto& [path, content] : c.files) write(path, content);
        const QJsonObject status = reply(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString() + " -> " + c.value;
        EXPECT_EQ(text(status, "id"), c.arguments.front().toStdString()) << label;
        EXPECT_EQ(text(status, "cmd_execution_status"), c.status) << label;
        EXPECT_EQ(text(status, c.status == "ERROR" ? "debug_info" : "cmd_result"), c.value) << label;
    }
    const auto lines = logbookLines();
    ASSERT_EQ(lines.size(), cases.size()) << "one logbook line per run";
}

TEST_F(SensorCommands, AccelerometerModesAndAngles) {
    axes("0", "0", "9.81");
    QJsonObject status = reply({"GET_ACCELEROMETER_SENSOR_DATA"});
    EXPECT_EQ(text(status, "cmd_result"), "0.000000,0.000000,9.810000,0.000000,0.000000");
    EXPECT_EQ(text(status, "debug_info"),
              "x: 0.000000 m/s^2, y: 0.000000 m/s^2, z: 9.810000 m/s^2, roll: 0.000000 degrees, pitch: 0.000000 "
              "degrees      ( x/y/z unit:m/s^2, roll/pitch unit: degrees   Result Format(csv): x,y,z,roll,pitch )");

    axes("9.81", "0", "0");
    EXPECT_EQ(text(reply({"GET_ACCELEROMETER_SENSOR_DATA", "pitch"}), "cmd_result"), "90.000000");
    EXPECT_EQ(text(reply({"GET_ACCELEROMETER_SENSOR_DATA", "roll", "extra"}), "cmd_result"), "0.000000");
    for (const QString other : {"Roll", "ROLL"}) {
        status = reply({"GET_ACCELEROMETER_SENSOR_DATA", other});
        EXPECT_EQ(text(status, "cmd_result"), "9.810000,0.000000,0.000000,0.000000,90.000000") << other.toStdString();
    }

    for (const std::string& broken : {kAccelerometer + "in_accel_y_scale", kAccelerometer + "in_accel_z_raw"}) {
        axes("9.81", "0", "0");
        QFile::remove(QString::fromStdString(root() + broken));
        status = reply({"GET_ACCELEROMETER_SENSOR_DATA", "roll"});
        EXPECT_EQ(text(status, "cmd_execution_status"), "ERROR") << broken;
        EXPECT_EQ(text(status, "debug_info"), "Failed to read accelerometer data") << broken;
    }
    axes("9.81", "level", "0");
    EXPECT_EQ(text(reply({"GET_ACCELEROMETER_SENSOR_DATA"}), "debug_info"), "Failed to read accelerometer data");
}

// Each sensor command's handler carries its row of the help table: the usage padded to 47
// columns, then the description.
TEST(SensorCommandHelp, EachHandlerCarriesItsHelpLine) {
    using korvane::tools::prod::CommandRegistry;
    korvane::tools::prod::RegisterBuiltinCommands();
    const struct {
        std::string name, usage, description;
    } commands[] = {
        {"GET_TEMPERATURE_PCB", "GET_TEMPERATURE_PCB", "Returns the current temperature of the PCB (unit: Celsius)."},
        {"GET_TEMPERATURE_CPU", "GET_TEMPERATURE_CPU", "Returns the current temperature of the CPU (unit: Celsius)."},
        {"GET_PRESSURE", "GET_PRESSURE", "Returns the current pressure value from the sensor (unit: mbar)."},
        {"GET_ACCELEROMETER_SENSOR_DATA", "GET_ACCELEROMETER_SENSOR_DATA [roll/pitch]",
         "Returns accelerometer sensor data. "},
    };
    for (const auto& [name, usage, description] : commands) {
        const auto handler = CommandRegistry::Create(name);
        ASSERT_TRUE(handler) << name;
        EXPECT_EQ(handler->GetHelpText(), std::string(CommandRegistry::HelpText(name))) << name;
        EXPECT_EQ(handler->GetHelpText().rfind(usage + std::string(47 - usage.size(), ' ') + description, 0), 0u)
            << handler->GetHelpText();
    }
}
