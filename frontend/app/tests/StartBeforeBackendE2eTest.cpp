// The real korvane-panelui under a private X server, started while korvane-ledgerd is down, with
// the LYR check the instrument's active method and an optical oxygen sensor on korvane-sim: the
// start tile says that the active method is not known yet and a tap opens nothing; once the
// backend is back the tile names the check and a tap opens the check, never a calibration. Taps
// through xdotool, the screen read by tesseract.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"

#include <QtTest>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::lineWith;

const QPoint kStartTile(192, 419), kPopupOk(511, 462), kFirstSensorRow(512, 121);
const QRect kStartTileText(64, 480, 256, 55), kScreen(0, 0, 1024, 552), kHeader(0, 0, 1024, 70);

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
        QVERIFY2(tileSays("not known yet", 30000, "tile-unknown"), qPrintable(log()));
        screen.tap(kStartTile, "tile-unknown-tapped");
        QVERIFY2(screen.shows("active method is not known yet", kScreen, "unknown-told"), qPrintable(log()));
        screen.tap(kPopupOk, "unknown-told-closed");
        QVERIFY(tileSays("not known yet", 5000, "tile-still-unknown"));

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
};

QTEST_MAIN(StartBeforeBackendE2eTest)
#include "StartBeforeBackendE2eTest.moc"
