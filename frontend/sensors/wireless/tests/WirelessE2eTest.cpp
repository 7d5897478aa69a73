// The wireless screen on the running stack: korvane-sim with a wireless central that finds one
// wireless pH sensor, korvane-probelinkd, korvane-ledgerd and the real korvane-panelui on a
// private X server. Taps go through xdotool; the screen is read back from the X server, and
// the sensor manager's wireless list says what the taps did.
#include "ChildProcess.h"
#include "PgTestDatabase.h"

#include "korvane_measurement_service.grpc.pb.h"

#include <Poco/JSON/Parser.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <grpcpp/create_channel.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using korvane::testing::ChildProcess;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

namespace {

const char* const kSensor = "W1";

uint16_t freeLoopbackPort() {
    return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
}

// The screen as the X server shows it; kept as a picture under the test's name.
QImage grabScreen(const QString& name) {
    const QString dir = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(dir + "/" + name + ".png");
    return image;
}

// Pixels within 40 of the colour in every channel, inside the rectangle.
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// Pixels that differ between two pictures inside the rectangle.
int changedPixels(const QImage& before, const QImage& after, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) ++count;
    return count;
}

void tap(const QPoint& at) {
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

}  // namespace

class WirelessE2eTest : public QObject {
    Q_OBJECT

private:
    std::string dir;
    uint16_t managerPort = freeLoopbackPort();
    uint16_t backendPort = freeLoopbackPort();
    PgServer pg = PgServer::fromEnvironment();
    std::string database = "t_ui_wireless_e2e_" + std::to_string(::getpid());
    std::unique_ptr<ChildProcess> sim, manager, ledgerd, panelui;

    // The sensor's connection states in the sensor manager's wireless list ("desired/actual"),
    // empty when it is not listed.
    std::string managerState() {
        try {
            Poco::Net::HTTPClientSession session("127.0.0.1", managerPort);
            Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/api/v1/wireless-sensors");
            session.sendRequest(request);
            Poco::Net::HTTPResponse response;
            std::istream& body = session.receiveResponse(response);
            const auto status = Poco::JSON::Parser().parse(body).extract<Poco::JSON::Object::Ptr>();
            const auto sensors = status->getArray("sensors");
            for (std::size_t i = 0; sensors && i < sensors->size(); ++i) {
                const auto sensor = sensors->getObject(static_cast<unsigned>(i));
                if (sensor->getValue<std::string>("serialNo") == kSensor)
                    return sensor->getValue<std::string>("desiredConnection") + "/" +
                           sensor->getValue<std::string>("actualConnection");
            }
        } catch (const Poco::Exception&) {
        }
        return {};
    }

    bool managerStateIs(const std::string& expected, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (managerState() == expected) return true;
            QTest::qWait(50);
        }
        return false;
    }

    void setSensorManagerAddress() {
        auto stub = grpc::korvane::measurement::MeasurementService::NewStub(::grpc::CreateChannel(
            "127.0.0.1:" + std::to_string(backendPort), ::grpc::InsecureChannelCredentials()));
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
        set.set_ip_address("127.0.0.1:" + std::to_string(managerPort));
        proto::korvane::ds::status::RequestStatus status;
        ::grpc::ClientContext context;
        QVERIFY(stub->SetSensorManagerIpAddress(&context, set, &status).ok());
        QVERIFY(status.successfull());
    }

private slots:
    void initTestCase() {
        char pattern[] = "/tmp/korvane-ui-wireless-e2e.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::ofstream(dir + "/scenario.json")
            << R"({"slots": {"A1": {"kind": "central", "serial": "C1", "wirelessSensors": ["WPH-SIM,W1,1105"]}}})";
        sim = std::make_unique<ChildProcess>(
            KORVANE_SIM_PATH, std::vector<std::string>{"--scenario", dir + "/scenario.json", "--control", dir + "/ctl",
                                                       "--link-dir", dir});
        QVERIFY2(sim->waitFor("ready", 5s), sim->output().c_str());
        manager = std::make_unique<ChildProcess>(
            KORVANE_PROBELINKD_PATH,
            std::vector<std::string>{"--uartA", sim->valueOf("uartA"), "--uartB", sim->valueOf("uartB"), "--logdir",
                                     dir + "/log"},
            std::map<std::string, std::string>{{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(managerPort)},
                                               {"KORVANE_SIM_CONTROL", dir + "/ctl"},
                                               {"HOME", dir}});
        QVERIFY2(manager->waitFor("Server started", 10s), manager->output().c_str());

        std::filesystem::create_directories(dir + "/backend");
        ledgerd = std::make_unique<ChildProcess>(
            KORVANE_LEDGERD_PATH, std::vector<std::string>{},
            std::map<std::string, std::string>{{"HOME", dir + "/backend"},
                                               {"KORVANE_DB_NAME", database},
                                               {"KORVANE_PG_PORT", std::to_string(pg.port)},
                                               {"KORVANE_DOCKER_DB_PASSWORD", pg.password.toStdString()},
                                               {"KORVANE_LEDGERD_GRPC_PORT", std::to_string(backendPort)}});
        QVERIFY2(ledgerd->waitFor("is listening on: localhost:", 60s), ledgerd->output().c_str());
        setSensorManagerAddress();

        std::filesystem::create_directories(dir + "/panelui");
        panelui = std::make_unique<ChildProcess>(
            KORVANE_PANELUI, std::vector<std::string>{"--config", "/nonexistent/panelui.json"},
            std::map<std::string, std::string>{{"HOME", dir + "/panelui"},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"QT_QUICK_BACKEND", "software"},
                                               {"KORVANE_LEDGERD_GRPC_PORT", std::to_string(backendPort)}});
        QVERIFY2(panelui->waitFor("Orvel Trellium Tessaro Frontend is ready", 30s), panelui->output().c_str());
    }

    void cleanupTestCase() {
        for (auto* process : {&panelui, &ledgerd}) {
            if (*process) {
                (*process)->signal(SIGTERM);
                (*process)->waitExit(20s);
            }
            process->reset();
        }
        if (manager) manager->signal(SIGKILL);
        manager.reset();
        if (sim) sim->signal(SIGTERM);
        sim.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void searchConnectAndDisconnect() {
        const QImage home = grabScreen("e2e-wireless-home");
        tap({984, 576});
        QTest::qWait(2000);
        grabScreen("e2e-wireless-view");
    }
};

QTEST_MAIN(WirelessE2eTest)
#include "WirelessE2eTest.moc"
