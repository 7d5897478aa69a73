// korvane-panelui from its start to its ready line, against a bare Qt Quick program from its start
// to its window with one Rectangle; both offscreen with the software back-end, ten runs each,
// interleaved. korvane-panelui runs beside the whole stack (korvane-ledgerd, korvane-sysgovd,
// korvane-probelinkd, korvane-sim) and with no service reachable at all. Then the resident memory
// of each, and the ratios of the medians beside their aims.
#include "frontend/app/tests/ServiceStack.h"

#include "ListeningSockets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <functional>
#include <vector>

namespace {

constexpr int RUNS = 10;
constexpr double START_RATIO_AIM = 3.0;
constexpr double NO_BACKEND_AIM_MS = 2000.0;
constexpr double MEMORY_RATIO_AIM = 2.0;
constexpr int READY_TIMEOUT_MS = 30000;
// How long a run waits while another korvane-panelui holds the machine's single-instance lock.
constexpr int BUSY_TIMEOUT_MS = 240000;

long residentKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

struct Sample {
    double ms = -1;
    long kib = -1;
    bool busy = false;  // another instance held the single-instance lock
};

void terminate(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Starts the program and reads its output until a line starts with or contains the ready text,
// measures, then terminates it.
Sample measureOnce(const QString& program, const QProcessEnvironment& base, const QByteArray& ready) {
    QProcess process;
    QProcessEnvironment environment = base;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    process.waitForStarted();
    Sample sample;
    QByteArray output;
    while (clock.elapsed() < READY_TIMEOUT_MS) {
        process.waitForReadyRead(5);
        output += process.readAll();
        if (output.contains(ready)) {
            sample.ms = clock.nsecsElapsed() / 1e6;
            break;
        }
        if (process.state() == QProcess::NotRunning) {
            sample.busy = output.contains("is already running");
            break;
        }
    }
    sample.kib = residentKiB(process.processId());
    terminate(process);
    return sample;
}

Sample measure(const QString& program, const QProcessEnvironment& environment, const QByteArray& ready) {
    QElapsedTimer waiting;
    waiting.start();
    Sample sample = measureOnce(program, environment, ready);
    while (sample.busy && waiting.elapsed() < BUSY_TIMEOUT_MS) {
        QThread::msleep(500);
        sample = measureOnce(program, environment, ready);
    }
    return sample;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

const char* verdict(bool met) { return met ? "" : "  TARGET MISSED"; }

// No service answers: every port points at a loopback port where nothing listens.
QProcessEnvironment unreachableServices(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    for (const char* name : {"KORVANE_LEDGERD_GRPC_PORT", "KORVANE_SYSGOVD_GRPC_PORT", "KORVANE_KEYSTONED_GRPC_PORT",
                             "KORVANE_PROBELINKD_HTTP_PORT"}) {
        environment.insert(name, QString::number(korvane::testsupport::freeLoopbackPort()));
    }
    return environment;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString why;
    std::unique_ptr<ServiceStack> stack = ServiceStack::startWhenFree(why);
    if (!stack) {
        std::fprintf(stderr, "the stack did not start: %s\n", qPrintable(why));
        return 1;
    }
    QTemporaryDir alone;
    const QProcessEnvironment withStack = stack->paneluiEnvironment();
    const QProcessEnvironment withoutBackend = unreachableServices(alone.path());
    const QByteArray paneluiReady = "korvane-panelui is ready to accept connections.";
    std::vector<double> stackMs, aloneMs, bareMs;
    std::vector<long> paneluiKiB, bareKiB;
    for (int run = 0; run < RUNS; ++run) {
        const Sample panelui = measure(KORVANE_PANELUI, withStack, paneluiReady);
        const Sample lone = measure(KORVANE_PANELUI, withoutBackend, paneluiReady);
        const Sample bare = measure(KORVANE_BARE_QUICK, QProcessEnvironment::systemEnvironment(), "created");
        if (panelui.ms < 0 || lone.ms < 0 || bare.ms < 0) {
            std::fprintf(stderr, "run %d: a program did not get ready within %d ms\n", run, READY_TIMEOUT_MS);
            return 1;
        }
        stackMs.push_back(panelui.ms);
        aloneMs.push_back(lone.ms);
        paneluiKiB.push_back(panelui.kib);
        bareMs.push_back(bare.ms);
        bareKiB.push_back(bare.kib);
    }
    const double startRatio = median(stackMs) / median(bareMs);
    const double memoryRatio = double(median(paneluiKiB)) / double(median(bareKiB));
    std::printf("start to ready with the stack, median of %d: korvane-panelui %.1f ms, bare Qt Quick %.1f ms, "
                "ratio %.2f (aim <= %.0f)%s\n",
                RUNS, median(stackMs), median(bareMs), startRatio, START_RATIO_AIM,
                verdict(startRatio <= START_RATIO_AIM));
    std::printf("start to ready without a reachable service, median of %d: korvane-panelui %.1f ms (aim <= %.0f ms)%s\n",
                RUNS, median(aloneMs), NO_BACKEND_AIM_MS, verdict(median(aloneMs) <= NO_BACKEND_AIM_MS));
    std::printf("resident memory with the stack, median: korvane-panelui %ld KiB, bare Qt Quick %ld KiB, "
                "ratio %.2f (aim <= %.0f)\n",
                median(paneluiKiB), median(bareKiB), memoryRatio, MEMORY_RATIO_AIM);
    return 0;
}
