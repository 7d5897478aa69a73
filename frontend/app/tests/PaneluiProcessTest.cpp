// The real korvane-panelui as a process, alone and beside the real services (korvane-ledgerd
// running or not): readiness only with the main view, a single instance, SIGTERM ending it with
// 0, the home screen in the X server's frame buffer with the clock filled in after it and the
// system drawer opened by a tap, or without the backend a page that waits for it and lets nobody
// work, and a build without the main-window tree ending with 255; and the stack's
// programs going on while nobody reads their output. Runs under a private X server.
#include "ServiceStack.h"
#include "frontend/app/tests/InstrumentClock.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "serviceinit/NamedMutex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const char* const READY_LOCK = "korvane-panelui-ready";

QProcess* startPanelui(const QString& program, const QString& platform, QObject* parent,
                       QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    auto* process = new QProcess(parent);
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("QT_QUICK_BACKEND", "software");
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QFileInfo(program).absolutePath());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, {"--config", "/nonexistent/panelui.json"});
    return process;
}

bool readyLockHeld() { return korvane::serviceinit::isNamedLockHeld(READY_LOCK); }

// The screen as the X server shows it (the root window).
QImage grabScreen(const QString& name) {
    const QString dir = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(path);
    return image;
}

// Pixels of the tiles' blue inside a rectangle.
int bluePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - 0x00) < 40 && qAbs(c.green() - 0x85) < 40 && qAbs(c.blue() - 0xAD) < 40) {
                ++count;
            }
        }
    }
    return count;
}

// The status bar's right end, where the date and time stand once the clock is read.
const QRect CLOCK_AREA(880, 552, 144, 48);

// Whether the status bar shows this year's date.
bool showsTheDate(const QImage& image) {
    const QString words = korvane::frontend::test::wordsIn(image, CLOCK_AREA, "6", 3);
    return words.contains(QString::number(korvane::frontend::test::instrumentToday().year()));
}

}  // namespace

class PaneluiProcessTest : public QObject {
    Q_OBJECT

private:
    QString output;

    // Reads the process's output until the text appears; checks the lock on the way. Without a
    // backend every start-up read waits out its call's deadline, so the start takes a while.
    bool waitForOutput(QProcess& process, const QString& text, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            process.waitForReadyRead(50);
            output += QString::fromUtf8(process.readAll());
            if (readyLockHeld() && !output.contains("UI loaded, starting event loop.")) {
                qWarning() << "ready lock held before the main view was loaded";
                return false;
            }
            if (output.contains(text)) {
                return true;
            }
            if (process.state() == QProcess::NotRunning) {
                return false;
            }
        }
        return false;
    }

    void runsAndStops(const QString& platform, bool checkScreen, ServiceStack* stack = nullptr, bool clockRead = false) {
        output.clear();
        QVERIFY(!readyLockHeld());
        QProcess* panelui = stack ? startPanelui(KORVANE_PANELUI, platform, this, stack->paneluiEnvironment())
                                  : startPanelui(KORVANE_PANELUI, platform, this);
        QVERIFY2(waitForOutput(*panelui, "Orvel Trellium Tessaro Frontend is ready"), qPrintable(output));
        QVERIFY(readyLockHeld());
        if (stack) {
            // The system-event thread holds the system service's event stream open.
            QVERIFY2(stack->sysgovd().waitFor("Registered notification callback", 10000),
                     qPrintable(stack->sysgovd().output()));
        }

        QProcess second;
        second.start(QStringLiteral(KORVANE_PANELUI), QStringList());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 75);
        QVERIFY(QString::fromUtf8(second.readAllStandardError())
                    .contains("Error: Another instance of korvane-panelui is already running."));

        const QRect grid(404, 47, 545, 485);
        if (checkScreen && !clockRead) {
            // Without the backend nobody works: the page that waits for it stands over the tiles,
            // the clock stays empty instead of showing a made-up time, and a tap where the
            // drawer's tile lies opens nothing.
            const auto waiting = [](const QString& shot) {
                return korvane::frontend::test::lineWith("Waiting for the backend", grabScreen(shot),
                                                         QRect(0, 0, 1024, 552)).y() >= 0;
            };
            QTRY_VERIFY_WITH_TIMEOUT(waiting("e2e-waiting"), 20000);
            QVERIFY(bluePixels(grabScreen("e2e-waiting"), grid) < 2000);
            QVERIFY(!showsTheDate(grabScreen("e2e-no-clock")));
            QProcess::execute("xdotool", {"mousemove", "471", "114", "click", "1"});
            QTest::qWait(1000);
            QVERIFY(waiting("e2e-waiting-tapped"));
        } else if (checkScreen) {
            QTRY_VERIFY_WITH_TIMEOUT(bluePixels(grabScreen("e2e-home"), grid) > 2000, 10000);
            const int home = bluePixels(grabScreen("e2e-home"), grid);
            // The clock is read after the first frame and then fills in.
            QTRY_VERIFY_WITH_TIMEOUT(showsTheDate(grabScreen("e2e-clock")), 10000);
            QProcess::execute("xdotool", {"mousemove", "471", "114", "click", "1"});
            // The drawer's grid covers the home tiles; only its own few icons are blue.
            QTRY_VERIFY_WITH_TIMEOUT(bluePixels(grabScreen("e2e-system-drawer"), grid) < home / 2, 10000);
        }

        ::kill(static_cast<pid_t>(panelui->processId()), SIGTERM);
        QVERIFY(panelui->waitForFinished(20000));
        output += QString::fromUtf8(panelui->readAll());
        QCOMPARE(panelui->exitStatus(), QProcess::NormalExit);
        QCOMPARE(panelui->exitCode(), 0);
        for (const char* line : {"Stopping system event listener thread...", "System event listener thread stopped.",
                                 "Orvel Trellium Tessaro Frontend is exiting with code: 0"}) {
            QVERIFY2(output.contains(line), line);
        }
        QVERIFY(!output.contains("did not stop gracefully"));
        // No QML warning: every QML diagnostic names its document.
        QVERIFY2(!output.contains("qrc:/") && !output.contains("file:///"), qPrintable(output));
        QVERIFY(!readyLockHeld());
    }

private slots:
    void offscreenStartAndStop() { runsAndStops("offscreen", false); }

    void homeScreenUnderXvfb() { runsAndStops("xcb", true); }

    void homeScreenBesideTheServices_data() {
        QTest::addColumn<bool>("withLedgerd");
        QTest::newRow("korvane-ledgerd running") << true;
        QTest::newRow("korvane-ledgerd stopped") << false;
    }

    void homeScreenBesideTheServices() {
        QFETCH(bool, withLedgerd);
        ServiceStack stack(withLedgerd);
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        runsAndStops("xcb", true, &stack, withLedgerd);
    }

    // A service logs far more than a pipe holds while the caller is busy elsewhere (a blocking
    // call, a poll of the screen without an event loop): it goes on, and its output is kept.
    void unreadStackOutputHoldsNoProgram() {
        QTemporaryDir dir;
        const QString marker = dir.filePath("written");
        const QString script =
            "awk 'BEGIN { for (i = 0; i < 100000; ++i) print \"a trace line of the service\" }'; touch \"$0\"; echo written";
        StackProcess writer("/bin/sh", {"-c", script, marker}, QProcessEnvironment::systemEnvironment(), dir.path());
        QElapsedTimer clock;
        clock.start();
        // Neither a read nor an event loop meanwhile.
        while (!QFileInfo::exists(marker) && clock.elapsed() < 10000) QThread::msleep(50);
        QVERIFY2(QFileInfo::exists(marker), "the program is held by its unread output");
        QVERIFY(writer.waitFor("written", 10000));
        QCOMPARE(writer.output().count("a trace line of the service"), 100000);
    }

    void withoutTheMainViewEndsWith255() {
        QProcess* panelui = startPanelui(KORVANE_PANELUI_NOTREE, "offscreen", this);
        QVERIFY(panelui->waitForFinished(20000));
        const QString text = QString::fromUtf8(panelui->readAll());
        QCOMPARE(panelui->exitCode(), 255);
        QVERIFY(text.contains("Orvel Trellium Tessaro Frontend UI loaded, starting event loop."));
        QVERIFY(text.contains("Orvel Trellium Tessaro Frontend is exiting with code: -1"));
        QVERIFY(!text.contains("is ready"));
    }
};

QTEST_MAIN(PaneluiProcessTest)
#include "PaneluiProcessTest.moc"
