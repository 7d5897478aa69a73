// The free measurement end to end: the real korvane-panelui under Xvfb beside korvane-ledgerd and
// korvane-probelinkd on korvane-sim with a constant pH sensor and a conductivity sensor, and a
// conductivity sensor on a ramp while korvane-probelinkd is stopped and continued. Taps and drags
// go through xdotool, the screen is read from the X server's frame buffer (words by tesseract), and
// the stored results are read back from korvane-ledgerd.
#include "frontend/app/tests/LaunchLockWait.h"
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/app/tests/SimulatorControl.h"
#include "ServiceStack.h"
#include "StoredResults.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

namespace ms = proto::korvane::ds::measurement;
using korvane::frontend::test::changedPixels;
using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::tap;

// A finger drawn across the screen in small steps, slow enough for the drag handler to follow.
void drag(const QPoint& from, const QPoint& to) {
    QProcess::execute("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(20);
    }
    QProcess::execute("xdotool", {"mouseup", "1"});
}

// The card colours of the two sensor types and the places the screen puts things at 1024 x 600:
// four cards in two columns filled top to bottom, the finish bar's band and the status bar.
const QColor PH_CARD("#F7EFC9");
const QColor CONDUCTIVITY_CARD("#EBFDD9");
const QColor ACTIVE_BLUE("#0085AD");
const int CARD_TOLERANCE = 8;
const QRect SCREEN(0, 0, 1024, 552);
const QRect CARDS[] = {{8, 8, 501, 265}, {8, 279, 501, 265}, {515, 8, 501, 265}, {515, 279, 501, 265}};
const QRect COLUMN_GAP(510, 8, 4, 536), ROW_GAP(8, 274, 1008, 4);
const QPoint AUTOREAD_IN_CARD(142, 36);
const QRect FINISH_BUTTONS(150, 478, 730, 64);
const QRect STATUS_BAR(0, 552, 1024, 48), CLOCK(880, 552, 144, 48);
const QPoint START_TILE(192, 419);
const QPoint FINISH_REPEAT(184, 510);
const QPoint FINISH_OK(840, 510);
// The history drawer comes in from the right edge.
const QPoint DRAWER_FROM(1012, 300), DRAWER_TO(400, 300);

// A ramp of the simulated conductance set at a known time, read back as the conductivity the
// screen stores: the default cell constant at 25 °C, the reference temperature.
struct ConductanceRamp {
    double startMicrosiemens = 0;
    double microsiemensPerSecond = 0;
    QDateTime setAt;
    static constexpr double kCellConstant = 0.475;
    double conductivityAt(const QDateTime& at) const {
        return kCellConstant * (startMicrosiemens + microsiemensPerSecond * double(setAt.msecsTo(at)) / 1000.0);
    }
};

}  // namespace

class FreeMeasurementE2eTest : public QObject {
    Q_OBJECT

    QString output;
    QProcess* panelui = nullptr;
    QRect phCard;

    bool waitForOutput(const QString& text, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            panelui->waitForReadyRead(50);
            output += QString::fromUtf8(panelui->readAll());
            if (output.contains(text)) return true;
            if (panelui->state() == QProcess::NotRunning) return false;
        }
        return false;
    }
    static bool finishBarShownOn(const QImage& screen) { return pixelsOf(screen, FINISH_BUTTONS, ACTIVE_BLUE, 30) > 8000; }
    bool finishBarShown() { return finishBarShownOn(grabScreen("free-measurement-finish")); }
    // The card of a colour, or an empty rectangle while no card shows it.
    static QRect cardOf(const QImage& screen, const QColor& colour) {
        for (const QRect& card : CARDS)
            if (pixelsOf(screen, card, colour, CARD_TOLERANCE) > 20000) return card;
        return {};
    }
    // The interface's output so far, kept beside the pictures; the failure message names the file.
    QString recentOutput() {
        output += QString::fromUtf8(panelui->readAll());
        return korvane::frontend::test::keepPaneluiOutput("free-measurement-panelui.log", output);
    }
    // Taps AutoRead on the pH card and waits for the finish bar.
    void readUntilFinished(const QString& name) {
        tap(phCard.topLeft() + AUTOREAD_IN_CARD);
        QVERIFY2(eventually([&] { return finishBarShown(); }, 120000), qPrintable(recentOutput()));
        grabScreen(name);
    }

private slots:
    void cleanup() {
        if (panelui && panelui->state() != QProcess::NotRunning) {
            panelui->kill();
            panelui->waitForFinished(10000);
        }
    }

    void aStabilityReadIsStoredInTheBackend() {
        // -59.16 mV is pH 8 at the ideal slope.
        ServiceStack stack(true, {QString(), false, {"A1=ph:-59.16:25", "A2=cond:1413:25"}});
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        QProcessEnvironment environment = stack.paneluiEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        panelui = new QProcess(this);
        panelui->setProcessEnvironment(environment);
        panelui->setWorkingDirectory(QFileInfo(QStringLiteral(KORVANE_PANELUI)).absolutePath());
        panelui->setProcessChannelMode(QProcess::MergedChannels);
        // One instance per machine: another test's may still be running.
        QElapsedTimer waiting;
        waiting.start();
        bool ready = false;
        do {
            output.clear();
            panelui->start(KORVANE_PANELUI, {"--config", "/nonexistent/panelui.json"});
            ready = waitForOutput("Orvel Trellium Tessaro Frontend is ready", 60000);
            if (ready) break;
            panelui->waitForFinished(5000);
            output += QString::fromUtf8(panelui->readAll());
            if (!output.contains("Another instance of korvane-panelui is already running")) break;
            korvane::frontend::test::awaitLaunchLockFree("korvane-panelui", 120000 - waiting.elapsed());
        } while (waiting.elapsed() < 120000);
        QVERIFY2(ready, qPrintable(output));

        // The start tile opens the measuring screen with both sensors' cards, each once.
        QVERIFY(eventually([&] { return pixelsOf(grabScreen("free-measurement-home"), QRect(64, 303, 256, 232), ACTIVE_BLUE) > 2000; },
                           30000));
        // The welcome note goes first.
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
        tap(START_TILE);
        QImage grid;
        QVERIFY2(eventually(
                     [&] {
                         grid = grabScreen("free-measurement-grid");
                         return !cardOf(grid, PH_CARD).isNull() && !cardOf(grid, CONDUCTIVITY_CARD).isNull();
                     },
                     90000),
                 qPrintable(recentOutput()));
        phCard = cardOf(grid, PH_CARD);
        // The screen covers the home screen: nothing of its tiles shows between the cards, once
        // the welcome note that may still be closing has gone.
        QVERIFY(eventually(
            [&] {
                grid = grabScreen("free-measurement-grid");
                return pixelsOf(grid, COLUMN_GAP, ACTIVE_BLUE) + pixelsOf(grid, ROW_GAP, ACTIVE_BLUE) == 0;
            },
            10000));

        // A tap on the pH card enlarges it over the grid; a tap on the enlarged card's value
        // closes it again.
        const int phPixels = pixelsOf(grid, SCREEN, PH_CARD, CARD_TOLERANCE);
        tap(phCard.center());
        QVERIFY2(eventually([&] { return pixelsOf(grabScreen("free-measurement-enlarged"), SCREEN, PH_CARD, CARD_TOLERANCE) > 3 * phPixels; },
                            10000),
                 "the tapped card is not enlarged");
        korvane::frontend::test::awaitStill();
        tap(SCREEN.center());
        QVERIFY2(eventually(
                     [&] {
                         const QImage shown = grabScreen("free-measurement-enlarged-closed");
                         return cardOf(shown, PH_CARD) == phCard && pixelsOf(shown, SCREEN, PH_CARD, CARD_TOLERANCE) < 2 * phPixels;
                     },
                     10000),
                 "a tap on the enlarged card does not close it");
        korvane::frontend::test::awaitStill();

        // A read until the finish bar: the status bar is disabled and the drawers stay shut.
        const int port = environment.value("KORVANE_LEDGERD_GRPC_PORT").toInt();
        VexMeasurementResultsServiceClient results("localhost:" + std::to_string(port));
        readUntilFinished("free-measurement-first-read");
        QVERIFY2(eventually([&] { return changedPixels(grid, grabScreen(), STATUS_BAR, CLOCK) > 100; }, 10000),
                 "the status bar stays enabled under the finish bar");
        korvane::frontend::test::awaitStill();
        grabScreen("free-measurement-finish-bar");
        drag(DRAWER_FROM, DRAWER_TO);
        // A drawer would slide in within this time; none must.
        QTest::qWait(1000);
        const QImage dragged = grabScreen("free-measurement-finish-drag");
        QVERIFY2(finishBarShownOn(dragged) && cardOf(dragged, PH_CARD) == phCard, "a drawer opened over the finish bar");

        // OK: one result in the backend, the status bar back as it was.
        tap(FINISH_OK);
        QVERIFY(eventually([&] { return !finishBarShown(); }, 20000));
        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually([&] { return (stored = korvane::frontend::test::storedMeasurementResults(results)).size() == 1; }, 20000));
        QCOMPARE(stored[0].methodname(), std::string("general measurement"));
        QCOMPARE(stored[0].result_size(), 1);
        const ms::Result& reading = stored[0].result(0);
        QCOMPARE(QString::fromStdString(reading.sensortype()), QString("pH"));
        QVERIFY(!reading.sensoruuid().empty());
        QCOMPARE(QString::fromStdString(reading.measuredvalue()), QString("8.00"));
        QCOMPARE(QString::fromStdString(reading.measuredtemperature()), QString("25.00"));
        const std::string phSensor = reading.sensoruuid();
        QVERIFY(eventually([&] { return changedPixels(grid, grabScreen(), STATUS_BAR, CLOCK) < 50; }, 10000));
        // The drawers come back with the live cards: the history drawer covers them and goes again.
        drag(DRAWER_FROM, DRAWER_TO);
        QVERIFY2(eventually([&] { return cardOf(grabScreen("free-measurement-history-drawer"), PH_CARD).isNull(); }, 10000),
                 "the history drawer does not open after the finish bar");
        drag(DRAWER_TO - QPoint(300, 0), DRAWER_FROM);
        QVERIFY2(eventually([&] { return cardOf(grabScreen("free-measurement-drawer-closed"), PH_CARD) == phCard; }, 10000),
                 "the history drawer does not close");

        // A second read, Repeat (which stores the repeated read), then OK: two more.
        korvane::frontend::test::awaitStill();
        readUntilFinished("free-measurement-second-read");
        tap(FINISH_REPEAT);
        QVERIFY(eventually([&] { return !finishBarShown(); }, 20000));
        QVERIFY2(eventually([&] { return finishBarShown(); }, 120000), qPrintable(recentOutput()));
        tap(FINISH_OK);
        QVERIFY(eventually([&] { return (stored = korvane::frontend::test::storedMeasurementResults(results)).size() == 3; }, 20000));
        for (const auto& record : stored) {
            QCOMPARE(record.result_size(), 1);
            QCOMPARE(record.result(0).sensoruuid(), phSensor);
            QVERIFY(QRegularExpression("^\\d+\\.\\d\\d$").match(QString::fromStdString(record.result(0).measuredvalue())).hasMatch());
        }

        ::kill(static_cast<pid_t>(panelui->processId()), SIGTERM);
        QVERIFY(panelui->waitForFinished(20000));
        output += QString::fromUtf8(panelui->readAll());
        QCOMPARE(panelui->exitCode(), 0);
        // No QML warning on the way: every QML diagnostic names its document.
        QVERIFY2(!output.contains("qrc:/"), qPrintable(output.right(4000)));
    }

    // A conductivity sensor on a ramp that serves as a clock, its AutoRead runs while
    // korvane-probelinkd is stopped for six seconds and continued: the card marks its value not
    // live in the first seconds of the stop, the run is cut, says that the sensors' values were
    // not current and stores nothing; the next run stores the ramp's value at its stored time,
    // read within the limit.
    void aReadThroughAStalledSensorManagerStoresOnlyCurrentValues() {
        std::unique_ptr<ServiceStack> stack;
        QString why;
        stack = ServiceStack::startWhenFree(why, true, {QString(), false, {"A1=cond:2974.7:25"}});
        QVERIFY2(stack, qPrintable(why));
        korvane::frontend::test::PaneluiUnderTest ui{QStringLiteral(KORVANE_PANELUI)};
        QVERIFY2(ui.start(stack->paneluiEnvironment()), qPrintable(ui.output()));
        const auto log = [&] { return korvane::frontend::test::keepPaneluiOutput("free-measurement-stall-panelui.log", ui.output()); };
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
        ConductanceRamp ramp{2974.7, 4.0, {}};
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(simulatorControl(stack->root(), "sensor A1 course=ramp,value=2974.7,slope=4,temperature=25"), QString("ok\n"));
        ramp.setAt = before.addMSecs(before.msecsTo(QDateTime::currentDateTime()) / 2);
        tap(START_TILE);
        QRect card;
        QVERIFY2(eventually([&] { return !(card = cardOf(grabScreen("free-measurement-stall-grid"), CONDUCTIVITY_CARD)).isNull(); }, 90000),
                 qPrintable(log()));
        korvane::frontend::test::awaitStill();
        const int port = stack->paneluiEnvironment().value("KORVANE_LEDGERD_GRPC_PORT").toInt();
        VexMeasurementResultsServiceClient results("localhost:" + std::to_string(port));
        const auto says = [&](const QString& words, const QString& name) {
            return korvane::frontend::test::wordsIn(grabScreen(name), SCREEN).contains(words);
        };

        // The stop three seconds into the read, long before it can settle.
        tap(card.topLeft() + AUTOREAD_IN_CARD);
        QTest::qWait(3000);
        StackProcess& manager = stack->probelinkd();
        manager.signal(SIGSTOP);
        QElapsedTimer stalled;
        stalled.start();
        const auto resume = qScopeGuard([&] { manager.signal(SIGCONT); });
        // Before the list counts as lost (four seconds without current values).
        QVERIFY2(eventually([&] { return says("Not live", "free-measurement-stall-not-live"); }, 3500), qPrintable(log()));
        QVERIFY2(stalled.elapsed() < 4000, qPrintable(QString::number(stalled.elapsed())));
        QTest::qWait(int(std::max<qint64>(0, 6000 - stalled.elapsed())));
        manager.signal(SIGCONT);
        QVERIFY2(eventually([&] { return says("values were not current", "free-measurement-stall-cut"); }, 15000), qPrintable(log()));
        QVERIFY2(eventually([&] { return !says("waiting for new readings", "free-measurement-stall-back"); }, 20000), qPrintable(log()));
        QVERIFY2(eventually([&] { return !says("Not live", "free-measurement-stall-live"); }, 10000), qPrintable(log()));
        QVERIFY(!finishBarShown());
        QVERIFY(korvane::frontend::test::storedMeasurementResults(results).empty());

        // A read left alone: stored with the ramp's value when it ended.
        korvane::frontend::test::awaitStill();
        tap(card.topLeft() + AUTOREAD_IN_CARD);
        QVERIFY2(eventually([&] { return finishBarShown(); }, 120000), qPrintable(log()));
        const QDateTime finished = QDateTime::currentDateTime();
        tap(FINISH_OK);
        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually([&] { return (stored = korvane::frontend::test::storedMeasurementResults(results)).size() == 1; }, 20000));
        QCOMPARE(stored[0].result_size(), 1);
        const ms::Result& reading = stored[0].result(0);
        QCOMPARE(QString::fromStdString(reading.sensortype()), QString("Conductivity"));
        const QDateTime endedAt = QDateTime::fromString(QString::fromStdString(reading.autoreadenddatetime()), Qt::ISODate);
        QVERIFY2(endedAt.isValid() && endedAt.secsTo(finished) >= 0 && endedAt.secsTo(finished) <= 3,
                 reading.ShortDebugString().c_str());
        // Read within the limit before the stored end time, which drops the milliseconds.
        const double value = QString::fromStdString(reading.measuredvalue()).toDouble();
        const double earliest = ramp.conductivityAt(endedAt.addMSecs(-2500)), latest = ramp.conductivityAt(endedAt.addMSecs(1500));
        QVERIFY2(value >= earliest && value <= latest,
                 qPrintable(QString("%1 at %2, the ramp gives %3 to %4").arg(value).arg(endedAt.toString(Qt::ISODate))
                                .arg(earliest).arg(latest)));
        ui.stop();
    }
};

QTEST_MAIN(FreeMeasurementE2eTest)
#include "FreeMeasurementE2eTest.moc"
