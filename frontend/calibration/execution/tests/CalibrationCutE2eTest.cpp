// The real korvane-panelui under a private X server beside korvane-ledgerd and korvane-probelinkd
// on korvane-sim's oxygen and turbidity sensors: an oxygen calibration started from the touch
// screen is in its step and a turbidity run of an outside client stands between its points when
// korvane-panelui is killed. Started again, it ends both runs within seconds, the oxygen sensor
// gets back the runtime settings it had before, the turbidity sensor's calibration is closed, and
// the screen says which calibrations were cut until OK. Taps through xdotool, the screen read
// from the X server.
#include "PaneluiUnderTest.h"
#include "ScreenProbe.h"
#include "ServiceStack.h"
#include "clients/O2CalibrationServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/TurbCalibrationServiceClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QtTest>

#include <signal.h>

#include <cmath>

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::lineWith;
using korvane::frontend::test::PaneluiUnderTest;
namespace calibration = proto::korvane::ds::calibration;

const QRect kScreen(0, 0, 1024, 600);
const QPoint kFooterRight(924, 510);
// The calibration page's status line, and the footer's second button from the right (Cancel beside Repeat).
const QRect kStatusArea(56, 360, 800, 110);
const QPoint kFooterSecond(748, 510);
// The home screen's calibration tile and the start button of the calibration methods' oxygen row
// (its third; the reader takes its "o2" for "02").
const QPoint kCalibrationTile(470, 258), kOxygenRowStart(342, 269);
// The OK of a message centred on the window.
const QPoint kNoticeOk(512, 542);
const QString kOxygen = "7001-SIMB1";
const QString kTurbidity = "9001-SIMB2";

}  // namespace

class CalibrationCutE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    std::unique_ptr<PaneluiUnderTest> panelui;
    QNetworkAccessManager http;
    int picture = 0;

    ServiceStack& stack() { return *stackHolder; }
    QImage shot(const QString& name) {
        return grabScreen(QString("calibration-cut-e2e-%1-%2").arg(++picture, 2, 10, QChar('0')).arg(name));
    }
    // The centre of the first line holding the words, waited for up to the time; (-1, -1) when it never shows.
    QPoint waitForText(const QString& words, int timeoutMs, const QString& name) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QPoint at = lineWith(words, shot(name), kScreen);
            if (at.x() >= 0) return at;
            QTest::qWait(700);
        } while (clock.elapsed() < timeoutMs);
        return {-1, -1};
    }
    // The calibration page's status line (red for a failure, which the whole screen's read misses) says the words.
    bool statusSays(const QString& words, int timeoutMs, const QString& name) {
        QElapsedTimer clock;
        clock.start();
        do {
            if (korvane::frontend::test::wordsIn(shot(name), kStatusArea, "6").simplified().contains(words)) return true;
            QTest::qWait(700);
        } while (clock.elapsed() < timeoutMs);
        return false;
    }
    void tap(const QPoint& at, const QString& name) {
        korvane::frontend::test::tapAndSettle(at);
        shot(name);
    }

    QJsonObject answerOf(QNetworkReply* reply) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        const QJsonObject body = ok ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
        reply->deleteLater();
        return body;
    }
    QNetworkRequest sensorRequest(const QString& sensor, const QString& path) {
        QNetworkRequest request(QUrl(stack().sensorManagerUrl() + "/api/v1/sensors/" + sensor + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return request;
    }
    QJsonObject runtimeSettings() { return answerOf(http.get(sensorRequest(kOxygen, "/lyr/runtimeSettings"))); }
    bool settingsAre(double slopeAdjust, double t90) {
        const QJsonObject settings = runtimeSettings().value("payload").toObject();
        return !settings.isEmpty() && std::abs(settings.value("slopeAdjust").toDouble() - slopeAdjust) < 1e-4 &&
               std::abs(settings.value("t90").toDouble() - t90) < 1e-6;
    }
    QString turbidityCalibrationState() {
        return answerOf(http.get(sensorRequest(kTurbidity, "/turbidity/calibration/status")))
            .value("payload").toObject().value("state").toString();
    }
    int o2State() {
        korvane::clients::O2CalibrationServiceClient client(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::o2cal::O2CalibrationStatusResponse status;
        return client.GetCurrentO2CalibrationStatus(&status) ? status.current_state() : -1;
    }
    int turbState() {
        TurbCalibrationServiceClient client(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::turbcal::TurbCalibrationStatusResponse status;
        return client.GetCurrentTurbCalibrationStatus(&status) ? status.current_state() : -1;
    }
    static bool eventually(const std::function<bool()>& condition, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (condition()) return true;
            QTest::qWait(200);
        }
        return condition();
    }

private slots:
    void initTestCase() {
        QString why;
        stackHolder = ServiceStack::startWhenFree(why, true,
                                                  SimulatedHardware{QString(), false, {"B1=oxygen:200:25", "B2=turbidity:0.5:25"}});
        QVERIFY2(stackHolder, qPrintable(why));
        panelui = std::make_unique<PaneluiUnderTest>(QStringLiteral(KORVANE_PANELUI));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
    }

    void cleanupTestCase() {
        panelui.reset();
        stackHolder.reset();
    }

    void calibrationsOfAKilledInterfaceEndAtItsNextStart() {
        // The oxygen sensor's own settings before any run.
        QJsonObject document = runtimeSettings();
        QJsonObject settings = document.value("payload").toObject();
        QVERIFY2(!settings.isEmpty(), qPrintable(QJsonDocument(document).toJson()));
        settings["slopeAdjust"] = 0.97125;
        settings["t90"] = 45.0;
        document["payload"] = settings;
        answerOf(http.post(sensorRequest(kOxygen, "/lyr/runtimeSettings"), QJsonDocument(document).toJson()));
        QVERIFY(settingsAre(0.97125, 45.0));

        // An outside client's turbidity run after its first point.
        SensorSettingsSerivceClient sensorSettings(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::sensorsetting::PrepareSensorCalibrationRequest prepare;
        prepare.set_unique_id(kTurbidity.toStdString());
        proto::korvane::ds::sensorsetting::SensorSettingsWriteReply prepared;
        QVERIFY(sensorSettings.PrepareSensorCalibration(prepare, &prepared) && prepared.status().successfull());
        TurbCalibrationServiceClient turbidity(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::turbcal::TurbCalibrationInitRequest init;
        init.set_sensorid(kTurbidity.toStdString());
        init.set_calibrationpoints(2);
        proto::korvane::ds::turbcal::TurbCalibrationInitResponse initialized;
        QVERIFY(turbidity.InitializeTurbCalibration(init, &initialized) && initialized.status().successfull());
        proto::korvane::ds::status::RequestStatus started;
        QVERIFY(turbidity.StartTurbCalibration(&started) && started.successfull());
        QVERIFY2(eventually([&] { return turbState() == calibration::kCalibrating_StepCompleted; }, 60000),
                 qPrintable(QString::number(turbState())));
        QCOMPARE(turbidityCalibrationState(), QString("CALPOINT_DONE"));

        // The oxygen calibration from the touch screen, into its step.
        tap(kCalibrationTile, "calibration-tile");
        QVERIFY2(waitForText("Calibration methods", 20000, "methods").x() >= 0, "the calibration methods did not open");
        tap(kOxygenRowStart, "oxygen-start");
        QVERIFY2(waitForText("Moisten", 30000, "oxygen-page").x() >= 0, qPrintable(panelui->output().right(3000)));
        tap(kFooterRight, "oxygen-next");
        // The step's t90 (its slope follows the readings).
        QVERIFY2(eventually([&] { return runtimeSettings().value("payload").toObject().value("t90").toDouble() == 180.0; },
                            30000),
                 qPrintable(QJsonDocument(runtimeSettings()).toJson()));

        // Killed in the step; its next start ends both runs and says so.
        ::kill(static_cast<pid_t>(panelui->qprocess().processId()), SIGKILL);
        QVERIFY(panelui->qprocess().waitForFinished(10000));
        const int left = o2State();
        QVERIFY2(left == calibration::kCalibrating_StepInProgress || left == calibration::kCalibrating_StepCompleted,
                 qPrintable(QString::number(left)));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QElapsedTimer bound;
        bound.start();
        QVERIFY2(eventually([&] { return o2State() == calibration::kCancelled && turbState() == calibration::kCancelled; },
                            20000),
                 qPrintable(QString("%1 %2").arg(o2State()).arg(turbState())));
        QVERIFY2(eventually([&] { return settingsAre(0.97125, 45.0); }, 20000 - bound.elapsed()),
                 qPrintable(QJsonDocument(runtimeSettings()).toJson()));
        QVERIFY2(eventually([&] { return turbidityCalibrationState() == "IDLE"; }, 20000 - bound.elapsed()),
                 qPrintable(turbidityCalibrationState()));
        QVERIFY2(waitForText("interface stopped", 20000, "cut-said").x() >= 0, "the cut is not said");
        const auto saysBoth = [&](const QString& name) {
            const QImage screen = shot(name);
            return lineWith("was cut (Oxygen)", screen, kScreen).x() >= 0 &&
                   lineWith("was cut (Turbidity)", screen, kScreen).x() >= 0 &&
                   lineWith("It has been ended", screen, kScreen).x() >= 0;
        };
        QVERIFY(saysBoth("cut-kinds"));

        // Killed again before the notice was read: the start after says it again.
        ::kill(static_cast<pid_t>(panelui->qprocess().processId()), SIGKILL);
        QVERIFY(panelui->qprocess().waitForFinished(10000));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QVERIFY2(waitForText("interface stopped", 30000, "cut-said-again").x() >= 0, "the unread cut is not said again");
        QVERIFY(saysBoth("cut-kinds-again"));
        tap(kNoticeOk, "cut-read");
        QVERIFY2(lineWith("interface stopped", shot("cut-gone"), kScreen).x() < 0, "the notice stays after OK");
    }

    // Cancel in the oxygen step while korvane-ledgerd is held (SIGSTOP): the page stays and says
    // that the cancel has not reached the backend. Once the backend goes on, the cancel sent again
    // ends the run there, the sensor has its own settings back and the page shows it cancelled;
    // Cancel leaves.
    void cancelWhileTheBackendIsHeldEndsTheRunOnceItAnswers() {
        QJsonObject document = runtimeSettings();
        QJsonObject settings = document.value("payload").toObject();
        QVERIFY2(!settings.isEmpty(), qPrintable(QJsonDocument(document).toJson()));
        settings["slopeAdjust"] = 1.05;
        settings["t90"] = 45.0;
        document["payload"] = settings;
        answerOf(http.post(sensorRequest(kOxygen, "/lyr/runtimeSettings"), QJsonDocument(document).toJson()));
        QVERIFY(settingsAre(1.05, 45.0));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
        tap(kCalibrationTile, "held-calibration-tile");
        QVERIFY2(waitForText("Calibration methods", 20000, "held-methods").x() >= 0, "the calibration methods did not open");
        tap(kOxygenRowStart, "held-oxygen-start");
        QVERIFY2(waitForText("Moisten", 30000, "held-oxygen-page").x() >= 0, qPrintable(panelui->output().right(3000)));
        tap(kFooterRight, "held-oxygen-next");
        QVERIFY2(eventually([&] { return runtimeSettings().value("payload").toObject().value("t90").toDouble() == 180.0; },
                            30000),
                 qPrintable(QJsonDocument(runtimeSettings()).toJson()));

        stack().suspendLedgerd();
        auto resumed = qScopeGuard([&] { stack().resumeLedgerd(); });
        tap(kFooterSecond, "held-cancel");
        QVERIFY2(statusSays("Not cancelled yet", 30000, "held-not-cancelled"), "the failed cancel is not said");
        QTest::qWait(3000);
        QVERIFY2(statusSays("Not cancelled yet", 0, "held-still-open"), "the page left a run it did not end");

        stack().resumeLedgerd();
        QVERIFY2(eventually([&] { return o2State() == calibration::kCancelled; }, 30000), qPrintable(QString::number(o2State())));
        QVERIFY2(eventually([&] { return settingsAre(1.05, 45.0); }, 30000),
                 qPrintable(QJsonDocument(runtimeSettings()).toJson()));
        QVERIFY2(waitForText("Calibration is Cancelled", 20000, "held-cancelled").x() >= 0, "the ended run is not said");
        tap(kFooterSecond, "held-leave");
        QVERIFY2(waitForText("Calibration methods", 20000, "held-left").x() >= 0, "Cancel did not leave the page");
    }
};

QTEST_MAIN(CalibrationCutE2eTest)
#include "CalibrationCutE2eTest.moc"
