#include "VEX_HttpServer/WirelessTestScenarios.h"

#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/SensorDocuments.h"

#include <Poco/Clock.h>
#include <Poco/Thread.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

#include <algorithm>
#include <functional>

namespace {

constexpr long kPollPeriodMs = 500;
constexpr Poco::Clock::ClockDiff kLongWaitUs = 30'000'000;
constexpr Poco::Clock::ClockDiff kShortWaitUs = 10'000'000;

class ScenarioRun {
public:
    ScenarioRun(std::ostream& body) : stream(body), writer(stream), manager(ApiSensorManager()) {
        writer.SetIndent(' ', 4);
    }

    void run(const std::string& scenario) {
        writer.StartObject();
        if (scenario == "removalOfAdapter")
            removalOfAdapter();
        else if (scenario == "connectNewOne")
            connectNewOne();
        else if (scenario == "disconnectOne")
            disconnectOne();
        writer.EndObject();
        stream.Flush();
    }

private:
    void error(const std::string& text) {
        writer.Key("error");
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }

    void snapshot(const char* key, const std::string& id) {
        const auto sensor = manager->GetSensor(id);
        if (!sensor) {
            error(std::string("Failed to get ") + key + " details");
            return;
        }
        const std::string uuid = sensor->GetUniqueId();
        const std::string desired = manager->IsConnectionDesired(uuid) ? "connected" : "unconnected";
        const std::string actual = ConnectionStateText(manager->GetConnectionState(uuid));
        writer.Key(key);
        writer.StartObject();
        writer.Key("uuid");
        writer.String(uuid.c_str(), static_cast<rapidjson::SizeType>(uuid.size()));
        writer.Key("desired");
        writer.String(desired.c_str(), static_cast<rapidjson::SizeType>(desired.size()));
        writer.Key("actual");
        writer.String(actual.c_str(), static_cast<rapidjson::SizeType>(actual.size()));
        writer.EndObject();
    }

    // Polls at once, then every 500 ms, until the condition holds; false (and the error) on time-out.
    bool waitFor(Poco::Clock::ClockDiff limit, const char* timeoutText, const std::function<bool()>& condition) {
        Poco::Clock start;
        for (;;) {
            if (start.elapsed() > limit - 1) {
                error(timeoutText);
                return false;
            }
            if (condition()) return true;
            Poco::Thread::sleep(kPollPeriodMs);
        }
    }

    bool hasAdapters() {
        std::vector<std::string> adapters;
        manager->GetAdapterIds(adapters);
        return !adapters.empty();
    }

    std::vector<std::string> wirelessSensors() {
        std::vector<std::string> ids;
        manager->GetWirelessSensorIds(ids);
        return ids;
    }

    bool pickConnectable(std::string& id) {
        for (const auto& candidate : wirelessSensors()) {
            if (manager->GetConnectionState(candidate) == kWirelessDisconnected) {
                id = candidate;
                return true;
            }
        }
        return false;
    }

    void startScanUnlessActive() {
        std::string scanId;
        int seconds = 0;
        if (!manager->GetScanStatus(scanId, seconds)) manager->StartScan();
    }

    bool connectAndWait(const std::string& id) {
        manager->ConnectSensor(id);
        snapshot("sensor_before_connection", id);
        if (!waitFor(kShortWaitUs, "Failed to connect to sensor within 10 seconds",
                     [&] { return manager->GetConnectionState(id) == kWirelessConnected; }))
            return false;
        snapshot("sensor_after_connection", id);
        return true;
    }

    void removalOfAdapter() {
        if (!waitFor(kLongWaitUs, "No subinstances available within 30 seconds", [&] { return hasAdapters(); })) return;
        startScanUnlessActive();
        std::string id;
        if (!waitFor(kLongWaitUs, "No wireless sensors found within 30 seconds", [&] { return pickConnectable(id); }))
            return;
        if (!connectAndWait(id)) return;
        if (!waitFor(kLongWaitUs, "Adapters were not removed within 30 seconds", [&] { return !hasAdapters(); }))
            return;
        snapshot("sensor_after_adapter_removed", id);
        const auto ids = wirelessSensors();
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) error("Sensor is not in wireless list anymore");
    }

    void connectNewOne() {
        if (!waitFor(kLongWaitUs, "No subinstances available within 30 seconds", [&] { return hasAdapters(); })) return;
        std::string id;
        if (!pickConnectable(id)) startScanUnlessActive();
        if (!waitFor(kLongWaitUs, "No newly connectable sensors found within 30 seconds",
                     [&] { return pickConnectable(id); }))
            return;
        connectAndWait(id);
    }

    void disconnectOne() {
        if (!hasAdapters()) {
            error("No subinstances available");
            return;
        }
        std::string id;
        for (const auto& candidate : wirelessSensors()) {
            if (manager->IsConnectionDesired(candidate)) {
                id = candidate;
                break;
            }
        }
        if (id.empty()) {
            error("No disconnectable sensor");
            return;
        }
        manager->DisconnectSensor(id);
        snapshot("sensor_before_disconnection", id);
        if (!waitFor(kShortWaitUs, "Failed to disconnect to sensor within 10 seconds",
                     [&] { return manager->GetConnectionState(id) == kWirelessDisconnected; }))
            return;
        snapshot("sensor_after_disconnection", id);
    }

    rapidjson::OStreamWrapper stream;
    rapidjson::PrettyWriter<rapidjson::OStreamWrapper> writer;
    std::shared_ptr<ISensorManager> manager;
};

}  // namespace

void RunWirelessTestScenario(std::ostream& body, const std::string& scenario) { ScenarioRun(body).run(scenario); }
