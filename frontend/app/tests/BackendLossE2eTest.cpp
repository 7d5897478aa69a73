// The real korvane-panelui under a private X server beside korvane-ledgerd, korvane-probelinkd
// and korvane-sim with one pH sensor, while korvane-ledgerd fails under a page: killed and
// started again, or held for ten seconds. Each page says what happened, works again by itself,
// and the backend holds nothing half stored. Taps through xdotool, the screen read by OCR.
#include "SimulatorControl.h"
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/tests/StoredResults.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtTest>

#include <functional>
#include <set>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::lineWith;
using korvane::frontend::test::pixelsOf;
namespace ds = proto::korvane::ds;

enum class Fault { Killed, Stopped };
enum class Page { Measurement, Calibration, CalibrationTap, History };

const QRect kScreen(0, 0, 1024, 600);
const QRect kHeader(0, 0, 1024, 56);
// The home screen's start tile and the pH card's colour and AutoRead button on the measuring screen.
const QPoint kStartTile(192, 419);
const QColor kPhCard("#F7EFC9");
const QRect kCards[] = {{8, 8, 501, 265}, {8, 279, 501, 265}, {515, 8, 501, 265}, {515, 279, 501, 265}};
const QPoint kAutoReadInCard(142, 36);
// The calibration drawer, the calibration footer's rightmost button and a finished cup's green.
const QPoint kMethodTile(660, 114), kCalibrationTab(150, 40), kFooterRight(924, 510);
const QColor kCupGreen(0x6C, 0xC0, 0x4A);
const QRect kCalibrationStatus(0, 370, 1024, 100);
// The measuring screen's notice above the status bar and the pending bar of a comment save.
const QRect kMeasurementNotice(0, 465, 1024, 85), kPendingBar(0, 490, 1024, 60);
// The mode and unit lines right of the value of a lone sensor's card.
const QRect kLoneCardMode(240, 200, 400, 140);
// The history tile, a row's check box column, the comment field below its caption, the
// selection's Comment and the comment page's Apply.
const QPoint kHistoryTile(848, 114), kCommentButton(581, 511), kFooterApply(753, 515);
const int kRowCheckX = 985, kFieldBelowCaption = 45;
const QString kSample = "Loss-A1";
const int kHoldMs = 10000;
// How long a held page may take to say so: the backend stays held until it does.
const int kSaysWhileHeldMs = 30000;

double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

}  // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Page)

class BackendLossE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    std::unique_ptr<korvane::frontend::test::PaneluiUnderTest> panelui;
    korvane::frontend::test::ScreenSteps screen{"e2e-backend-loss"};
    std::string resultId;

    ServiceStack& stack() { return *stackHolder; }
    QString log() { return korvane::frontend::test::keepPaneluiOutput("backend-loss-panelui.log", panelui->output()); }

    // The first OCR line holding the words, read until it shows or the time is up.
    QPoint waitForText(const QString& words, int timeoutMs, const QString& name, const QRect& area = kScreen) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QPoint at = lineWith(words, screen.shot(name), area, 1, Qt::CaseInsensitive);
            if (at.y() >= 0) return at;
            QTest::qWait(500);
        } while (clock.elapsed() < timeoutMs);
        return {-1, -1};
    }
    bool showsText(const QString& words, int timeoutMs, const QString& name) {
        return waitForText(words, timeoutMs, name).y() >= 0;
    }
    // A notice read alone: its coloured text is lost among the page's.
    bool areaSays(const QRect& area, const QString& words, int timeoutMs, const QString& name) {
        return eventually(
            [&] {
                return korvane::frontend::test::wordsIn(screen.shot(name), area, "6")
                    .contains(words, Qt::CaseInsensitive);
            },
            timeoutMs);
    }
    bool statusSays(const QString& words, int timeoutMs, const QString& name) {
        return areaSays(kCalibrationStatus, words, timeoutMs, name);
    }
    QString control(const QString& line) { return simulatorControl(stack().root(), line); }
    void setSensor(const QString& course) { QCOMPARE(control("sensor A1 " + course), QString("ok\n")); }
    // The fault; `during` runs while the backend is gone or held. A held one stays so for at least
    // kHoldMs and until `during` is done.
    void inject(Fault fault, const std::function<void()>& during = {}) {
        QString why;
        if (fault == Fault::Killed && !during) {
            QVERIFY2(stack().killAndRestartLedgerd(why), qPrintable(why));
            return;
        }
        if (fault == Fault::Killed) {
            stack().ledgerd().signal(SIGKILL);
            QVERIFY(stack().ledgerd().waitForEnd(10000));
            during();
            QVERIFY2(stack().restartLedgerd(why), qPrintable(why));
            return;
        }
        QElapsedTimer held;
        held.start();
        stack().suspendLedgerd();
        QVERIFY2(eventually([&] { return stack().ledgerd().stopped(); }, 10000), "korvane-ledgerd is not held");
        if (during) during();
        // The hold lasts its time whatever the screen shows: that is the fault.
        while (held.elapsed() < kHoldMs) QTest::qWait(200);
        stack().resumeLedgerd();
    }
    QRect phCard() {
        const QImage shot = grabScreen();
        for (const QRect& card : kCards)
            if (pixelsOf(shot, card, kPhCard, 8) > 20000) return card;
        return {};
    }
    bool autoReadRunningInBackend() {
        MeasurementServiceClient measurement(stack().ledgerdTarget().toStdString());
        ds::autoread::AutoReadStateResp state;
        if (!measurement.AutoReadCheckState(&state)) return false;
        for (const auto& entry : state.auto_read())
            if (entry.status() == ds::autoread::AUTOREAD_RUNNING) return true;
        return false;
    }
    std::string storedComment() {
        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        ds::common::UniqueID id;
        id.set_uuid(resultId);
        ds::measurement::MeasurementResultsResponse reply;
        if (!results.GetASpecificMeasurementResult(id, &reply) || !reply.status().successfull()) return "?";
        return reply.measurementresults().comment();
    }
    std::set<std::string> phCalibrations() {
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        ds::common::UniqueIDListResponse ids;
        ph.GetAllPhCalibrationResults(&ids);
        return {ids.uuids().begin(), ids.uuids().end()};
    }

    void storeResult() {
        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        ds::measurement::AddMeasurementResults add;
        auto* record = add.mutable_measurementresults();
        record->set_sample_id(kSample.toStdString());
        record->set_username("anna");
        record->set_methodname("general measurement");
        auto* value = record->add_result();
        value->set_measuredvalue("7.01");
        value->set_measuredunit("pH");
        value->set_measuredmode("pH");
        value->set_sensorname("pH probe");
        value->set_sensorslot("A");
        ds::measurement::MeasurementResultsResponse reply;
        QVERIFY(results.AddNewMeasurementResult(add, &reply));
        QVERIFY2(reply.status().successfull(), reply.ShortDebugString().c_str());
        resultId = reply.measurementresults().header().itemuuid();
    }

    // AutoRead on a reading that never settles, cut by the fault: the card stays on its tile,
    // marked not live, the cut is named, the card comes back live, nothing is stored and a new
    // read starts. After a kill the notice of the cut is tapped away once the backend is back.
    void measurement(Fault fault, const QString& during, const QString& after) {
        setSensor("course=noise,value=3,amplitude=40,temperature=25");
        screen.tap(kStartTile, "measuring");
        QVERIFY2(eventually([&] { return !phCard().isNull(); }, 60000), qPrintable(log()));
        const QRect card = phCard();
        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        const std::size_t storedBefore = korvane::frontend::test::storedMeasurementResults(results).size();
        screen.tap(card.topLeft() + kAutoReadInCard, "autoread-started");
        QVERIFY2(eventually([&] { return autoReadRunningInBackend(); }, 20000), qPrintable(log()));
        inject(fault, [&] {
            QVERIFY2(areaSays(kMeasurementNotice, during, kSaysWhileHeldMs, "measurement-held"), qPrintable(log()));
            QVERIFY(areaSays(kLoneCardMode, "Not live", kSaysWhileHeldMs, "measurement-held-card"));
            QVERIFY2(phCard() == card, "the pH card left its tile while the backend was gone");
        });
        QVERIFY2(areaSays(kMeasurementNotice, after, 30000, "measurement-cut"), qPrintable(log()));
        QVERIFY2(eventually([&] { return phCard() == card; }, 30000), "the pH card did not come back");
        QVERIFY(waitForText("waiting for new readings", 2000, "measurement-back").y() < 0);
        QVERIFY(eventually(
            [&] {
                return !korvane::frontend::test::wordsIn(screen.shot("measurement-live"), kLoneCardMode, "6")
                            .contains("Not live", Qt::CaseInsensitive);
            },
            5000));
        QCOMPARE(korvane::frontend::test::storedMeasurementResults(results).size(), storedBefore);
        if (fault == Fault::Killed) {
            const QPoint notice = waitForText(after, 5000, "measurement-notice", kMeasurementNotice);
            QVERIFY(notice.y() >= 0);
            screen.tap(notice, "measurement-notice-tapped");
            QVERIFY2(eventually([&] { return waitForText(after, 500, "measurement-notice-seen").y() < 0; }, 5000),
                     "the seen notice of the cut stays");
        }
        // A new read is taken and stopped again.
        QVERIFY(eventually([&] { return !autoReadRunningInBackend(); }, 20000));
        screen.tap(card.topLeft() + kAutoReadInCard, "autoread-again");
        QVERIFY2(eventually([&] { return autoReadRunningInBackend(); }, 20000), qPrintable(log()));
        QVERIFY(waitForText(after, 1000, "measurement-notice-gone").y() < 0);
        screen.tap(card.topLeft() + kAutoReadInCard, "autoread-stopped");
        QVERIFY(eventually([&] { return !autoReadRunningInBackend(); }, 20000));
    }

    // A pH calibration at its second buffer: the page says what became of it and starts again
    // or goes on; no calibration result is stored by the fault. With tapWhileHeld the second
    // step is tapped while the backend is held: the page says the call waits, then that it
    // failed, and Retry leads on.
    void calibration(Fault fault, const QString& during, const QString& after, bool tapWhileHeld = false) {
        setSensor("course=constant,value=" + QString::number(millivoltsAt(4.01)) + ",temperature=25");
        const std::set<std::string> before = phCalibrations();
        const QPoint tile = waitForText("CAL", 5000, "calibration-home", QRect(0, 0, 1024, 400));
        if (tile.y() >= 0) {
            screen.tap(tile, "calibration-tile");
        } else {
            screen.tap(kMethodTile, "calibration-drawer");
            screen.tap(kCalibrationTab, "calibration-tab");
        }
        QRect row;
        QVERIFY2(eventually(
                     [&] {
                         for (const auto& line : korvane::frontend::test::textLines(screen.shot("calibration-methods")))
                             if (line.first.contains("Default pH-Cal")) row = line.second;
                         return !row.isNull();
                     },
                     20000),
                 "no Default pH-Cal row");
        // The row's start button lies left of its label.
        screen.tap(QPoint(row.left() - 44, row.center().y()), "calibration-page");
        QVERIFY2(showsText("Calibration", 20000, "calibration-open"), "the pH page did not open");
        screen.tap(kFooterRight, "calibration-start");
        QVERIFY2(showsText("Rinse", 30000, "calibration-initialized"), qPrintable(log()));
        screen.tap(kFooterRight, "calibration-first-buffer");
        QVERIFY2(eventually([&] { return pixelsOf(grabScreen(), QRect(0, 40, 620, 340), kCupGreen, 30) > 200; }, 180000),
                 "the first cup never turned green");
        // The second buffer never settles: the step runs until the fault.
        setSensor("course=noise,value=" + QString::number(millivoltsAt(7.0)) + ",amplitude=40,temperature=25");
        QVERIFY(showsText("Rinse", 60000, "calibration-step-completed"));
        if (tapWhileHeld) {
            calibrationTappedWhileHeld(during, after, before);
            return;
        }
        screen.tap(kFooterRight, "calibration-second-buffer");
        QVERIFY(showsText("running", 20000, "calibration-running"));
        inject(fault, [&] { QVERIFY2(statusSays(during, kSaysWhileHeldMs, "calibration-held"), qPrintable(log())); });
        QVERIFY2(statusSays(after, 60000, "calibration-after"), qPrintable(log()));
        QCOMPARE(phCalibrations(), before);
        // The page is usable: a calibration starts from the start page or the step goes on.
        if (fault == Fault::Killed) {
            screen.tap(kFooterRight, "calibration-start-again");
            QVERIFY2(showsText("Rinse", 30000, "calibration-initialized-again"), qPrintable(log()));
        } else {
            QVERIFY2(showsText("running", 20000, "calibration-goes-on"), qPrintable(log()));
        }
    }

    void calibrationTappedWhileHeld(const QString& during, const QString& after, const std::set<std::string>& before) {
        inject(Fault::Stopped, [&] {
            screen.tap(kFooterRight, "calibration-tap-held", 200);
            // The step call waits within its deadline and the screen says so; a channel that had
            // already given up on the held backend fails the call at once instead.
            if (!statusSays(during, 4500, "calibration-tap-pending"))
                qWarning("the step call ended before the screen showed it waiting");
        });
        // The call ended at its deadline: named once the backend answers again, with Retry.
        QVERIFY2(statusSays(after, kSaysWhileHeldMs, "calibration-tap-failed"), qPrintable(log()));
        screen.tap(kFooterRight, "calibration-retry", 3000);
        QString shown;
        QVERIFY2(eventually(
                     [&] {
                         const QString words = korvane::frontend::test::wordsIn(screen.shot("calibration-retried"),
                                                                                kCalibrationStatus, "6");
                         if (words.contains("running", Qt::CaseInsensitive)) shown = "running";
                         if (words.contains("Rinse", Qt::CaseInsensitive)) shown = "Rinse";
                         return !shown.isEmpty();
                     },
                     30000),
                 qPrintable(log()));
        // The backend dropped the late step: Next again.
        if (shown == "Rinse") screen.tap(kFooterRight, "calibration-next-again", 3000);
        QVERIFY2(statusSays("running", 20000, "calibration-goes-on"), qPrintable(log()));
        QCOMPARE(phCalibrations(), before);
    }

    // A comment of a stored result saved while the backend fails: pending while it is held and
    // confirmed once stored, or refused while it is gone and not stored.
    void history(Fault fault, const QString& during, const QString& after) {
        const std::string previous = storedComment();
        const QString comment = fault == Fault::Killed ? "Lost on the way" : "Held and kept";
        screen.tap(kHistoryTile, "history");
        const QPoint row = waitForText(kSample, 20000, "history-list");
        QVERIFY2(row.y() >= 0, qPrintable(log()));
        screen.tap(QPoint(kRowCheckX, row.y()), "history-checked");
        screen.tap(kCommentButton, "history-comment");
        const QPoint caption = waitForText("Comment", 10000, "history-comment-page", QRect(0, 150, 700, 300));
        QVERIFY2(caption.y() >= 0, qPrintable(log()));
        QVERIFY(korvane::frontend::test::typeInto({300, caption.y() + kFieldBelowCaption}, comment));
        if (fault == Fault::Killed) {
            // Saved while the backend is gone, then it is started again.
            stack().ledgerd().signal(SIGKILL);
            QVERIFY(stack().ledgerd().waitForEnd(10000));
            screen.tap(kFooterApply, "history-apply");
            QVERIFY2(showsText(after, 20000, "history-refused"), qPrintable(log()));
            QString why;
            QVERIFY2(stack().restartLedgerd(why), qPrintable(why));
            QCOMPARE(QString::fromStdString(storedComment()), QString::fromStdString(previous));
        } else {
            QElapsedTimer held;
            held.start();
            stack().suspendLedgerd();
            // Only tapped: the pending bar is read while it shows.
            korvane::frontend::test::tap(kFooterApply);
            screen.shot("history-apply");
            QVERIFY2(areaSays(kPendingBar, during, 8000, "history-pending"), qPrintable(log()));
            // The hold lasts its time whatever the screen shows: that is the fault.
            while (held.elapsed() < kHoldMs) QTest::qWait(200);
            stack().resumeLedgerd();
            QVERIFY2(showsText(after, 40000, "history-saved"), qPrintable(log()));
            QCOMPARE(QString::fromStdString(storedComment()), comment);
        }
        // The list is there again and answers.
        QVERIFY(eventually([&] { return storedComment() != "?"; }, 20000));
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(900000);
        QString why;
        stackHolder = ServiceStack::startWhenFree(
            why, true, SimulatedHardware{QString(), false, {"A1=ph:" + QString::number(millivoltsAt(7.0)) + ":25"}});
        QVERIFY2(stackHolder, qPrintable(why));
        storeResult();
    }

    // Each case on a fresh interface, from its home screen.
    void init() {
        panelui = std::make_unique<korvane::frontend::test::PaneluiUnderTest>(QStringLiteral(KORVANE_PANELUI));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        // A calibration the case before left running is told cut at this start: its notice is closed.
        if (!korvane::frontend::test::awaitHomeScreen(20000)) korvane::frontend::test::tap(QPoint(512, 541));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
    }
    void cleanup() {
        stack().resumeLedgerd();
        if (panelui) panelui->stop();
        panelui.reset();
        // A calibration the case left running would be ended, and said cut, at the next start.
        korvane::clients::PhCalibrationServiceClient ph(stack().ledgerdTarget().toStdString());
        ds::status::RequestStatus cancelled;
        ph.CancelPhCalibration(&cancelled);
    }
    void cleanupTestCase() { stackHolder.reset(); }

    void pageSurvivesABackendFault_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("during");  // shown while the backend is held
        QTest::addColumn<QString>("after");   // shown once it answers again
        const QString lost = "values are not current";
        QTest::newRow("measurement, killed") << Page::Measurement << Fault::Killed << lost << "values were not current";
        QTest::newRow("measurement, held") << Page::Measurement << Fault::Stopped << lost << "values were not current";
        QTest::newRow("calibration, killed")
            << Page::Calibration << Fault::Killed << QString() << "calibration was cut";
        QTest::newRow("calibration, held") << Page::Calibration << Fault::Stopped << lost << "Calibration is running";
        QTest::newRow("calibration step tapped, held")
            << Page::CalibrationTap << Fault::Stopped << "Starting the next step" << "Failed to start calibration";
        QTest::newRow("history, killed") << Page::History << Fault::Killed << QString() << "comment failed";
        QTest::newRow("history, held") << Page::History << Fault::Stopped << "Saving the comment" << "comment was saved";
    }
    void pageSurvivesABackendFault() {
        QFETCH(Page, page);
        QFETCH(Fault, fault);
        QFETCH(QString, during);
        QFETCH(QString, after);
        switch (page) {
        case Page::Measurement: measurement(fault, during, after); break;
        case Page::Calibration: calibration(fault, during, after); break;
        case Page::CalibrationTap: calibration(fault, during, after, true); break;
        case Page::History: history(fault, during, after); break;
        }
    }
};

QTEST_MAIN(BackendLossE2eTest)
#include "BackendLossE2eTest.moc"
