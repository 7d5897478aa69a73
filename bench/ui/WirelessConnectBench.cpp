// Latency of a wireless connect: from the wireless controller's connectWirelessSensors until its
// connectedSensorsCount is 1, against the same connect sent to the sensor manager and its
// wireless list polled every 10 ms, in alternated rounds.

#include "AlternatedRounds.h"
#include "SimulatedBackend.h"

#include "frontend/sensors/wireless/WirelessSensorController.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace sensors = korvane::frontend::sensors;
namespace wireless = proto::korvane::ds::wireless;
using korvane::tessaro::vex::VexSensorManagerApiClient;

namespace {

constexpr int kRounds = 5;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the event loop until the condition holds; false after the limit.
bool processUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The one wireless sensor of the sensor manager's list, if listed.
std::optional<wireless::AvailableWirelessSensorInfo> listed(VexSensorManagerApiClient& manager) {
    wireless::AvailableWirelessSensorsResponse reply;
    if (!manager.FetchWirelessSensors(reply) || reply.sensors().empty()) return std::nullopt;
    return reply.sensors(0);
}

bool actualStateIs(VexSensorManagerApiClient& manager, const std::string& state) {
    const auto sensor = listed(manager);
    return sensor && sensor->actual_connection_state() == state;
}

// The connect sent to the sensor manager, its list polled every 10 ms until the sensor is connected.
std::optional<double> managerConnect(VexSensorManagerApiClient& manager, const std::string& id) {
    wireless::WirelessSensorsConnectionRequest request;
    request.add_sensor_unique_ids(id);
    wireless::WirelessSensorConnectionResponse reply;
    const auto start = Clock::now();
    if (!manager.ConnectWirelessSensors(request, reply)) return std::nullopt;
    while (Clock::now() - start < 20s) {
        if (actualStateIs(manager, "connected")) return ms(Clock::now() - start);
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    korvane::bench::SimulatedBackend backend("korvane-ui-wireless-bench");
    if (!backend.start(R"({"slots": {"A1": {"kind": "central", "serial": "C1", "wirelessSensors": ["WPH-SIM,W1,1105"]}}})"))
        return 1;
    VexSensorManagerApiClient manager(backend.url, 10000);

    sensors::SensorListService service(std::make_unique<sensors::SensorEventStreamClient>(
        korvane::utils::grpc::makeClientChannel(backend.host->address()), sensors::SensorEventStreamClient::StreamConfig{}));
    sensors::WirelessSensorController controller(nullptr, sensors::sensorListAccessOf(service), backend.host->address());
    QObject::connect(&service, &sensors::SensorListService::sensorsUpdated, &controller,
                     &sensors::WirelessSensorController::onSensorsUpdated);
    service.start();
    if (!processUntil([&] { return controller.adapterCount() == 1; }, 30s)) return 1;

    bool ready = true;
    // One round: a scan that finds the sensor, the timed connect, then the disconnect and the wait
    // until the backend has dropped the sensor. A failed round counts as 20 s.
    const auto round = [&](const std::function<std::optional<double>(const std::string&)>& connect) {
        controller.startWirelessSensorScan();
        if (!processUntil([&] { return controller.wirelessSensorModel()->rowCount() == 1; }, 20s)) ready = false;
        controller.stopWirelessSensorScan();
        std::optional<wireless::AvailableWirelessSensorInfo> sensor;
        if (!ready || !processUntil([&] { return (sensor = listed(manager)).has_value(); }, 20s)) {
            ready = false;
            return 20000.0;
        }
        const std::string id = sensor->unique_id();
        const double took = connect(id).value_or(20000.0);
        controller.disconnectWirelessSensor(QString::fromStdString(id));
        if (!processUntil([&] { return controller.connectedSensorsCount() == 0 && actualStateIs(manager, "disconnected"); },
                          20s))
            ready = false;
        // The backend drops the sensor at its next poll; a scan before that would lose the new row.
        processUntil([] { return false; }, 2s);
        return took;
    };
    const auto throughController = [&](const std::string& id) -> std::optional<double> {
        const auto start = Clock::now();
        controller.connectWirelessSensors({QString::fromStdString(id)});
        if (!processUntil([&] { return controller.connectedSensorsCount() == 1; }, 20s)) return std::nullopt;
        return ms(Clock::now() - start);
    };
    // The aim: the controller's median within the polled median plus the backend's 1 s poll and 100 ms.
    korvane::bench::alternatedRounds(
        "connectWirelessSensors to connectedSensorsCount 1, against the connect at the sensor manager", kRounds,
        [&] { return round(throughController); }, [&] { return round([&](const std::string& id) { return managerConnect(manager, id); }); },
        korvane::bench::ratioAtMost(1.0, 1100.0));
    service.stop();
    if (!ready) return 1;
    return 0;
}
