// The wireless screen on the running stack: korvane-sim with a wireless central that finds one
// wireless pH sensor, korvane-probelinkd, korvane-ledgerd and the real korvane-panelui on a
// private X server. Taps go through xdotool; the screen is read back from the X server, and
// the sensor manager's wireless list says what the taps did.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "LedgerdEnvironment.h"
#include "ListeningSockets.h"
#include "ChildProcess.h"
#include "PgTestDatabase.h"
#include "SensorManagerAddress.h"

#include <Poco/JSON/Parser.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using korvane::testing::ChildProcess;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

namespace {

using korvane::frontend::test::changedPixels;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::tap;

const char* const kSensor = "W1";
// Where the screen's controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kWirelessButton(725, 576), kSearchButton(704, 498), kConnectButton(884, 498), kBox(985, 114);

// The screen as the X server shows it; kept as a picture under the test's name.
}  // namespace

class WirelessE2eTest : public QObject {
    Q_OBJECT

private:
    std::string dir;
    uint16_t managerPort = korvane::testsupport::freeLoopbackPort();
    uint16_t backendPort = korvane::testsupport::freeLoopbackPort();
    PgServer pg = PgServer::fromEnvironment();
    std::string database = "t_ui_wireless_e2e_" + std::to_string(::getpid());
    std::unique_ptr<ChildProcess> sim, manager, ledgerd;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};



    // The sensor manager's wireless list; null when it does not answer.
    Poco::JSON::Object::Ptr wirelessStatus() {
        try {
            Poco::Net::HTTPClientSession session("127.0.0.1", managerPort);
            Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/api/v1/wireless-sensors");
            session.sendRequest(request);
            Poco::Net::HTTPResponse response;
            std::istream& body = session.receiveResponse(response);
            return Poco::JSON::Parser().parse(body).extract<Poco::JSON::Object::Ptr>();
        } catch (const Poco::Exception&) {
            return nullptr;
        }
    }

    // The sensor's connection states there ("desired/actual"), empty when it is not listed.
    std::string managerState() {
        const auto status = wirelessStatus();
        const auto sensors = status ? status->getArray("sensors") : nullptr;
        for (std::size_t i = 0; sensors && i < sensors->size(); ++i) {
            const auto sensor = sensors->getObject(static_cast<unsigned>(i));
            if (sensor->getValue<std::string>("serialNo") == kSensor)
                return sensor->getValue<std::string>("desiredConnection") + "/" +
                       sensor->getValue<std::string>("actualConnection");
        }
        return {};
    }

    bool managerScanActive() {
        const auto status = wirelessStatus();
        return status && status->getValue<bool>("scanActive");
    }

    bool managerStateIs(const std::string& expected, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (managerState() == expected) return true;
            QTest::qWait(50);
        }
        return false;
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
            korvane::testsupport::ledgerdEnvironment(dir + "/backend", database, pg, std::to_string(backendPort)));
        QVERIFY2(ledgerd->waitFor("is listening on: localhost:", 60s), ledgerd->output().c_str());
        QVERIFY(fixtures::setSensorManagerAddress("127.0.0.1:" + std::to_string(backendPort), managerPort));

        std::filesystem::create_directories(dir + "/panelui");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(dir + "/panelui"));
        environment.insert("KORVANE_LEDGERD_GRPC_PORT", QString::number(backendPort));
        QVERIFY2(panelui.start(environment), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        if (ledgerd) {
            ledgerd->signal(SIGTERM);
            ledgerd->waitExit(20s);
        }
        ledgerd.reset();
        if (manager) manager->signal(SIGKILL);
        manager.reset();
        if (sim) sim->signal(SIGTERM);
        sim.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void searchSelectAndConnect() {
        const QRect backButton(444, 472, 160, 52), row(60, 90, 640, 48), box(970, 100, 30, 30), statusIcon(16, 94, 40, 40);
        const QColor blue(0x00, 0x85, 0xAD), text(0x59, 0x59, 0x59);

        // The status bar's wireless button opens the screen.
        tap(kWirelessButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-wireless-view"), backButton, blue) > 4000, 10000);

        // Search lists the simulated sensor; a second tap ends the scan.
        tap(kSearchButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-wireless-listed"), row, text) > 300, 30000);
        QCOMPARE(managerState(), std::string("unconnected/disconnected"));
        QVERIFY(managerScanActive());
        // The box is greyed while the scan runs on the screen.
        const QImage scanning = grabScreen("e2e-wireless-listed");
        tap(kSearchButton);
        QTRY_VERIFY_WITH_TIMEOUT(changedPixels(scanning, grabScreen("e2e-wireless-unchecked"), box) > 30, 10000);

        // Its box takes it into the selection and out again; only Connect connects.
        const QImage unchecked = grabScreen("e2e-wireless-unchecked");
        tap(kBox);
        QTRY_VERIFY_WITH_TIMEOUT(changedPixels(unchecked, grabScreen("e2e-wireless-checked"), box) > 30, 10000);
        tap(kBox);
        QTRY_VERIFY_WITH_TIMEOUT(changedPixels(unchecked, grabScreen("e2e-wireless-unchecked-again"), box) == 0, 10000);
        tap(kBox);
        QTRY_VERIFY_WITH_TIMEOUT(changedPixels(unchecked, grabScreen("e2e-wireless-checked"), box) > 30, 10000);
        QCOMPARE(managerState(), std::string("unconnected/disconnected"));

        tap(kConnectButton);
        QVERIFY2(managerStateIs("connected/connected", 30s), managerState().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(changedPixels(unchecked, grabScreen("e2e-wireless-connected"), statusIcon) > 200, 10000);

        // A connected sensor's box is greyed: a tap leaves it connected.
        tap(kBox);
        QTest::qWait(1500);  // one backend poll and more
        QCOMPARE(managerState(), std::string("connected/connected"));
        QVERIFY(changedPixels(unchecked, grabScreen("e2e-wireless-connected-tapped"), statusIcon) > 200);
    }
};

QTEST_MAIN(WirelessE2eTest)
#include "WirelessE2eTest.moc"
