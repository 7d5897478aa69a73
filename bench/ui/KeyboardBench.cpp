// The on-screen keyboard's cost against bare Qt Quick, in one run under Xvfb with the software
// back-end: a key touch on GenericKeyboard until the field holds the character and the next
// frame is drawn, against the same key event sent to a bare TextInput; and openTextEdit until
// the first frame with its keyboard, against opening a bare Popup with one TextInput. Five
// alternated rounds a side, each the median of 40 runs.
#include "AlternatedRounds.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/themes/AppStyle.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

const int RUNS = 40;
const int ROUNDS = 5;

// Re-runs the program under a private X server when none is set.
void ensureXServer(int argc, char** argv) {
    // xvfb-run sets DISPLAY for the program it starts, so the second run returns here and does not
    // start a third.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    std::vector<char*> arguments{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                 const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x800x24")};
    // argv[0] goes along too: it is the command that xvfb-run is to start, followed by its
    // arguments.
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);
    // On success this replaces the process and does not return, so the lines below run only when
    // xvfb-run could not be started.
    execvp("xvfb-run", arguments.data());
    std::perror("xvfb-run");
    std::exit(1);
}

// Connects before it asks for the frame, so the swap cannot be missed; update() requests one even
// if nothing in the scene changed. Without a frame it gives up after 2 s and returns just the
// same, so a sample near 2000 ms points to a missing frame.
void waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
}

// An invalid QVariant stands for "no argument", so such a value cannot itself be passed to the
// function. If the invocation fails, the result stays invalid.
QVariant call(QObject* root, const char* function, const QVariant& argument = QVariant()) {
    QVariant result;
    if (argument.isValid()) {
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
    } else {
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result));
    }
    return result;
}

// prepare() runs before the timer starts and so is not counted.
double medianMs(const std::function<void()>& prepare, const std::function<void()>& timed) {
    std::vector<double> samples;
    for (int i = 0; i < RUNS; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        timed();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Puts only the middle sample in its place, which is enough here: index 20 of 40, the upper of
    // the two middle ones.
    std::nth_element(samples.begin(), samples.begin() + RUNS / 2, samples.end());
    return samples[RUNS / 2];
}


}  // namespace

int main(int argc, char** argv) {
    // Comes first because it may replace the process, and QGuiApplication needs a display. The two
    // variables below must also be set before the application is created, as Qt reads them while
    // starting.
    ensureXServer(argc, argv);
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    // The controllers are declared before the view, so the view and its scene are destroyed first.
    // They are also registered before setSource(), which needs the types the scene imports.
    CoreControllerModule module;
    TextEditController textEdit(nullptr, TextEditController::KeyboardLayout::Qwerty);
    KeyEmitterController keyEmitter;
    SelectionController selection;
    module.registerModule("Korvane.Core", 1, 0)->setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
    module.initializeControllers();
    korvane::frontend::core::registerAppStyle();

    QQuickView view;
    view.setSource(QUrl::fromLocalFile(QStringLiteral(KORVANE_BENCH_QML)));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "cannot load the benchmark scene\n");
        return 1;
    }
    view.show();
    // A window that is not exposed draws no frames, and every measurement below ends with one.
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the benchmark window was not shown\n");
        return 1;
    }
    QObject* root = view.rootObject();
    waitForFrame(view);

    // The kit is opened once just to read where the key lies. That point is reused for every
    // touch, so the keyboard has to open in the same place each time.
    call(root, "openKit");
    waitForFrame(view);
    const QPointF key = call(root, "keyCentre", 22).toPointF();  // "a"
    call(root, "closeKit");
    waitForFrame(view);
    auto* bare = call(root, "bareInputItem").value<QObject*>();
    // The kit's key rounds run with the kit open, the bare ones with it closed.
    const auto kitKey = [&] {
        call(root, "openKit");
        waitForFrame(view);
        // The field is cleared before each run because the check below expects exactly one
        // character; the second run would otherwise find "aa".
        const double ms = medianMs([&] { call(root, "clearKit"); waitForFrame(view); }, [&] {
            QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, key.toPoint());
            QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, key.toPoint());
            // Read straight after the release, so the character must have been typed by the time
            // the event calls return. The bare side makes the same check inside its timed part, so
            // both pay for it.
            if (call(root, "kitText").toString() != QLatin1String("a")) {
                std::fprintf(stderr, "the key did not type\n");
                std::exit(1);
            }
            waitForFrame(view);
        });
        call(root, "closeKit");
        waitForFrame(view);
        return ms;
    };
    const auto bareKey = [&] {
        return medianMs([&] { call(root, "clearBare"); waitForFrame(view); }, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString());
            // sendEvent() hands the event directly to the item and returns once it is handled,
            // without passing through the window or its focus.
            QCoreApplication::sendEvent(bare, &press);
            QCoreApplication::sendEvent(bare, &release);
            if (call(root, "bareText").toString() != QLatin1String("a")) {
                std::fprintf(stderr, "the bare input did not type\n");
                std::exit(1);
            }
            waitForFrame(view);
        });
    };
    // Closing is in the untimed part, so each timed run starts from a closed kit.
    const auto kitOpen = [&] {
        const double ms = medianMs([&] { call(root, "closeKit"); waitForFrame(view); }, [&] {
            call(root, "openKit");
            waitForFrame(view);
        });
        call(root, "closeKit");
        waitForFrame(view);
        return ms;
    };
    const auto bareOpen = [&] {
        const double ms = medianMs([&] { call(root, "closeBare"); waitForFrame(view); }, [&] {
            call(root, "openBare");
            waitForFrame(view);
        });
        call(root, "closeBare");
        waitForFrame(view);
        return ms;
    };
    std::printf("Xvfb, software back-end; a round's figure is the median of %d runs\n", RUNS);
    // Each of the four lambdas leaves its part of the scene closed, so the sides can alternate
    // without one being measured on top of the other.
    korvane::bench::alternatedRounds("key touch to frame", ROUNDS, kitKey, bareKey, korvane::bench::ratioAtMost(1.5));
    korvane::bench::alternatedRounds("openTextEdit to frame", ROUNDS, kitOpen, bareOpen, korvane::bench::ratioAtMost(3.0));
    return 0;
}
