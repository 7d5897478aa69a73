// getSensorCurrentPersistedSetting of the settings controller for a simulated pH sensor against a
// bare GetSensorSettings of the same sensor through its client, same server, in alternated rounds.
#include "AlternatedRounds.h"
#include "BackendProcess.h"
#include "ChildProcess.h"
#include "SensorManagerAddress.h"

#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "utils/grpc/ClientChannel.h"

#include <Poco/Net/ServerSocket.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace std::chrono_literals;
namespace sensors = korvane::frontend::sensors;

namespace {

// Eight rounds of 25 calls a side; a round's figure is the median of its calls.
constexpr int kRounds = 8;
constexpr int kCalls = 25;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The process id in the name keeps runs that go on at the same time out of each other's files.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("korvane-settings-bench." + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    // The stream is a temporary and closes at the end of the statement, so the scenario is
    // completely written before the simulator is started with it.
    std::ofstream(dir + "/scenario.json") << R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})";
    korvane::testing::ChildProcess sim(KORVANE_SIM_PATH, {"--scenario", dir + "/scenario.json", "--control",
                                                          dir + "/ctl", "--link-dir", dir});
    // The uart names are read from the simulator with valueOf further down, so it has to have
    // reported ready first.
    if (!sim.waitFor("ready", 5s)) return 1;
    // Binding to port 0 lets the system choose a free port. The socket is a temporary, closed
    // again once the number is read, which leaves the port for the sensor manager to bind.
    const uint16_t managerPort = Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
    korvane::testing::ChildProcess manager(
        KORVANE_PROBELINKD_PATH,
        {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir + "/log"},
        {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(managerPort)}, {"HOME", dir},
         {"KORVANE_SIM_CONTROL", dir + "/ctl"}});
    if (!manager.waitFor("Server started", 10s)) return 1;
    korvane::testsupport::BackendProcess backend(KORVANE_LEDGERD_PATH, "settings_bench");
    // The address can only be set on a running backend, and || keeps that order:
    // setSensorManagerAddress is not called when start fails.
    if (!backend.start() || !fixtures::setSensorManagerAddress(backend.target(), managerPort)) {
        std::fprintf(stderr, "korvane-ledgerd did not start\n%s", backend.output().c_str());
        return 1;
    }

    // The interface's sensor list, until the pH sensor is connected.
    sensors::SensorListService service(std::make_unique<sensors::SensorEventStreamClient>(
        korvane::utils::grpc::makeClientChannel(backend.target()), sensors::SensorEventStreamClient::StreamConfig{}));
    sensors::SensorListController list(&service, 4, sensors::SensorListController::defaultHandler, nullptr);
    service.start();
    QElapsedTimer waited;
    waited.start();
    // The list fills only while this thread processes events, so it waits by running the event
    // loop, for at most 40 s, instead of sleeping.
    while (list.connectedSensorModel()->sensors().empty() && waited.elapsed() < 40000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (list.connectedSensorModel()->sensors().empty()) {
        std::fprintf(stderr, "no sensor connected\n");
        return 1;
    }
    // front() needs a non-empty list, which the check above guarantees.
    const QString uuid = list.connectedSensorModel()->sensors().front()->sensorUuid();

    sensors::SensorSettingsController controller(&list, nullptr, nullptr,
                                                 std::make_unique<SensorSettingsSerivceClient>(backend.target()));
    // The controller is asked with an adapter carrying uuid and type, the bare client with the
    // uuid alone; both name the same sensor.
    SensorSettingAdapter parameter;
    parameter.setUuid(uuid);
    parameter.setType("pH");
    // The same client class and target as the controller's own client, but a separate object, so
    // the difference between the two sides is the controller's work around the call.
    SensorSettingsSerivceClient bare(backend.target());
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid.toStdString());
    const auto wrapped = [&] { controller.getSensorCurrentPersistedSetting(&parameter); };
    const auto direct = [&] {
        proto::korvane::ds::sensorsetting::SensorSettingsReply reply;
        bare.GetSensorSettings(id, &reply);
    };

    // Ten untimed calls of each side, taken in turn, keep the cost of first use, such as
    // connecting, out of the rounds.
    for (int i = 0; i < 10; ++i) wrapped(), direct();
    korvane::bench::alternatedRounds("getSensorCurrentPersistedSetting against a bare GetSensorSettings", kRounds,
                                     korvane::bench::medianOfCallsUs(kCalls, wrapped),
                                     korvane::bench::medianOfCallsUs(kCalls, direct), korvane::bench::ratioAtMost(1.20),
                                     "us");
    service.stop();
    std::filesystem::remove_all(dir);
    // The exit status checks the result and not the speed. After all the repeated calls the model
    // must hold exactly one row: none would mean that nothing was loaded, several that calls add
    // rows instead of replacing them.
    return controller.sensorSettings()->rowCount() == 1 ? 0 : 1;
}
