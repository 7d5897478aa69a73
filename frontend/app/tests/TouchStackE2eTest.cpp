// The real korvane-panelui under a private X server beside korvane-sim (a pH sensor, a wireless
// central with one wireless sensor and the analog board), korvane-probelinkd and korvane-ledgerd,
// as a new user finds it: the sensors kept while the home screen idles, the status bar reachable
// while a page is open, English words while no language was ever chosen, the wireless button's
// count, and one log line for the sensor no tile takes. Taps through xdotool; the screen is read
// from the X server's frame buffer (words through tesseract).
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "ServiceStack.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "utils/grpc/ClientChannel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using korvane::frontend::sensors::SensorEventStreamClient;

namespace {

using korvane::frontend::test::changedPixels;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::tap;
using korvane::frontend::test::tapAndSettle;
using korvane::frontend::test::wordsIn;

const char* const kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"},
                                            "B1": {"kind": "central", "serial": "C1",
                                                   "wirelessSensors": ["WPH-SIM,W1,1105"]}}})";
// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 114), kManualButton(823, 576), kManualBack(944, 498), kWirelessBack(524, 498);
const QPoint kSearchButton(704, 498), kConnectButton(884, 498), kCheckBox(985, 114);
// The tiles' area, above where a page's footer lies.
const QRect kStatusBar(0, 552, 1024, 48), kClock(880, 552, 144, 48), kTileGrid(404, 47, 545, 400);
const QRect kWirelessButton(689, 552, 70, 48), kWirelessCount(723, 556, 36, 40);

const QColor kBlue(0x00, 0x85, 0xAD);
// Words are read at three times their size.
const int kOcrScale = 3;

}  // namespace

class TouchStackE2eTest : public QObject {
    Q_OBJECT

private:
    ServiceStack stack{true, {kScenario, true}};
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    QElapsedTimer sinceReady;
    QImage home;

    // The uuids of the backend's first sensor snapshot to a new stream.
    QStringList streamedSensors() {
        SensorEventStreamClient client(korvane::utils::grpc::makeClientChannel(stack.ledgerdTarget().toStdString()), {});
        QSignalSpy events(&client, &SensorEventStreamClient::eventReceived);
        client.start();
        QStringList uuids;
        for (int i = 0; i < 300 && events.isEmpty(); ++i) events.wait(50);
        if (!events.isEmpty()) {
            const auto event = events.at(0).at(0).value<proto::korvane::ds::sensorevents::SensorEvent>();
            for (const auto& sensor : event.sensors()) uuids << QString::fromStdString(sensor.uuid());
        }
        client.stop();
        return uuids;
    }

private slots:
    void initTestCase() {
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        // A fresh database: no language was ever chosen.
        QVERIFY2(panelui.start(stack.paneluiEnvironment()), qPrintable(panelui.output()));
        sinceReady.start();
        QVERIFY2(panelui.output().contains("LanguageController: Available language:en_US"), qPrintable(panelui.output()));
        // The home screen is whole once the clock, read after the first frame, and the status
        // bar's wireless count, read after the wireless sensors, show: the cases compare the
        // status bar with this grab.
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(home = grabScreen("e2e-home"), kTileGrid, kBlue) > 2000
                                     && !wordsIn(home, kClock, "6", kOcrScale).trimmed().isEmpty()
                                     && !wordsIn(home, kWirelessCount, "7", kOcrScale).isEmpty(),
                                 15000);
    }

    void cleanupTestCase() { panelui.stop(); }

    // Past the method host's first discovery checks the backend still streams every sensor.
    void idleHomeScreenKeepsTheSensors() {
        QTRY_VERIFY_WITH_TIMEOUT(streamedSensors().size() >= 2, 30000);
        const QStringList before = streamedSensors();
        // The idle time is what is tested: nothing may drop out within it.
        while (sinceReady.elapsed() < 20000) QTest::qWait(200);
        QCOMPARE(streamedSensors(), before);
        MeasurementServiceClient measurement(stack.ledgerdTarget().toStdString());
        bool active = false;
        QVERIFY(measurement.GetSensorDiscoveryState(active));
        QVERIFY(active);
        QVERIFY2(!stack.ledgerd().output().contains("Sensor discovery paused"), qPrintable(stack.ledgerd().output()));
    }

    // The manual button opens and closes its page; the status bar stays bright and takes taps.
    void statusBarWorksOverAnOpenPage() {
        tap(kManualButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-manual"), kTileGrid, kBlue) < 200, 10000);
        QImage manual = grabScreen("e2e-manual");
        QVERIFY2(changedPixels(home, manual, kStatusBar, kClock) < 50, "the status bar is dimmed over the page");
        tap(kManualButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-manual-closed"), kTileGrid, kBlue) > 2000, 10000);

        // Its Back leaves the page as well.
        tap(kManualButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-manual"), kTileGrid, kBlue) < 200, 10000);
        tap(kManualBack);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-manual-back"), kTileGrid, kBlue) > 2000, 10000);

        // The wireless button over the open manual page opens the wireless view.
        tap(kManualButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-manual"), kTileGrid, kBlue) < 200, 10000);
        tap(kWirelessButton.center());
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(grabScreen("e2e-wireless-view"), QRect(0, 0, 1024, 80), "11", kOcrScale).contains("Available wireless sensors"),
                                 15000);
        const QImage wireless = grabScreen("e2e-statusbar-over-page");
        QVERIFY2(changedPixels(home, wireless, kStatusBar, kClock.united(kWirelessButton)) < 50,
                 "the status bar is dimmed over the page");
        const QString words = wordsIn(wireless, QRect(0, 400, 1024, 152), "11", kOcrScale);
        QVERIFY2(words.contains("Start the search to find sensors.") && words.contains("Search") && !words.contains("T_"),
                 qPrintable(words));
        tap(kWirelessBack);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-wireless-closed"), kTileGrid, kBlue) > 2000, 10000);
    }

    // One wireless sensor searched, selected and connected on the wireless view: the status
    // bar's button reads "1".
    void wirelessButtonShowsTheConnectedCount() {
        QCOMPARE(wordsIn(home, kWirelessCount, "7", kOcrScale), QString("0"));
        tap(kWirelessButton.center());
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-wireless-view"), QRect(444, 472, 160, 52), kBlue) > 4000, 10000);
        tap(kSearchButton);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-wireless-listed"), QRect(60, 90, 640, 48), QColor(0x59, 0x59, 0x59)) > 300,
                                 40000);
        tapAndSettle(kSearchButton);
        QVERIFY(tapAndSettle(kCheckBox));
        tap(kConnectButton);
        MeasurementServiceClient measurement(stack.ledgerdTarget().toStdString());
        const auto connected = [&] {
            proto::korvane::ds::wireless::AvailableWirelessSensorsResponse available;
            if (!measurement.GetAvailableWirelessSensors(&available)) return false;
            for (const auto& sensor : available.sensors())
                if (sensor.serial_number() == "W1") return sensor.actual_connection_state() == "connected";
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 40000);
        tap(kWirelessBack);
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(grabScreen("e2e-wireless-count"), kWirelessCount, "7", kOcrScale) == "1", 20000);
    }

    // No stored language: the English catalogue, no text key.
    void englishWordsWithoutAStoredLanguage() {
        const QString words = wordsIn(home, QRect(0, 0, 1024, 552), "11", kOcrScale);
        QVERIFY2(words.contains("System") && words.contains("Shut down"), qPrintable(words));
        QVERIFY2(!words.contains("T_"), qPrintable(words));
        tap(kSystemTile);
        // The drawer's grid covers the home tiles; only its own few icons are blue.
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grabScreen("e2e-system-drawer"), kTileGrid, kBlue) <
                                     pixelsOf(home, kTileGrid, kBlue) / 2,
                                 10000);
        korvane::frontend::test::awaitStill();
        const QString drawer = wordsIn(grabScreen("e2e-system-drawer"), QRect(0, 0, 1024, 552), "11", kOcrScale);
        QVERIFY2(!drawer.isEmpty() && !drawer.contains("T_"), qPrintable(drawer));
    }

    // The analog board's sensor has no tile: its refusal is written once, not at every event.
    void oneRefusalLineForTheAnalogSensor() {
        // A minute of events is what is tested: the line is written once within it.
        while (sinceReady.elapsed() < 60000) QTest::qWait(200);
        const QString text = panelui.output();
        QCOMPARE(text.count("ActiveSensorListHandler Unsupported Channel"), 1);
    }
};

QTEST_MAIN(TouchStackE2eTest)
#include "TouchStackE2eTest.moc"
