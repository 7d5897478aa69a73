#pragma once

#include <QJSValue>
#include <QObject>
#include <QQuickWindow>

#include <deque>
#include <functional>

// Start-up reads that the first screen does not need, of the object graph and of the views. They
// run after the main window has shown its first frame, one per pass of the event loop, so the
// screen is drawn and answers touches between them and fills in as each read answers. A read
// given after the first frame runs at once.
class FirstFrameReads : public QObject {
    Q_OBJECT

public:
    using Read = std::function<void()>;

    explicit FirstFrameReads(QObject* parent = nullptr);

    void add(Read read);
    // A view's read: a function without arguments.
    Q_INVOKABLE void whenShown(const QJSValue& read);
    // After the window's first frame; without a window, in the next pass of the event loop.
    Q_INVOKABLE void startAfterFirstFrame(QQuickWindow* window);
    int pending() const { return int(reads.size()); }
    // Drops the reads not yet run, before the engine that made the views' reads goes.
    void clear() { reads.clear(); }

private:
    void start();
    void runNext();

    std::deque<Read> reads;
    QMetaObject::Connection firstFrame;
    bool started = false;
};
