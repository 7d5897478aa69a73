// korvane-panelui from its start to its held "-ready" lock, against a bare Qt Quick program from
// its start to its window with one Rectangle; both offscreen with the software back-end, ten runs
// each, interleaved. Then the resident memory of each, and the ratios of the medians.
#include "serviceinit/NamedMutex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <functional>
#include <vector>

namespace {

constexpr int RUNS = 10;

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
    double ms;
    long kib;
};

// Starts the program, waits until ready() says so, measures, then terminates it.
Sample measure(const QString& program, const std::function<bool(QProcess&)>& ready) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    process.waitForStarted();
    while (!ready(process) && clock.elapsed() < 30000) {
        QThread::usleep(500);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    const long kib = residentKiB(process.processId());
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return {ms, kib};
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<double> paneluiMs, bareMs;
    std::vector<long> paneluiKiB, bareKiB;
    for (int run = 0; run < RUNS; ++run) {
        const Sample panelui = measure(KORVANE_PANELUI, [](QProcess&) {
            return korvane::serviceinit::isNamedLockHeld("korvane-panelui-ready");
        });
        const Sample bare = measure(KORVANE_BARE_QUICK, [](QProcess& process) {
            process.waitForReadyRead(0);
            return process.canReadLine() && process.readLine().startsWith("created");
        });
        paneluiMs.push_back(panelui.ms);
        paneluiKiB.push_back(panelui.kib);
        bareMs.push_back(bare.ms);
        bareKiB.push_back(bare.kib);
    }
    const double startRatio = median(paneluiMs) / median(bareMs);
    const double memoryRatio = double(median(paneluiKiB)) / double(median(bareKiB));
    std::printf("start to ready, median of %d: korvane-panelui %.1f ms, bare Qt Quick %.1f ms, ratio %.2f (aim <= 3)\n",
                RUNS, median(paneluiMs), median(bareMs), startRatio);
    std::printf("resident memory, median: korvane-panelui %ld KiB, bare Qt Quick %ld KiB, ratio %.2f (aim <= 2)\n",
                median(paneluiKiB), median(bareKiB), memoryRatio);
    return 0;
}
