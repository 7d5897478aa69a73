// The measurement chart's cost per sample against a bare canvas, in one run under Xvfb with the
// software back-end: appendSample on a 2400-point LineChart until the next frame is drawn, against
// appending the same point to a bare Canvas that strokes the whole polyline, in alternated rounds
// of 40 samples a side (a round's figure is the median of its samples).
// The first figure has the time axis end at the last sample, so every sample widens it and the
// chart is drawn whole; the second puts the axis at a planned run's end.
#include "AlternatedRounds.h"
#include "frontend/app/QmlRegistration.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const int RUNS = 40;
const int ROUNDS = 5;

void ensureXServer(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return;
    std::vector<char*> arguments{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1280x800x24")};
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    execvp("xvfb-run", arguments.data());
    std::perror("xvfb-run");
    std::exit(1);
}

void waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

double medianMs(QQuickView& view, const char* function) {
    QObject* root = view.rootObject();
    std::vector<double> samples;
    for (int i = 0; i < RUNS; ++i) {
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(root, function, Q_ARG(QVariant, QVariant(8.0 + (i % 7) * 0.01)));
        waitForFrame(view);
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(samples.begin(), samples.begin() + RUNS / 2, samples.end());
    return samples[RUNS / 2];
}

}  // namespace

int main(int argc, char** argv) {
    ensureXServer(argc, argv);
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    korvane::frontend::app::registration::registerStyleAndKitTypes();
    korvane::frontend::app::registration::registerSensorQmlTypes();
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("qrc:/bench/LineChartBench.qml")));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "LineChartBench.qml did not load\n");
        return 1;
    }
    view.show();
    waitForFrame(view);
    // Each side shows its own item for its round.
    const auto side = [&view](bool chart, const char* function) {
        return [&view, chart, function] {
            view.rootObject()->setProperty("useChart", chart);
            waitForFrame(view);
            return medianMs(view, function);
        };
    };
    korvane::bench::alternatedRounds("appendSample 2400 points", ROUNDS, side(true, "appendChart"),
                                     side(false, "appendBare"), korvane::bench::ratioAtMost(3.0));
    // The same chart on the axis of a planned run: the samples stay within both scales.
    view.rootObject()->setProperty("useChart", true);
    QMetaObject::invokeMethod(view.rootObject(), "planAhead");
    waitForFrame(view);
    korvane::bench::alternatedRounds("appendSample, planned axis", ROUNDS, side(true, "appendChart"),
                                     side(false, "appendBare"), korvane::bench::ratioAtMost(3.0));
    return 0;
}
