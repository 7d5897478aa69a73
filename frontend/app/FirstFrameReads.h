#pragma once

#include <QObject>

#include <deque>
#include <functional>

class QQuickWindow;

// Start-up reads that the first screen does not need. They run after the main window has shown
// its first frame, one per pass of the event loop, so the screen is drawn and answers touches
// between them and fills in as each read answers.
class FirstFrameReads : public QObject {
public:
    using Read = std::function<void()>;

    void add(Read read);
    // After the window's first frame; without a window, in the next pass of the event loop.
    void startAfterFirstFrame(QQuickWindow* window);
    int pending() const { return int(reads.size()); }

private:
    void runNext();

    std::deque<Read> reads;
    QMetaObject::Connection firstFrame;
    bool started = false;
};
