#pragma once

// The real korvane-panelui of a touch-interface end-to-end test: started on the private X server
// with the software renderer, its output (both channels) kept, ended with SIGTERM.
#include "frontend/app/tests/LaunchLockWait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <csignal>

namespace korvane::frontend::test {

class PaneluiUnderTest {
public:
    static constexpr const char* kReady = "Orvel Trellium Tessaro Frontend is ready";

    explicit PaneluiUnderTest(QString program) : program(std::move(program)) {
        process.setWorkingDirectory(QFileInfo(this->program).absolutePath());
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~PaneluiUnderTest() { stop(); }
    PaneluiUnderTest(const PaneluiUnderTest&) = delete;
    PaneluiUnderTest& operator=(const PaneluiUnderTest&) = delete;

    // Starts it with the environment (on the X server, software rendering) and waits until it is
    // ready; while another test's instance holds the machine's lock, tries again once it ends, for
    // up to four minutes. False when it never got ready; output() says why.
    bool start(QProcessEnvironment environment) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        process.setProcessEnvironment(environment);
        QElapsedTimer waiting;
        waiting.start();
        do {
            text.clear();
            process.start(program, {"--config", "/nonexistent/panelui.json"});
            if (waitFor(kReady, 30000)) return true;
            process.waitForFinished(5000);
            output();
            if (!text.contains("Another instance of korvane-panelui is already running")) return false;
            awaitLaunchLockFree("korvane-panelui", 240000 - waiting.elapsed());
        } while (waiting.elapsed() < 240000);
        return false;
    }

    void stop() {
        if (process.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Reads until the output holds the text; false when the process ends or the time is up.
    bool waitFor(const QString& wanted, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            if (output().contains(wanted)) return true;
        }
        return output().contains(wanted);
    }

    // Everything it wrote since the last start.
    QString output() {
        text += QString::fromUtf8(process.readAll());
        return text;
    }
    bool running() const { return process.state() != QProcess::NotRunning; }
    QProcess& qprocess() { return process; }

private:
    QString program;
    QProcess process;
    QString text;
};

}  // namespace korvane::frontend::test
