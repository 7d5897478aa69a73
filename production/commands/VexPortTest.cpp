#include "VexPortTest.h"

#include <chrono>
#include <map>
#include <thread>

#include "CommandRegistry.h"
#include "frontend/core/services/SystemdServiceHandler.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensorManager.h"
#include "utils/ProbelinkdPort.h"

namespace korvane::tools::prod {

namespace {

using core::lib::measurement::vex::VexApiStatus;
using core::lib::measurement::vex::VexSensorManager;

const std::string kUnit = "korvane-probelinkd.service";
constexpr int kStatusTimeoutMs = 180000;
constexpr auto kSettlingTime = std::chrono::seconds(16);
constexpr int kRequestTimeoutMs = 10000;
const std::map<std::string, std::string> kChannels = {{"A", "A"}, {"1", "A"}, {"B", "B"}, {"2", "B"},
                                                      {"C", "C"}, {"3", "C"}, {"D", "D"}, {"4", "D"}};

// Starts the sensor manager unless it runs; false when it cannot be started.
bool ensureSensorManagerRuns() {
    SystemdServiceHandler unit(QString::fromStdString(kUnit), false, 0, kStatusTimeoutMs, false);
    const ServiceStatus status = unit.status();
    if (status == kActive || status == kActiveReady) return true;
    if (!Helper::StartSensorManagerService(false)) return false;
    std::this_thread::sleep_for(kSettlingTime);
    return true;
}

std::string apiAddress() { return "http://127.0.0.1:" + std::to_string(utils::probelinkdHttpPort()); }

}  // namespace

VexTestCmdHandler::VexTestCmdHandler() : BaseCmdHandler("VEX_PORT_TEST", CommandRegistry::HelpText("VEX_PORT_TEST")) {}

CmdExeStatus VexTestCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.empty()) return Helper::CreateErrorStatus(GetName(), "No Port (e.g. A-D, 1-4) given as command argument.");
    const auto channel = kChannels.find(args.front());
    if (channel == kChannels.end()) {
        return Helper::CreateErrorStatus(GetName(),
                                         "Invalid Port Name/Number '" + args.front() + "' (Supported A-D/1-4).");
    }
    if (!ensureSensorManagerRuns()) {
        return Helper::CreateErrorStatus(GetName(), "Communication Error: failed to start " + kUnit);
    }
    VexSensorManager manager(std::make_shared<tessaro::vex::VexSensorManagerApiClient>(apiAddress(), kRequestTimeoutMs));
    if (manager.UpdateSensorList() != VexApiStatus::kSuccess) {
        return Helper::CreateErrorStatus(GetName(), "Communication Error: Sensor Manager");
    }
    const auto sensors = manager.GetSensors();
    std::string report = "sensor not found on port " + channel->second + "; sensor_count: " +
                         std::to_string(sensors.size()) + "; ";
    for (const auto& sensor : sensors) {
        sensor->refreshLiveData();
        const auto liveData = sensor->GetLiveData();
        if (!liveData) {
            report += "sensor_ID (INVALID_live_data): " + sensor->GetId() + "; ";
        } else if (liveData->MeasureInfo.slot == channel->second) {
            return Helper::CreatePassedStatus(GetName());
        } else {
            report += "sensor_ID (VALID_live_data): " + sensor->GetId() + " slot: " + liveData->MeasureInfo.slot + "; ";
        }
    }
    CmdExeStatus failed = Helper::CreateFailedStatus(GetName());
    failed.set_debug_info(report);
    return failed;
}

}  // namespace korvane::tools::prod
