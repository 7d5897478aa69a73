/*
 * Supplies the ambient air pressure in millibar, from the board's barometric sensor where its
 * sysfs file exists and from a default manager elsewhere. GetEnvironmentManager makes that choice
 * once per process. Polling runs readOnce on a thread, which leaves the latest good value behind
 * the mutex, and GetAirPressure returns that value without touching the files. Starting the loop
 * creates a promise whose future ends it; stopping fulfils the promise and joins the thread.
 */
#include "environment/EnvironmentManager.h"

#include "VEX_HttpServer/TpnLogger.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Must stay without a leading slash: joining std::filesystem paths drops the left side when the
// right side is absolute, and the root would be lost. With root "/tmp/x" the files are looked for
// under /tmp/x/sys/devices.
const char* kSensorDirectory =
    "sys/devices/platform/soc@0/30800000.bus/30a30000.i2c/i2c-1/1-005c/iio:device1/";

std::mutex rootMutex;
std::string sysfsRoot;

std::string sensorFile(const std::string& root, const char* name) {
    return (std::filesystem::path(root) / kSensorDirectory / name).string();
}

}  // namespace

// A root that was set wins over the environment variable, which wins over "/". Setting an empty
// string brings the variable back into play.
std::string SysfsRoot() {
    std::lock_guard<std::mutex> lock(rootMutex);
    if (!sysfsRoot.empty()) return sysfsRoot;
    const char* env = std::getenv("KORVANE_SYSFS_ROOT");
    return (env && *env) ? env : "/";
}

void SetSysfsRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(rootMutex);
    sysfsRoot = root;
}

std::optional<float> ReadSysfsNumber(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    bool ok = false;
    // Sysfs text usually ends in a newline, which trimmed() removes: "0.025\n" gives 0.025.
    const float value = QString::fromUtf8(file.readAll()).trimmed().toFloat(&ok);
    // toFloat also accepts "nan" and "inf", so finiteness is tested separately.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

Imx8mmQmt0391EnvironmentManager::Imx8mmQmt0391EnvironmentManager(std::string root)
    : rawPath(sensorFile(root, "in_pressure_raw")), scalePath(sensorFile(root, "in_pressure_scale")) {}

// The loop uses this object's members, and destroying a joinable std::thread terminates the
// process, so the thread has to be joined first.
Imx8mmQmt0391EnvironmentManager::~Imx8mmQmt0391EnvironmentManager() { StopAirPressurePollingLoop(); }

float Imx8mmQmt0391EnvironmentManager::GetAirPressure() {
    std::lock_guard<std::mutex> lock(mutex);
    return airPressure;
}

float Imx8mmQmt0391EnvironmentManager::GetAirPressure(std::string& originOut) {
    std::lock_guard<std::mutex> lock(mutex);
    originOut = origin;
    return airPressure;
}

bool Imx8mmQmt0391EnvironmentManager::readOnce() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!pressureScale) {
        // A scale that is not a number is not kept: the next reading tries again.
        const auto scale = ReadSysfsNumber(scalePath);
        if (!scale) return false;
        pressureScale = *scale;
    }
    const auto raw = ReadSysfsNumber(rawPath);
    if (!raw) return false;
    // Industrial I/O defines raw times scale as kilopascal, and 1 kPa is 10 mbar: raw 4000 with
    // scale 0.025 is 100 kPa, stored as 1000.
    const float millibar = (*raw * *pressureScale) * 10.0f;
    // A zero or negative product counts as a failed reading, and the last good pressure stays in
    // place.
    if (!(millibar > 0)) return false;
    airPressure = millibar;
    return true;
}

void Imx8mmQmt0391EnvironmentManager::pollingLoop(std::future<void> stop, std::chrono::seconds period) {
    auto& log = TpnLogger::getInstance();
    log.information("Air pressure polling loop started.");
    try {
        for (;;) {
            // Reading comes before waiting, so a pressure is available soon after the start and
            // not one period later. A failed reading is logged and the loop goes on.
            if (!readOnce()) log.warning("Failed to fetch air pressure.");
            if (period.count() > 0) {
                // Waiting on the future is both the pause and the stop check, so a stop request
                // ends a 30 second wait at once.
                if (stop.wait_for(period) == std::future_status::ready) break;
            } else if (stop.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                break;
            }
        }
    } catch (const std::exception& e) {
        log.error(std::string("Error(Exception) in air pressure polling loop. ") + e.what());
        return;
    }
    log.information("Air pressure polling loop stopped.");
}

void Imx8mmQmt0391EnvironmentManager::StartAirPressurePollingLoop(std::chrono::seconds period) {
    TpnLogger::getInstance().trace("StartAirPressurePollingLoop");
    std::lock_guard<std::mutex> lock(mutex);
    if (stopSignal) {
        TpnLogger::getInstance().warning("Air pressure polling loop already running");
        return;
    }
    if (pollThread.joinable()) pollThread.join();  // a loop that ended on an exception
    std::promise<void> promise;
    pollThread = std::thread(&Imx8mmQmt0391EnvironmentManager::pollingLoop, this, promise.get_future(), period);
    // Set after the thread exists: if creating the thread throws, the loop is not left marked as
    // running. The future taken above stays tied to the moved promise.
    stopSignal = std::move(promise);
}

void Imx8mmQmt0391EnvironmentManager::StopAirPressurePollingLoop() {
    TpnLogger::getInstance().trace("StopAirPressurePollingLoop");
    std::unique_lock<std::mutex> lock(mutex);
    if (!stopSignal) return;
    try {
        stopSignal->set_value();
    } catch (const std::future_error&) {
        TpnLogger::getInstance().error("Failed to set value on promise in StopAirPressurePollingLoop");
    }
    // The loop's readOnce needs this mutex, so joining while holding it would deadlock. stopSignal
    // stays set during the join, which makes a start in that time refuse.
    lock.unlock();
    if (pollThread.joinable()) pollThread.join();
    lock.lock();
    stopSignal.reset();
}

bool hasIntegratedPressureSensor() {
    static std::once_flag once;
    static bool present = false;
    // The answer is fixed by the first call, so a root set afterwards no longer changes it.
    std::call_once(once, [] { present = std::filesystem::exists(sensorFile(SysfsRoot(), "in_pressure_raw")); });
    return present;
}

std::shared_ptr<IEnvironmentManager> GetEnvironmentManager() {
    static std::once_flag once;
    static std::shared_ptr<IEnvironmentManager> manager;
    std::call_once(once, [] {
        // This nested call_once works on its own flag, so it cannot block on the one being run
        // here.
        if (hasIntegratedPressureSensor()) {
            TpnLogger::getInstance().information("Instantiating Environment Manager for IMX8mmQmt0391");
            manager = std::make_shared<Imx8mmQmt0391EnvironmentManager>(SysfsRoot());
        } else {
            TpnLogger::getInstance().information("Instantiating Default Environment Manager");
            manager = std::make_shared<DefaultEnvironmentManager>();
        }
    });
    return manager;
}

void StartAirPressureSensorPolling() {
    TpnLogger::getInstance().trace("AirPressure_Sensor_Polling_Start");
    if (!hasIntegratedPressureSensor()) return;
    // The polling methods are not part of IEnvironmentManager, hence the cast to the board's
    // class.
    if (auto board = std::dynamic_pointer_cast<Imx8mmQmt0391EnvironmentManager>(GetEnvironmentManager()))
        board->StartAirPressurePollingLoop(std::chrono::seconds(30));
}

void StopAirPressureSensorPolling() {
    TpnLogger::getInstance().trace("AirPressure_Sensor_Polling_Stop");
    if (!hasIntegratedPressureSensor()) return;
    if (auto board = std::dynamic_pointer_cast<Imx8mmQmt0391EnvironmentManager>(GetEnvironmentManager()))
        board->StopAirPressurePollingLoop();
}
