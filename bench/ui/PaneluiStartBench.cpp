// korvane-panelui from its start to its first drawn pixel on an X server of the bench's own,
// beside the whole stack (korvane-ledgerd, korvane-sysgovd, korvane-probelinkd, korvane-sim),
// against a bare Qt Quick program from its start to the first pixel of its window with one
// Rectangle, and against the floor: a program with the first screen's QML imports, fonts and
// pictures and no services; all with the software back-end, seen from outside by reads of the
// root window, ten rounds alternated. Then the proportional set size of each at its first frame,
// and korvane-panelui offscreen with no service reachable at all to its ready line. Each figure
// is the median of the rounds with their lowest and highest; the ratios stand beside their aims.
#include "frontend/app/tests/ServiceStack.h"

#include "ListeningSockets.h"
#include "MedianTiming.h"
#include "RootWindowWatch.h"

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
#include <utility>
#include <vector>

namespace {

constexpr int RUNS = 10;
constexpr double START_RATIO_AIM = 3.0;
constexpr double NO_BACKEND_AIM_MS = 2000.0;
constexpr double MEMORY_RATIO_AIM = 2.0;
constexpr int READY_TIMEOUT_MS = 30000;
// How long a run waits while another korvane-panelui holds the machine's single-instance lock.
constexpr int BUSY_TIMEOUT_MS = 240000;

// The proportional set size of the process: its private pages and its share of shared ones.
long proportionalKiB(qint64 pid) {
    QFile rollup(QString("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:")) {
            return line.mid(4).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

struct Sample {
    double ms = -1;
    long kib = -1;
    bool busy = false;  // another instance held the single-instance lock
    QByteArray output;  // the end of what it wrote
};

void terminate(QProcess& process) {
    // A process that has ended has no id: kill(0) would end the bench's own process group.
    const qint64 pid = process.processId();
    if (pid <= 0) {
        process.waitForFinished();
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// How a run sees that the program is up: its ready text offscreen, or its first pixel on the
// bench's X server.
struct Sight {
    QByteArray ready;
    RootWindowWatch* screen = nullptr;
};

// Starts the program, waits until it is up, measures, then terminates it.
Sample measureOnce(const QString& program, const QProcessEnvironment& base, const Sight& sight) {
    QProcess process;
    QProcessEnvironment environment = base;
    environment.insert("QT_QUICK_BACKEND", "software");
    if (sight.screen) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
    } else {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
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
        process.waitForReadyRead(sight.screen ? 0 : 5);
        output += process.readAll();
        if (sight.screen ? sight.screen->anyPixelLit() : output.contains(sight.ready)) {
            sample.ms = clock.nsecsElapsed() / 1e6;
            break;
        }
        if (process.state() == QProcess::NotRunning) {
            sample.busy = output.contains("is already running");
            break;
        }
    }
    sample.kib = proportionalKiB(process.processId());
    terminate(process);
    sample.output = (output + process.readAll()).right(3000);
    // The next run starts on a black screen again.
    while (sight.screen && sight.screen->anyPixelLit() && clock.elapsed() < 2 * READY_TIMEOUT_MS) {
        QThread::msleep(5);
    }
    return sample;
}

Sample measure(const QString& program, const QProcessEnvironment& environment, const Sight& sight) {
    QElapsedTimer waiting;
    waiting.start();
    Sample sample = measureOnce(program, environment, sight);
    while (sample.busy && waiting.elapsed() < BUSY_TIMEOUT_MS) {
        QThread::msleep(500);
        sample = measureOnce(program, environment, sight);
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

// The rounds' median, lowest and highest in `format`.
QByteArray spreadText(const std::vector<double>& rounds, const char* format) {
    const korvane::bench::RoundSpread spread = korvane::bench::roundSpread(rounds);
    return QString::asprintf(format, spread.median, spread.low, spread.high).toUtf8();
}

// The rounds' lowest and highest in "%.2f-%.2f".
QByteArray rangeText(const std::vector<double>& rounds) {
    const korvane::bench::RoundSpread spread = korvane::bench::roundSpread(rounds);
    return QString::asprintf("%.2f-%.2f", spread.low, spread.high).toUtf8();
}

QProcessEnvironment onDisplay(QProcessEnvironment environment, const std::string& display) {
    environment.insert("DISPLAY", QString::fromStdString(display));
    return environment;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    OwnXServer xserver;
    if (!xserver.running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    RootWindowWatch screen(xserver.display());
    QString why;
    std::unique_ptr<ServiceStack> stack = ServiceStack::startWhenFree(why);
    if (!stack) {
        std::fprintf(stderr, "the stack did not start: %s\n", qPrintable(why));
        return 1;
    }
    QTemporaryDir alone;
    const QProcessEnvironment withStack = onDisplay(stack->paneluiEnvironment(), xserver.display());
    const QProcessEnvironment bareEnvironment = onDisplay(QProcessEnvironment::systemEnvironment(), xserver.display());
    const QProcessEnvironment withoutBackend = unreachableServices(alone.path());
    const Sight firstPixel{{}, &screen};
    const Sight readyLine{"korvane-panelui is ready to accept connections.", nullptr};
    std::vector<double> stackMs, bareMs, floorMs, aloneMs, startRatios, floorRatios, paneluiKiB, bareKiB, floorKiB,
        memoryRatios, floorMemoryRatios;
    for (int run = 0; run < RUNS; ++run) {
        const Sample panelui = measure(KORVANE_PANELUI, withStack, firstPixel);
        const Sample bare = measure(KORVANE_BARE_QUICK, bareEnvironment, firstPixel);
        const Sample floor = measure(KORVANE_FLOOR_QUICK, bareEnvironment, firstPixel);
        const Sample lone = measure(KORVANE_PANELUI, withoutBackend, readyLine);
        const std::pair<const char*, const Sample*> sides[]{
            {"korvane-panelui beside the stack", &panelui}, {"the bare Qt Quick window", &bare},
            {"the floor", &floor}, {"korvane-panelui without services", &lone}};
        for (const auto& [name, sample] : sides) {
            // The set size of the offscreen run is not used.
            if (sample->ms < 0 || (sample->kib < 0 && sample != &lone)) {
                std::fprintf(stderr, "run %d: %s did not draw or get ready within %d ms; the end of its output:\n%s\n",
                             run, name, READY_TIMEOUT_MS, sample->output.constData());
                return 1;
            }
        }
        stackMs.push_back(panelui.ms);
        bareMs.push_back(bare.ms);
        startRatios.push_back(panelui.ms / bare.ms);
        floorMs.push_back(floor.ms);
        floorRatios.push_back(floor.ms / bare.ms);
        aloneMs.push_back(lone.ms);
        paneluiKiB.push_back(double(panelui.kib));
        bareKiB.push_back(double(bare.kib));
        memoryRatios.push_back(double(panelui.kib) / double(bare.kib));
        floorKiB.push_back(double(floor.kib));
        floorMemoryRatios.push_back(double(floor.kib) / double(bare.kib));
    }
    const double startRatio = median(stackMs) / median(bareMs);
    const double memoryRatio = median(paneluiKiB) / median(bareKiB);
    const double floorRatio = median(floorMs) / median(bareMs);
    const double floorMemoryRatio = median(floorKiB) / median(bareKiB);
    std::printf("median of %d alternated rounds (lowest-highest)\n", RUNS);
    std::printf("start to first drawn pixel on Xvfb with the stack: korvane-panelui %s ms, bare Qt Quick %s ms, "
                "ratio %.2f (rounds %s; aim <= %.0f)%s\n",
                spreadText(stackMs, "%.1f (%.1f-%.1f)").constData(), spreadText(bareMs, "%.1f (%.1f-%.1f)").constData(),
                startRatio, rangeText(startRatios).constData(), START_RATIO_AIM,
                verdict(startRatio <= START_RATIO_AIM));
    std::printf("start to ready without a reachable service, offscreen: korvane-panelui %s ms (aim <= %.0f ms)%s\n",
                spreadText(aloneMs, "%.1f (%.1f-%.1f)").constData(), NO_BACKEND_AIM_MS,
                verdict(median(aloneMs) <= NO_BACKEND_AIM_MS));
    std::printf("proportional set size at the first frame with the stack: korvane-panelui %s KiB, bare Qt Quick %s KiB, "
                "ratio %.2f (rounds %s; aim <= %.0f)%s\n",
                spreadText(paneluiKiB, "%.0f (%.0f-%.0f)").constData(), spreadText(bareKiB, "%.0f (%.0f-%.0f)").constData(),
                memoryRatio, rangeText(memoryRatios).constData(), MEMORY_RATIO_AIM,
                verdict(memoryRatio <= MEMORY_RATIO_AIM));
    std::printf("the floor (the first screen's imports, fonts and pictures, no services): first pixel %s ms, ratio %.2f "
                "(rounds %s); proportional set size %s KiB, ratio %.2f (rounds %s)\n",
                spreadText(floorMs, "%.1f (%.1f-%.1f)").constData(), floorRatio, rangeText(floorRatios).constData(),
                spreadText(floorKiB, "%.0f (%.0f-%.0f)").constData(), floorMemoryRatio,
                rangeText(floorMemoryRatios).constData());
    return 0;
}
