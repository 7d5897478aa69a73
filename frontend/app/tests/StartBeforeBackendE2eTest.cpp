// The real korvane-panelui under a private X server, started while korvane-ledgerd is down, with
// the LYR check the instrument's active method and an optical oxygen sensor on korvane-sim: a page
// that waits for the backend stands over the home screen and a tap on the start tile opens
// nothing; once the backend is back the tile names the check and a tap opens the check, never a
// calibration. With user management on, the interface lets nobody work until the backend has
// answered, then asks for a log-in in the instrument's language, its clock in the instrument's
// zone and format. Taps
// through xdotool, the screen read by tesseract.
#include "InstrumentClock.h"
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "TrailOnStack.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"

#include <QtTest>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::lineWith;

const QPoint kStartTile(192, 419), kFirstSensorRow(512, 121), kCalTile(520, 150);
const QRect kStartTileText(64, 480, 256, 55), kScreen(0, 0, 1024, 552), kHeader(0, 0, 1024, 70),
    kClock(880, 552, 144, 48);
const char* const kPassword = "secret-1";
// The status bar's text, its darker half.
const QColor kTextColour(60, 60, 60);

// The hour the status bar shows in the factory zone at its standard offset, 24-hour.
QString instrumentHour() {
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QTimeZone zone(QByteArray::fromStdString(korvane::datastructures::factoryDateTimeSettings().timezone()));
    return utc.addSecs(zone.standardTimeOffset(utc)).toString(QStringLiteral("HH"));
}

}  // namespace

class StartBeforeBackendE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-start-before-backend"};

    ServiceStack& stack() { return *stackHolder; }
    QString log() { return korvane::frontend::test::keepPaneluiOutput("start-before-backend-panelui.log", panelui.output()); }
    bool tileSays(const QString& words, int timeoutMs, const QString& name) {
        return eventually(
            [&] {
                return korvane::frontend::test::wordsIn(screen.shot(name), kStartTileText, "7", 3)
                    .contains(words, Qt::CaseInsensitive);
            },
            timeoutMs);
    }

    // The page that lets nobody work while the backend has not answered, over the home screen;
    // the first frames of a loaded machine may take a while.
    bool waitingPageShown() {
        korvane::frontend::test::ScreenReading firstFrames;
        firstFrames.timeoutMs = 60000;
        return screen.find("Waiting for the backend", kScreen, "waiting", firstFrames).y() >= 0;
    }

    // The predefined LYR check made the active method, as a tap in the Methods tab makes it.
    void makeTheCheckActive() {
        const std::string target = stack().ledgerdTarget().toStdString();
        MethodSettingServiceClient methods(target);
        proto::korvane::ds::methodsetting::MethodSettingListResponse list;
        QVERIFY(methods.GetAllMethodSettings(&list));
        std::string uuid;
        for (const auto& record : list.methodsettings())
            if (record.header().name() == "LYR_Check") uuid = record.header().itemuuid();
        QVERIFY2(!uuid.empty(), list.ShortDebugString().c_str());
        korvane::clients::TessaroApplicationSettingsServiceClient settings(target);
        proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings active;
        active.set_active_method("LYR_Check");
        active.set_active_method_uuid(uuid);
        proto::korvane::ds::status::RequestStatus written;
        QVERIFY(settings.UpdateActiveMethodSettings(active, &written));
        QVERIFY2(written.successfull(), written.ShortDebugString().c_str());
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        stackHolder = ServiceStack::startWhenFree(why, true, SimulatedHardware{"", false, {"A1=oxygen"}});
        QVERIFY2(stackHolder, qPrintable(why));
        makeTheCheckActive();
    }

    void cleanupTestCase() {
        log();
        panelui.stop();
        stackHolder.reset();
    }

    void theTileOpensTheCheckOnceTheBackendHasToldIt() {
        stack().stopLedgerd();
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(waitingPageShown(), qPrintable(log()));
        screen.tap(kStartTile, "waiting-start-tapped");
        QVERIFY2(screen.shows("Waiting for the backend", kScreen, "still-waiting"), qPrintable(log()));

        QString why;
        QVERIFY2(stack().restartLedgerd(why), qPrintable(why));
        QVERIFY2(tileSays("LYR Check", 30000, "tile-known"), qPrintable(log()));
        screen.tap(kStartTile, "check-opened");
        // The check's sensor list, its one oxygen sensor chosen unless the list chose it itself;
        // a loaded machine may show either page some seconds after the tap, and the list names
        // the sensor once the backend has heard of it again.
        bool sensorList = false;
        QVERIFY2(eventually(
                     [&] {
                         const QImage page = screen.shot("sensor-list");
                         sensorList = lineWith("Sensor selection", page, kHeader, 2, Qt::CaseInsensitive).y() >= 0;
                         return sensorList || lineWith("LYR Check", page, kHeader, 2, Qt::CaseInsensitive).y() >= 0;
                     },
                     30000),
                 qPrintable(log()));
        if (sensorList) {
            QVERIFY2(eventually(
                         [&] {
                             return lineWith("not connected", screen.shot("sensor-listed"), kScreen, 2,
                                             Qt::CaseInsensitive)
                                        .y() < 0;
                         },
                         30000),
                     qPrintable(log()));
            screen.tap(kFirstSensorRow, "sensor-chosen");
        }
        QVERIFY2(screen.shows("LYR Check", kHeader, "check-title"), qPrintable(log()));
        QVERIFY(lineWith("O2 Calibration", screen.shot("no-calibration"), kScreen, 2, Qt::CaseInsensitive).y() < 0);
        QVERIFY2(!panelui.output().contains("Failed to convert MethodSetting to RidUridMethodSetting"), qPrintable(log()));
    }

    // A user logged in; the interface and then the backend end; the interface starts first.
    void withUserManagementOnNobodyWorksUntilTheBackendHasAnswered() {
        const std::string target = stack().ledgerdTarget().toStdString();
        QVERIFY(korvane::frontend::test::setLanguageOnStack(target, "de_DE"));
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target, "admin1", kPassword));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::logInByTaps("admin1", kPassword), qPrintable(log()));

        panelui.stop();
        stack().stopLedgerd();
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(waitingPageShown(), qPrintable(log()));
        // Neither tile reaches a page, and the clock shows nothing it does not know.
        screen.tap(kStartTile, "waiting-start-tapped");
        screen.tap(kCalTile, "waiting-cal-tapped");
        QVERIFY2(screen.shows("Waiting for the backend", kScreen, "still-waiting"), qPrintable(log()));
        QVERIFY(!korvane::frontend::test::homeTilesShown(screen.shot("no-tiles")));
        QCOMPARE(korvane::frontend::test::pixelsOf(screen.shot("no-clock"), kClock, kTextColour, 80), 0);

        QString why;
        QVERIFY2(stack().restartLedgerd(why), qPrintable(why));
        QVERIFY2(eventually([] { return korvane::frontend::test::loginPageShown(korvane::frontend::test::grabScreen()); },
                            30000),
                 qPrintable(log()));
        QVERIFY2(screen.shows("Anmelden", kScreen, "login-german"), qPrintable(log()));
        QVERIFY2(eventually(
                     [&] {
                         const QString clock = korvane::frontend::test::wordsIn(screen.shot("clock"), kClock, "6", 3);
                         return clock.contains(instrumentHour() + ":") && !clock.contains("am", Qt::CaseInsensitive) &&
                                !clock.contains("pm", Qt::CaseInsensitive);
                     },
                     30000),
                 qPrintable(log()));
        QVERIFY2(korvane::frontend::test::logInByTaps("admin1", kPassword), qPrintable(log()));
        screen.shot("logged-in");
    }
};

QTEST_MAIN(StartBeforeBackendE2eTest)
#include "StartBeforeBackendE2eTest.moc"
