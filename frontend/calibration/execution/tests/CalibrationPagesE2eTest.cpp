// The real korvane-panelui under a private X server beside korvane-ledgerd and korvane-probelinkd
// on korvane-sim's pH electrode (-57.5 mV/pH, +3 mV): from the calibration tile's "Default pH-Cal"
// a two-point calibration runs on the touch screen to its result bar and report; the backend then
// holds the result and the sensor's device setting links it. The BOD calibration, with no BOD probe
// connected, says why its selection is empty and Back leaves it. A run cancelled after Start stores
// nothing. With user management and the audit trail on and a user logged in, a conductivity
// Cancel (which writes the "aborted" entry) while korvane-ledgerd is stopped leaves the screen
// drawing and answering taps: the page says the cancel is owed, Back leaves it, and the cancel
// lands once the backend goes on. Taps through
// xdotool, the screen read from the X server.
#include "frontend/app/tests/SimulatorControl.h"
#include "PaneluiUnderTest.h"
#include "ScreenProbe.h"
#include "ServiceStack.h"
#include "TrailOnStack.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/clients/CondCalibrationServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <QScopeGuard>

#include <cmath>
#include <csignal>
#include <set>
#include <unistd.h>

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::PaneluiUnderTest;
namespace phcal = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;
namespace calibration = proto::korvane::ds::calibration;

double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

// The method tile and the drawer's calibration tab, where the calibration tile's text cannot be read.
const QPoint kMethodTile(660, 114), kCalibrationTab(150, 40);
const QRect kScreen(0, 0, 1024, 600);
// The page's header line; tesseract reads its words one by one.
const QRect kHeader(0, 0, 1024, 56);
// The temperature line of the home screen's sensor tile.
const QRect kHomeSensorTemperature(0, 220, 400, 80);
// The footer's buttons (the highlighted one rightmost) and the report's Back.
const QPoint kFooterRight(924, 510), kFooterLeft(748, 510), kReportBack(932, 512);
// The filled green of a finished measuring cup.
const QColor kCupGreen(0x6C, 0xC0, 0x4A);
// The status line, the red of an error text in it, and the footer's rightmost button.
const QRect kStatusLine(0, 368, 1024, 110);
const QColor kErrorRed(0xBF, 0x0D, 0x3E);
const QRect kFooterRightButton(844, 484, 160, 52);

struct TextLine {
    QString text;
    QRect box;
};

// The text lines tesseract reads on the screen.
QList<TextLine> readLines(const QImage& screen) {
    const QString path = QDir::temp().filePath(QString("korvane-cal-ocr-%1.png").arg(::getpid()));
    screen.save(path);
    const QString read = korvane::frontend::test::tesseract(path, {"--psm", "11", "-l", "eng", "tsv"});
    QFile::remove(path);
    QMap<QString, int> index;
    QList<TextLine> lines;
    for (const QString& row : read.split('\n')) {
        const QStringList f = row.split('\t');
        if (f.size() < 12 || f[0] != "5" || f[11].trimmed().isEmpty()) continue;
        const QString key = f[2] + "." + f[3] + "." + f[4];
        const QRect box(f[6].toInt(), f[7].toInt(), f[8].toInt(), f[9].toInt());
        if (!index.contains(key)) {
            index[key] = lines.size();
            lines.append({f[11].trimmed(), box});
        } else {
            TextLine& line = lines[index[key]];
            line.text += " " + f[11].trimmed();
            line.box = line.box.united(box);
        }
    }
    return lines;
}

}  // namespace

class CalibrationPagesE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    std::unique_ptr<PaneluiUnderTest> panelui;
    int picture = 0;

    ServiceStack& stack() { return *stackHolder; }
    QImage shot(const QString& name) {
        return grabScreen(QString("calibration-e2e-%1-%2").arg(++picture, 2, 10, QChar('0')).arg(name));
    }
    // Taps, waits for the screen to change and stand still, and keeps a numbered picture.
    void tap(const QPoint& at, const QString& name) {
        korvane::frontend::test::tapAndSettle(at);
        shot(name);
    }
    // The box of the first line holding the words, waited for up to the time; empty when it never shows.
    QRect waitForText(const QString& words, int timeoutMs, const QString& name, const QRect& area = kScreen) {
        QElapsedTimer clock;
        clock.start();
        do {
            for (const TextLine& line : readLines(shot(name)))
                if (line.text.contains(words) && area.contains(line.box.center())) return line.box;
            QTest::qWait(700);
        } while (clock.elapsed() < timeoutMs);
        return {};
    }
    bool tapText(const QString& words, const QString& name, int timeoutMs = 20000, const QRect& area = kScreen) {
        const QRect box = waitForText(words, timeoutMs, name, area);
        if (box.isEmpty()) return false;
        tap(box.center(), name + "-tapped");
        return true;
    }
    QString control(const QString& line) { return simulatorControl(stack().root(), line); }
    std::set<std::string> phResults() {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        common::UniqueIDListResponse ids;
        ph.GetAllPhCalibrationResults(&ids);
        return {ids.uuids().begin(), ids.uuids().end()};
    }
    calibration::CalibrationResult phResult(const std::string& uuid) {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        common::UniqueID id;
        id.set_uuid(uuid);
        common::GenericResponse reply;
        calibration::CalibrationResult result;
        if (ph.GetASpecificCalibrationResult(id, &reply)) reply.data().UnpackTo(&result);
        return result;
    }
    // From the home screen through the calibration methods to the start of the labelled row.
    void startCalibration(const QString& label, const QString& name) {
        const QRect tile = waitForText("CAL", 5000, name + "-home", QRect(0, 0, 1024, 400));
        if (!tile.isEmpty()) {
            tap(tile.center(), name + "-calibration-tile");
        } else {
            tap(kMethodTile, name + "-drawer");
            tap(kCalibrationTab, name + "-calibration-tab");
        }
        const QRect row = waitForText(label, 20000, name + "-methods");
        QVERIFY2(!row.isEmpty(), qPrintable("no " + label + " row"));
        // The row's start button lies left of its label.
        tap(QPoint(row.left() - 44, row.center().y()), name + "-start");
    }
    // From the home screen to the pH calibration page of the one sensor.
    void openPhCalibration(const QString& name) {
        startCalibration("Default pH-Cal", name);
        QVERIFY2(!waitForText("Calibration", 20000, name + "-page", kHeader).isEmpty(), "the pH page did not open");
    }

private slots:
    void initTestCase() {
        QString why;
        stackHolder = ServiceStack::startWhenFree(
            why, true,
            SimulatedHardware{QString(), false, {"A1=ph:" + QString::number(millivoltsAt(4.01)) + ":25", "A2=cond:1413:25"}});
        QVERIFY2(stackHolder, qPrintable(why));
        panelui = std::make_unique<PaneluiUnderTest>(QStringLiteral(KORVANE_PANELUI));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
    }

    void cleanupTestCase() {
        panelui.reset();
        stackHolder.reset();
    }

    void phCalibrationFromTheTouchScreen() {
        const std::set<std::string> before = phResults();
        openPhCalibration("run");
        tap(kFooterRight, "start");
        QVERIFY2(!waitForText("Rinse", 30000, "initialized").isEmpty(), qPrintable(panelui->output().right(3000)));
        tap(kFooterRight, "next-4");

        // The 4.01 cup turns green once its step completed.
        QElapsedTimer clock;
        clock.start();
        bool green = false;
        while (!green && clock.elapsed() < 180000) {
            green = korvane::frontend::test::pixelsOf(shot("cup"), QRect(0, 40, 620, 340), kCupGreen, 30) > 200;
            if (!green) QTest::qWait(1000);
        }
        QVERIFY2(green, "the 4.01 cup never turned green");
        QCOMPARE(control("sensor A1 course=constant,value=" + QString::number(millivoltsAt(7.0)) + ",temperature=25"),
                 QString("ok\n"));
        // Next again once the step is done (the page offers it in STATE_STEP_COMPLETED).
        QVERIFY(!waitForText("Rinse", 60000, "step-completed").isEmpty());
        tap(kFooterRight, "next-7");

        // The result bar opens the report by itself.
        const bool reported = !waitForText("Slope", 180000, "report").isEmpty();
        QStringList warnings;
        for (const QString& line : panelui->output().split('\n'))
            if (line.contains("qrc:/tessaro/qml/Calibration")) warnings << line;
        QVERIFY2(reported, qPrintable(warnings.join('\n')));

        std::set<std::string> after = phResults();
        std::vector<std::string> added;
        for (const auto& id : after)
            if (!before.count(id)) added.push_back(id);
        QCOMPARE(int(added.size()), 1);
        const calibration::CalibrationResult result = phResult(added.front());
        phcal::PhCalibrationResultInfo info;
        QVERIFY(result.calib_data().UnpackTo(&info));
        QVERIFY2(std::abs(info.payload().dslope() - -57.5) <= 0.3, qPrintable(QString::number(info.payload().dslope())));
        QVERIFY2(std::abs(info.payload().doffset() - 3.0) <= 1.0, qPrintable(QString::number(info.payload().doffset())));
        QCOMPARE(info.payload().measurements_size(), 2);

        // The sensor's device setting links the new result.
        SensorSettingsSerivceClient settings(stack().ledgerdTarget().toStdString());
        common::UniqueID device;
        device.set_uuid(result.device_id());
        common::UniqueIDResponse linked;
        QTRY_VERIFY_WITH_TIMEOUT(settings.GetLatestCalibrationUuidFromKnownDeviceId(device, &linked) &&
                                     QUuid::fromString(QString::fromStdString(linked.uuid())) ==
                                         QUuid::fromString(QString::fromStdString(added.front())),
                                 20000);

        // Back closes the report; OK of the result bar returns to the home screen.
        tap(kReportBack, "report-back");
        const QRect pageHeader = waitForText("Calibration", 10000, "result-bar", kHeader);
        QVERIFY(!pageHeader.isEmpty());
        // The bar's OK is its fourth button, centred on the band 510 px below the page's top.
        const QPoint offset(0, 0);
        tap(QPoint(758, 510) + offset, "ok");
        // The page is gone (its header names the sensor model), the method drawer is closed and the
        // home screen shows the sensor's tile with its temperature.
        QVERIFY2(waitForText("PH-SIM", 3000, "home", kHeader).isEmpty(), "the page is still shown");
        QVERIFY2(waitForText("Calibration methods", 3000, "home", kHeader).isEmpty(), "the method drawer is still shown");
        QVERIFY2(!waitForText("°C", 10000, "home", kHomeSensorTemperature).isEmpty(), "the home screen is not shown");
    }

    // With no BOD probe connected, its calibration's sensor selection says why it lists nothing,
    // and Back returns to the calibration methods (whose Back leads home).
    void selectionWithoutSensorSaysWhy() {
        startCalibration("Default Ralvix-Cal", "no-bod");
        QVERIFY2(!waitForText("Sensor selection", 20000, "no-bod-selection", kHeader).isEmpty(), "the selection did not open");
        QVERIFY2(!waitForText("No sensor for this calibration is connected", 5000, "no-bod-why").isEmpty(),
                 "the empty selection gives no reason");
        tap(kFooterRight, "no-bod-back");
        QVERIFY2(waitForText("Sensor selection", 3000, "no-bod-left", kHeader).isEmpty(), "Back left the selection shown");
        QVERIFY2(!waitForText("Calibration methods", 5000, "no-bod-methods-again", kHeader).isEmpty(),
                 "Back did not return to the calibration methods");
        tap(kFooterRight, "no-bod-methods-back");
        QVERIFY2(!waitForText("°C", 10000, "no-bod-home", kHomeSensorTemperature).isEmpty(), "the home screen is not shown");
    }

    void cancelledRunStoresNothing() {
        const std::set<std::string> before = phResults();
        openPhCalibration("cancel");
        tap(kFooterRight, "cancel-start");
        QVERIFY(!waitForText("Rinse", 30000, "cancel-initialized").isEmpty());
        tap(kFooterLeft, "cancel-cancel");
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        phcal::PhCalibrationStatusResponse status;
        // Idle or cancelled; no result written.
        QTRY_VERIFY_WITH_TIMEOUT(ph.GetCurrentPhCalibrationStatus(&status) &&
                                     (status.current_state() == calibration::kIdle ||
                                      status.current_state() == calibration::kCancelled),
                                 20000);
        QCOMPARE(phResults(), before);
    }

    // Last: it switches user management and the audit trail on.
    void cancelWithTheBackendStopped() {
        namespace test = korvane::frontend::test;
        const std::string target = stack().ledgerdTarget().toStdString();
        QVERIFY(test::switchTrailOnWithAdministrator(target, "admin1", "secret-1"));
        panelui->stop();
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QVERIFY2(test::logInByTaps("admin1", "secret-1"), qPrintable(panelui->output().right(3000)));
        // The conductivity page writes the "aborted" entry inside its Cancel.
        startCalibration("Default conductivity-Cal", "stopped");
        QVERIFY2(!waitForText("Calibration", 20000, "stopped-page", kHeader).isEmpty(), "the page did not open");
        tap(kFooterRight, "stopped-start");
        QVERIFY(!waitForText("Rinse", 30000, "stopped-initialized").isEmpty());

        stack().suspendLedgerd();
        const auto resumed = qScopeGuard([&] { stack().resumeLedgerd(); });
        QElapsedTimer clock;
        clock.start();
        test::tap(kFooterLeft);
        // The page draws meanwhile: it says the cancel waits, then (in red, which tesseract does
        // not read) that it is owed, with Cancel again beside Back.
        QVERIFY2(!waitForText("Cancelling the calibration", 4000, "stopped-cancelling").isEmpty(),
                 qPrintable(panelui->output().right(3000)));
        const auto owedShown = [&] {
            const QImage screen = shot("stopped-cancel-owed");
            if (test::pixelsOf(screen, kStatusLine, kErrorRed, 30) < 500) return false;
            for (const TextLine& line : readLines(screen))
                if (line.text.contains("Cancel") && kFooterRightButton.contains(line.box.center())) return true;
            return false;
        };
        QVERIFY2(test::eventually(owedShown, 15000), qPrintable(panelui->output().right(3000)));
        qInfo() << "the owed cancel was told" << clock.elapsed() << "ms after the tap";
        // Taps are answered: Back (left of Cancel) leaves the page while the backend is still stopped.
        tap(kFooterLeft, "stopped-back");
        QVERIFY2(!waitForText("Calibration methods", 10000, "stopped-methods", kHeader).isEmpty(),
                 "Back did not leave the page");
        QVERIFY(stack().ledgerd().stopped());

        stack().resumeLedgerd();
        CondCalibrationServiceClient cond(target);
        proto::korvane::ds::condcal::CondCalibrationStatusResponse status;
        QTRY_VERIFY_WITH_TIMEOUT(cond.GetCurrentCondCalibrationStatus(&status) &&
                                     status.current_state() == calibration::kCancelled,
                                 30000);
        shot("stopped-after-resume");
    }
};

QTEST_MAIN(CalibrationPagesE2eTest)
#include "CalibrationPagesE2eTest.moc"
