/*
 * Queues start-up reads until the window's first frame, then runs them one by one. add() queues
 * until start() sets the flag and calls directly afterwards; runNext() takes one read and re-arms
 * itself while others wait.
 */
#include "frontend/app/FirstFrameReads.h"

#include "logging/Logger.h"

#include <QTimer>

using korvane::logging::logWarning;

FirstFrameReads::FirstFrameReads(QObject* parent) : QObject(parent) {}

void FirstFrameReads::add(Read read) {
    if (started) {
        read();
        return;
    }
    reads.push_back(std::move(read));
}

void FirstFrameReads::whenShown(const QJSValue& read) {
    if (!read.isCallable()) {
        logWarning() << "FirstFrameReads: a read that is no function is left out";
        return;
    }
    add([read = QJSValue(read)]() mutable {
        const QJSValue result = read.call();
        if (result.isError()) logWarning() << "FirstFrameReads: " << result.toString().toStdString();
    });
}

void FirstFrameReads::startAfterFirstFrame(QQuickWindow* window) {
    if (window == nullptr) {
        QTimer::singleShot(0, this, [this] { start(); });
        return;
    }
    // The threaded render loop swaps on its own thread: queued, so the reads run on this one.
    firstFrame = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(firstFrame);
            start();
        },
        Qt::QueuedConnection);
}

void FirstFrameReads::start() {
    // Further swaps may already be queued when the connection is cut; the flag keeps them from
    // starting a second chain.
    if (started) return;
    started = true;
    runNext();
}

void FirstFrameReads::runNext() {
    if (reads.empty()) return;
    // Taken off the queue first, so a clear() made by the read cannot destroy the function while
    // it runs.
    const Read read = std::move(reads.front());
    reads.pop_front();
    read();
    if (!reads.empty()) QTimer::singleShot(0, this, [this] { runNext(); });
}
