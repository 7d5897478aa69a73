#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Ambient air pressure for oxygen saturation and the BOD-probe calibration.
class IEnvironmentManager {
public:
    virtual float GetAirPressure() = 0;
    virtual float GetAirPressure(std::string& origin) = 0;
    virtual bool SetAirPressure(const std::string& origin, float value) = 0;
    virtual ~IEnvironmentManager() = default;
};

// Fixed default air pressure of a board without a pressure sensor, in millibar.
constexpr float kDefaultAirPressureMbar = 952.0f;
// The board sensor's value before its first successful reading.
constexpr float kNoAirPressureReading = -1.0f;

class DefaultEnvironmentManager : public IEnvironmentManager {
public:
    float GetAirPressure() override { return airPressure; }
    float GetAirPressure(std::string& originOut) override {
        originOut = origin;
        return airPressure;
    }
    bool SetAirPressure(const std::string& newOrigin, float value) override {
        origin = newOrigin;
        airPressure = value;
        return true;
    }

private:
    float airPressure = kDefaultAirPressureMbar;
    std::string origin = "hardcoded";
};

// The main board's barometric sensor, read from its industrial-I/O sysfs files.
// Threads: HTTP handlers read the pressure from any thread; the object's own poll thread, started
// and stopped by the sensor manager's start-up and shut-down (and the destructor), writes it.
// The mutex guards the pressure, the scale and the poll thread's handles; a reading holds it.
class Imx8mmQmt0391EnvironmentManager : public IEnvironmentManager {
public:
    explicit Imx8mmQmt0391EnvironmentManager(std::string sysfsRoot = "/");
    ~Imx8mmQmt0391EnvironmentManager() override;

    float GetAirPressure() override;
    float GetAirPressure(std::string& origin) override;
    bool SetAirPressure(const std::string&, float) override { return false; }

    void StartAirPressurePollingLoop(std::chrono::seconds period);
    void StopAirPressurePollingLoop();

private:
    void pollingLoop(std::future<void> stop, std::chrono::seconds period);
    bool readOnce();

    std::mutex mutex;
    // Until the first valid reading: no measured pressure.
    float airPressure = kNoAirPressureReading;
    const std::string origin = "integrated_sensor";
    std::optional<float> pressureScale;
    std::thread pollThread;
    std::optional<std::promise<void>> stopSignal;
    std::string rawPath, scalePath;
};

// The sysfs root under which the pressure sensor's files are looked for: KORVANE_SYSFS_ROOT,
// else "/". Set before the first use of the manager.
std::string SysfsRoot();
void SetSysfsRoot(const std::string& root);

bool hasIntegratedPressureSensor();
std::shared_ptr<IEnvironmentManager> GetEnvironmentManager();
void StartAirPressureSensorPolling();
void StopAirPressureSensorPolling();

// Reads one decimal number from a sysfs file; empty when it cannot be opened or is no number.
std::optional<float> ReadSysfsNumber(const std::string& path);
