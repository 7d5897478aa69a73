#include "SensorCommands.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <future>

#include "CommandRegistry.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

const std::string kBarometerDirectory =
    "/sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-005c/iio:device1/";
const std::string kAccelerometerDirectory =
    "/sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-0019/iio:device0/";
const std::string kCpuTemperatureFile = "/sys/devices/virtual/thermal/thermal_zone0/temp";
constexpr double kDegreesPerRadian = 57.29577951308232;

const std::string kOpenFailed = "Failed to open file";
const std::string kNoNumber = "Failed to read sensor value";
const std::string kAccelerometerFailed = "Failed to read accelerometer data";

// The text of a sysfs file, or nothing when it cannot be opened.
std::optional<std::string> readSysfs(const std::string& fixedPath) {
    std::string text;
    if (!Helper::ReadFileToString(Helper::RootedPath(fixedPath), text)) return std::nullopt;
    return text;
}

// The decimal number a sysfs text holds (white space around it ignored), or nothing.
std::optional<double> toNumber(const std::string& text) {
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::string fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Raw and scale of one quantity; an error status when a file cannot be opened or holds no number.
struct RawAndScale {
    double raw = 0;
    double scale = 0;
    std::optional<std::string> error;
};

RawAndScale readRawAndScale(const std::string& rawFile, const std::string& scaleFile) {
    const auto rawText = readSysfs(rawFile);
    const auto scaleText = rawText ? readSysfs(scaleFile) : std::nullopt;
    if (!rawText || !scaleText) return {0, 0, kOpenFailed};
    const auto raw = toNumber(*rawText);
    const auto scale = toNumber(*scaleText);
    if (!raw || !scale) return {0, 0, kNoNumber};
    return {*raw, *scale, std::nullopt};
}

CmdExeStatus failed(const std::string& name, const std::string& error) {
    logging::Logger::instance().error(name + ": " + error);
    return Helper::CreateErrorStatus(name, error);
}

CmdExeStatus temperature(const std::string& name, double celsius) {
    const std::string value = fixed(celsius);
    logging::Logger::instance().information(name + ": Temperature: " + value);
    return Helper::CreateSuccessStatus(name, value);
}

std::optional<double> readAcceleration(const std::string& axis) {
    const RawAndScale reading = readRawAndScale(kAccelerometerDirectory + "in_accel_" + axis + "_raw",
                                                kAccelerometerDirectory + "in_accel_" + axis + "_scale");
    if (reading.error) return std::nullopt;
    return reading.raw * reading.scale;
}

}  // namespace

GetTempraturePCB::GetTempraturePCB() : InternalCmdHandler("GET_TEMPERATURE_PCB", CommandRegistry::HelpText("GET_TEMPERATURE_PCB")) {}

CmdExeStatus GetTempraturePCB::Execute_Impl(const std::vector<std::string>&) {
    const RawAndScale reading =
        readRawAndScale(kBarometerDirectory + "in_temp_raw", kBarometerDirectory + "in_temp_scale");
    if (reading.error) return failed(GetName(), *reading.error);
    return temperature(GetName(), reading.raw * reading.scale / 1000);
}

GetTempratureCPU::GetTempratureCPU() : InternalCmdHandler("GET_TEMPERATURE_CPU", CommandRegistry::HelpText("GET_TEMPERATURE_CPU")) {}

CmdExeStatus GetTempratureCPU::Execute_Impl(const std::vector<std::string>&) {
    const auto text = readSysfs(kCpuTemperatureFile);
    if (!text) return failed(GetName(), kOpenFailed);
    const auto millidegrees = toNumber(*text);
    if (!millidegrees) return failed(GetName(), kNoNumber);
    return temperature(GetName(), *millidegrees / 1000);
}

GetPressure::GetPressure() : InternalCmdHandler("GET_PRESSURE", CommandRegistry::HelpText("GET_PRESSURE")) {}

CmdExeStatus GetPressure::Execute_Impl(const std::vector<std::string>&) {
    const RawAndScale reading =
        readRawAndScale(kBarometerDirectory + "in_pressure_raw", kBarometerDirectory + "in_pressure_scale");
    if (reading.error) return failed(GetName(), *reading.error);
    auto& log = logging::Logger::instance();
    log.debug(GetName() + ": value: " + fixed(reading.raw) + " scale: " + fixed(reading.scale));
    const std::string value = fixed(reading.raw * reading.scale * 10);
    log.information(GetName() + ": Pressure: " + value);
    return Helper::CreateSuccessStatus(GetName(), value);
}

GetAccelerometerSensorData::GetAccelerometerSensorData()
    : InternalCmdHandler("GET_ACCELEROMETER_SENSOR_DATA", CommandRegistry::HelpText("GET_ACCELEROMETER_SENSOR_DATA")) {}

CmdExeStatus GetAccelerometerSensorData::Execute_Impl(const std::vector<std::string>& args) {
    const std::string mode = args.empty() ? std::string() : args.front();
    auto xTask = std::async(std::launch::async, readAcceleration, "x");
    auto yTask = std::async(std::launch::async, readAcceleration, "y");
    auto zTask = std::async(std::launch::async, readAcceleration, "z");
    const auto x = xTask.get();
    const auto y = yTask.get();
    const auto z = zTask.get();
    if (!x || !y || !z) return failed(GetName(), kAccelerometerFailed);

    const double roll = std::atan2(*y, std::sqrt(*x * *x + *z * *z)) * kDegreesPerRadian;
    const double pitch = std::atan2(*x, std::sqrt(*y * *y + *z * *z)) * kDegreesPerRadian;
    if (mode == "roll") return Helper::CreateSuccessStatus(GetName(), fixed(roll));
    if (mode == "pitch") return Helper::CreateSuccessStatus(GetName(), fixed(pitch));

    const std::string csv =
        fixed(*x) + "," + fixed(*y) + "," + fixed(*z) + "," + fixed(roll) + "," + fixed(pitch);
    const std::string report = "x: " + fixed(*x) + " m/s^2, y: " + fixed(*y) + " m/s^2, z: " + fixed(*z) +
                               " m/s^2, roll: " + fixed(roll) + " degrees, pitch: " + fixed(pitch) + " degrees";
    logging::Logger::instance().information(GetName() + ": Position Sensor Data: " + report);
    CmdExeStatus status = Helper::CreateSuccessStatus(GetName(), csv);
    status.set_debug_info(report +
                          "      ( x/y/z unit:m/s^2, roll/pitch unit: degrees   Result Format(csv): x,y,z,roll,pitch )");
    return status;
}

}  // namespace korvane::tools::prod
