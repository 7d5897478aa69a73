// The busy screen in process (text, indicator, blink, watchdog) and the program's own minute.
#include <QtTest>

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>

#include "WaitScreen.h"

// Checks the busy screen in two ways: it loads the QML into an engine inside the test and reads
// its objects by name, and it launches the built program as a child process. The in-process cases
// read the watchdog's interval or shorten it, so they finish within seconds. The last case waits
// out the real minute. Each case builds its own engine or process, so none depends on another's
// state or order.
class WaitScreenTest : public QObject {
    Q_OBJECT

private slots:
    void textFromTheFirstArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The ellipsis takes several bytes in UTF-8, so this row also checks that the argument is
        // decoded as UTF-8.
        QTest::newRow("underscores") << QStringList{"prog", "Updating_the_firmware_…"} << "Updating the firmware …";
        QTest::newRow("plain") << QStringList{"prog", "Wait"} << "Wait";
        QTest::newRow("none") << QStringList{"prog"} << "";
        QTest::newRow("only the first") << QStringList{"prog", "a_b", "c_d"} << "a b";
    }
    void textFromTheFirstArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        std::vector<QByteArray> bytes;
        std::vector<char*> argv;
        for (const auto& argument : arguments) bytes.push_back(argument.toUtf8());
        // argv owns nothing: its pointers are taken once bytes has stopped growing, and bytes must
        // live until the call is over.
        for (auto& b : bytes) argv.push_back(b.data());
        QCOMPARE(WaitScreenText(int(argv.size()), argv.data()), text);
    }

    void screenShowsTextIndicatorAndBlinkingWarning() {
        QQmlApplicationEngine engine;
        QVERIFY(ShowWaitScreen(engine, "Updating the firmware"));
        QObject* screen = engine.rootObjects().first();
        QCOMPARE(screen->property("title").toString(), QString("BusyIndicator"));
        QCOMPARE(screen->property("busyIndicatorVisible").toBool(), true);
        QCOMPARE(screen->findChild<QObject*>("busyText")->property("text").toString(), QString("Updating the firmware"));
        auto* warning = screen->findChild<QQuickItem*>("warning");
        QCOMPARE(warning->property("text").toString(), QString("Please do not restart or power off the device."));
        // Each bound starts at the opposite end, so the first sample already replaces it.
        double lowest = 1, highest = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1700) {
            // qWait runs the event loop, without which the blink would not advance; 1700 ms gives
            // at most about 85 samples.
            QTest::qWait(20);
            lowest = std::min(lowest, warning->opacity());
            highest = std::max(highest, warning->opacity());
        }
        // A fuzzy comparison with zero has no tolerance, so one sample must hit exactly 0.
        QCOMPARE(lowest, 0.0);
        QCOMPARE(highest, 1.0);
        auto* watchdog = screen->findChild<QObject*>("watchdog");
        QCOMPARE(watchdog->property("interval").toInt(), 60000);
        QVERIFY(watchdog->property("running").toBool());
    }

    void watchdogQuitsWithItsWarning() {
        QQmlApplicationEngine engine;
        QVERIFY(ShowWaitScreen(engine, ""));
        QSignalSpy quit(&engine, &QQmlEngine::quit);
        auto* watchdog = engine.rootObjects().first()->findChild<QObject*>("watchdog");
        // The case also fails if this message never arrives, so the line checks the warning's
        // text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Watchdog timer triggered, quitting application due to inactivity."));
        watchdog->setProperty("interval", 50);
        // Switching the timer off and on starts a fresh count with the 50 ms interval.
        watchdog->setProperty("running", false);
        watchdog->setProperty("running", true);
        QVERIFY(quit.wait(2000));
    }

    // -h and --help print the usage and end at once, also without any display.
    void helpOpensNoScreen() {
        for (const char* option : {"-h", "--help"}) {
            QProcess program;
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
            // An inherited platform such as offscreen would hide an attempt to open a display.
            environment.remove("QT_QPA_PLATFORM");
            program.setProcessEnvironment(environment);
            program.start(KORVANE_WAITSCREEN, {option});
            QVERIFY(program.waitForFinished(10000));
            QCOMPARE(program.exitCode(), 0);
            QVERIFY2(program.readAllStandardOutput().startsWith("Usage: korvane-waitscreen [TEXT]"), option);
        }
    }

    // The program's own watchdog: a minute, then exit 0.
    void programEndsItselfAfterAMinute() {
        QProcess program;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        program.setProcessEnvironment(environment);
        // Started before the launch, so the measured time includes start-up.
        QElapsedTimer clock;
        clock.start();
        program.start(KORVANE_WAITSCREEN, {"Please_wait"});
        QVERIFY(program.waitForStarted());
        // The default limit of 30 s would give up before the minute is over; 75 s leaves 15 s for
        // start-up and exit.
        QVERIFY(program.waitForFinished(75000));
        QVERIFY(clock.elapsed() >= 59000);
        // Checked first because the exit code means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardError().contains("Watchdog timer triggered, quitting application due to inactivity."));
    }
};

QTEST_MAIN(WaitScreenTest)
#include "WaitScreenTest.moc"
