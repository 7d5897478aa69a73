#include "frontend/app/FirstFrameReads.h"

#include <QQuickWindow>
#include <QTimer>

void FirstFrameReads::add(Read read) { reads.push_back(std::move(read)); }

void FirstFrameReads::startAfterFirstFrame(QQuickWindow* window) {
    if (window == nullptr) {
        QTimer::singleShot(0, this, [this] { runNext(); });
        return;
    }
    // The threaded render loop swaps on its own thread: queued, so the reads run on this one.
    firstFrame = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(firstFrame);
            if (started) return;
            started = true;
            runNext();
        },
        Qt::QueuedConnection);
}

void FirstFrameReads::runNext() {
    if (reads.empty()) return;
    const Read read = std::move(reads.front());
    reads.pop_front();
    read();
    if (!reads.empty()) QTimer::singleShot(0, this, [this] { runNext(); });
}
