// The connected-sensor model of korvane-panelui's sensor side on the running stack: korvane-sim
// with pH, conductivity and oxygen sensors and the analog board, korvane-probelinkd and
// korvane-ledgerd, the model read in the test process.
#include "LedgerdEnvironment.h"
#include "PgTestDatabase.h"
#include "SensorManagerAddress.h"
#include "SimulatedStack.h"

#include "frontend/sensors/SensorListController.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <grpcpp/create_channel.h>

#include <cmath>
#include <csignal>
#include <filesystem>

using namespace std::chrono_literals;
using korvane::frontend::sensors::SensorEventStreamClient;
using korvane::frontend::sensors::SensorListController;
using korvane::frontend::sensors::SensorListService;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

namespace {

QStringList& warnings() {
    static QStringList lines;
    return lines;
}

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings() << text;
}

// Runs the event loop until the condition holds; false after the limit.
bool processUntil(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

class SensorModelE2e : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    void TearDown() override {
        controller.reset();
        service.reset();
        stopLedgerd(SIGKILL);
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        SimulatedStack::TearDown();
    }

    void startAll() {
        const std::string scenario = dir + "/scenario.json";
        std::ofstream(scenario) << R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"},
                                                  "A2": {"kind": "cond", "serial": "CD1"},
                                                  "B1": {"kind": "oxygen", "serial": "OX1"}}})";
        startSimulatorWith({"--scenario", scenario, "--analog-board"});
        const std::string analog = sim->valueOf("analog");
        ASSERT_FALSE(analog.empty()) << sim->output();
        startProbelinkd({"--uartA", uartA, "--uartB", uartB, "-a", analog},
                        {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}, {"HOME", dir}});
        ASSERT_TRUE(probelinkd->waitFor("Server started", 10s)) << probelinkd->output();
        startLedgerd();
    }

    // korvane-ledgerd on the port of its first start, pointed at the sensor manager.
    void startLedgerd() {
        const std::string home = dir + "/home";
        std::filesystem::create_directories(home);
        ledgerd = std::make_unique<korvane::testing::ChildProcess>(
            KORVANE_LEDGERD_PATH, std::vector<std::string>{},
            korvane::testsupport::ledgerdEnvironment(home, databaseName, pg, std::to_string(grpcPort)));
        const std::string listening = "is listening on: localhost:";
        ASSERT_TRUE(ledgerd->waitFor(listening, 60s)) << ledgerd->output();
        const std::string output = ledgerd->output();
        grpcPort = std::stoi(output.substr(output.find(listening) + listening.size()));
        ASSERT_TRUE(fixtures::setSensorManagerAddress(target(), port));
    }

    void stopLedgerd(int signal) {
        if (!ledgerd) return;
        ledgerd->signal(signal);
        ledgerd->waitExit(10s);
        ledgerd.reset();
    }

    std::string target() const { return "localhost:" + std::to_string(grpcPort); }

    void startInterface() {
        SensorEventStreamClient::StreamConfig config;
        config.initialBackoffMs = 50;
        config.maxBackoffMs = 200;
        service = std::make_unique<SensorListService>(std::make_unique<SensorEventStreamClient>(
            korvane::utils::grpc::makeClientChannel(target()), config));
        controller = std::make_unique<SensorListController>(service.get(), 4, SensorListController::defaultHandler,
                                                            nullptr);
        service->start();
    }

    int rows() const { return controller->connectedSensorModel()->rowCount(); }

    // The row's adapter of the given sensor type text, or null.
    SensorAdapter* rowOfType(const QString& type) const {
        for (const auto& sensor : controller->connectedSensorModel()->sensors())
            if (sensor->sensorType() == type) return sensor.get();
        return nullptr;
    }

    PgServer pg = PgServer::fromEnvironment();
    std::string databaseName = "t_ui_sensor_model_" + std::to_string(::getpid());
    int grpcPort = 0;
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
    std::unique_ptr<SensorListService> service;
    std::unique_ptr<SensorListController> controller;
};

TEST_F(SensorModelE2e, FollowsTheSimulatedSensorsAndSurvivesTheAnalogBoard) {
    ASSERT_NO_FATAL_FAILURE(startAll());
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    startInterface();

    ASSERT_TRUE(processUntil([&] { return rows() == 3; }, 40000)) << rows() << "\n" << ledgerd->output();
    // Each wired sensor on the tile of its own port.
    for (const char* type : {"pH", "Conductivity", "LYR_Oxygen"}) {
        SensorAdapter* sensor = rowOfType(type);
        ASSERT_NE(sensor, nullptr) << type;
        EXPECT_EQ(sensor->virtualChannelType(), sensor->channelType()) << type;
        EXPECT_NE(sensor->virtualChannelType(), TlEnums::SensorChannelType::NotConnected) << type;
    }
    EXPECT_EQ(controller->connectedSensorModel()->virtualModel().count(nullptr), 1);

    // The analog board's sensor is known to the list but refused a tile, and nothing else is lost.
    ASSERT_TRUE(processUntil([&] { return warnings().join("\n").contains("refused"); }, 20000));
    EXPECT_TRUE(warnings().join("\n").contains("ActiveSensorListHandler Unsupported Channel"));
    bool analogListed = false;
    for (const auto& sensor : service->sensorList().sensors())
        analogListed = analogListed || sensor->channelType() == TlEnums::SensorChannelType::NotConnected;
    EXPECT_TRUE(analogListed);
    EXPECT_EQ(rows(), 3);

    // A reading set through the simulator shows in the pH row: -118.32 mV is pH 9 at the ideal slope.
    ASSERT_EQ(control("sensor A1 course=constant,value=-118.32,temperature=25"), "ok\n");
    SensorAdapter* ph = rowOfType("pH");
    ASSERT_TRUE(processUntil([&] { return std::abs(ph->sensorValue() - 9.0) < 0.05; }, 20000))
        << ph->sensorValue();

    // The backend goes: the sensors keep their rows, marked not live, until it is back.
    stopLedgerd(SIGTERM);
    ASSERT_TRUE(processUntil([&] { return service->stale(); }, 10000));
    EXPECT_FALSE(processUntil([&] { return rows() != 3; }, 1000));
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_TRUE(processUntil([&] { return !service->stale() && rows() == 3; }, 40000)) << ledgerd->output();

    // The stream is stopped: the rows stay, not live, and are live again once it runs again.
    service->stop();
    EXPECT_TRUE(service->stale());
    EXPECT_EQ(rows(), 3);
    service->start();
    ASSERT_TRUE(processUntil([&] { return !service->stale() && rows() == 3; }, 20000));
    qInstallMessageHandler(previous);
}
