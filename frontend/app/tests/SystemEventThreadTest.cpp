// The system-event thread's start and stop steps with stand-in listeners.
#include "frontend/core/services/SystemEventNotificationQtWrapper.h"
#include "frontend/app/SystemEventThread.h"
#include "frontend/app/Wiring.h"
#include "frontend/core/tests/StderrCapture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

// Blocks in startListening until stopListening releases it, like a cancelled stream; can send
// events from the listener thread first.
class BlockingListener : public QObject {
    Q_OBJECT

public:
    int eventsToSend = 0;
    // Atomic because the listener's thread writes it while the test thread polls it through
    // QTRY_VERIFY.
    std::atomic<bool> listening{false};

public slots:
    void startListening() {
        listening = true;
        for (int i = 1; i <= eventsToSend; ++i) {
            auto event = std::make_shared<proto::korvane::ds::systemservice::SystemEventNotification>();
            // The stamps count up from 1, so two events carry 1 and 2 and a receiver can check
            // their order.
            event->set_ts(i);
            emit systemEventReceived(event);
        }
        // Blocks the thread inside this slot, so its event loop cannot deliver a queued call
        // meanwhile. The semaphore starts at zero and keeps an early release, so a stop that comes
        // before this line is not lost.
        released.acquire();
        listening = false;
    }
    // Has to be called directly from another thread: queued to the blocked one, it would wait
    // behind startListening for good.
    void stopListening() { released.release(); }

signals:
    void systemEventReceived(SystemEventNotificationQtWrapper event);

private:
    QSemaphore released;
};

// Ignores the cancel and never returns by itself.
class StuckListener : public QObject {
    Q_OBJECT

public:
    std::atomic<bool> listening{false};

public slots:
    void startListening() {
        listening = true;
        // The slot never returns to the thread's event loop, so quit() has no effect and only
        // terminating ends the thread.
        for (;;) {
            QThread::msleep(10);
        }
    }
    void stopListening() {}
};

// Records the events on the GUI thread.
class EventRecorder : public QObject {
    Q_OBJECT

public:
    QList<qint64> stamps;
    QList<QThread*> threads;

public slots:
    void systemEventReceivedX(SystemEventNotificationQtWrapper event) {
        // A null event is recorded as -1, which keeps stamps and threads the same length.
        stamps << (event ? event->ts() : -1);
        threads << QThread::currentThread();
    }
};

// Where a case starts a thread, the listener is made before the SystemEventThread, so it is still
// there when the thread is stopped. StderrCapture is made just before stop(), which keeps the
// lines of construction and start out of the checks.
class SystemEventThreadTest : public QObject {
    Q_OBJECT

private:
    static QStringList linesWith(const QStringList& lines, const QString& part) {
        return lines.filter(part);
    }

private slots:
    void neverStartedWritesOnlyTheTwoLines() {
        SystemEventThread events(*qApp, nullptr, {});
        StderrCapture capture;
        events.stop();
        const QStringList lines = capture.lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("Stopping system event listener thread..."));
        QVERIFY(lines[1].contains("System event listener thread stopped."));
    }

    void startWaitsForTheRootObject() {
        BlockingListener listener;
        int ready = 0;
        SystemEventThread events(*qApp, &listener, [&ready] { ++ready; });
        // A null root neither runs the thread nor calls the callback, and the same object can
        // still be started afterwards: ready stays 0 here and becomes 1 with a real root.
        events.start(nullptr);
        QVERIFY(!events.thread()->isRunning());
        QCOMPARE(ready, 0);
        QObject root;
        events.start(&root);
        QCOMPARE(ready, 1);
        QTRY_VERIFY(listener.listening);
        events.stop();
        QVERIFY(events.thread()->isFinished());
    }

    void stopCancelsAnOpenStreamWithoutWarning() {
        BlockingListener listener;
        SystemEventThread events(*qApp, &listener, {});
        QObject root;
        events.start(&root);
        // Wait until the listener is in its slot, so that stop() has an open stream to cancel and
        // not a thread still starting up.
        QTRY_VERIFY(listener.listening);
        QElapsedTimer clock;
        clock.start();
        StderrCapture capture;
        events.stop();
        const QStringList lines = capture.lines();
        // The limit lies far below the 5000 ms that the stuck listener costs, so a stop that ran
        // into the timeout would fail here.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(linesWith(lines, "did not stop gracefully").isEmpty());
        QVERIFY(!listener.listening);
    }

    // An owner that goes without the stop step (the event loop left by an exception) must not
    // leave the thread running: the application would then destroy a running QThread and abort.
    void aThreadLeftRunningIsStoppedWhenItsOwnerGoes() {
        BlockingListener listener;
        QThread* thread = nullptr;
        {
            SystemEventThread events(*qApp, &listener, {});
            // Kept for use after the inner scope, so the case relies on the QThread outliving the
            // SystemEventThread.
            thread = events.thread();
            QObject root;
            events.start(&root);
            QTRY_VERIFY(listener.listening);
        }
        // Read before any clean-up and checked only after it: a failing QVERIFY returns at once,
        // which would destroy the listener under a running thread.
        const bool finished = thread->isFinished();
        if (!finished) {  // without the stop the test must not end with the thread running
            // Without this release wait() would never return, as the thread would still be blocked
            // in acquire.
            listener.stopListening();
            thread->quit();
            thread->wait();
        }
        QVERIFY(finished);
        QVERIFY(!listener.listening);
    }

    void aStuckListenerIsTerminatedAfterTheTimeout() {
        auto* listener = new StuckListener;  // its thread is terminated; the object is not reused
        SystemEventThread events(*qApp, listener, {});
        QObject root;
        events.start(&root);
        QTRY_VERIFY(listener->listening);
        QElapsedTimer clock;
        clock.start();
        StderrCapture capture;
        events.stop();
        const QStringList lines = capture.lines();
        // Termination comes only after a wait of five seconds, so this case takes at least that
        // long.
        QVERIFY(clock.elapsed() >= 5000);
        QCOMPARE(linesWith(lines, "System event listener thread did not stop gracefully, terminating...").size(), 1);
        QVERIFY(lines.last().contains("System event listener thread stopped."));
        QVERIFY(events.thread()->isFinished());
    }

    void eventsReachTheGuiThreadInOrder() {
        BlockingListener listener;
        // Set before start, because the listener's thread reads this plain int without a lock.
        listener.eventsToSend = 2;
        EventRecorder recorder;
        SystemEventThread events(*qApp, &listener, {});
        // Connected before the start, since events sent with no receiver connected are lost.
        SystemEventThread::connectEvents(&listener, &recorder);
        QObject root;
        events.start(&root);
        // The retrying compare runs the event loop, which the events from the other thread need
        // for their delivery here.
        QTRY_COMPARE(recorder.stamps.size(), 2);
        QCOMPARE(recorder.stamps, (QList<qint64>{1, 2}));
        QCOMPARE(recorder.threads.first(), QThread::currentThread());
        events.stop();
    }

    void aboutToQuitRunsTheStopStep() {
        BlockingListener listener;
        SystemEventThread events(*qApp, &listener, {});
        korvane::frontend::app::wiring::connectStopStep(*qApp, events);
        QObject root;
        events.start(&root);
        QTRY_VERIFY(listener.listening);
        // The timer fires only once exec is running; an exit called before exec would have no
        // effect.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // exec emits aboutToQuit on its way out.
        QCOMPARE(QCoreApplication::exec(), 0);
        // No case code called stop(), so a finished thread shows that aboutToQuit did it.
        QVERIFY(events.thread()->isFinished());
        // The next case runs exec again and so emits aboutToQuit again, when this local events
        // object is gone.
        QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, qApp, nullptr);
    }

    void loadCheckEndsTheLoopOnlyForAMissingMainView() {
        const QUrl main("qrc:/tessaro/qml/main.qml");
        int watcherStarts = 0;
        const auto watcher = [&watcherStarts] { ++watcherStarts; };
        QObject created;
        SystemEventThread::loadCheck(&created, main, main, watcher);
        // A null object for another URL does not count as a failed main view: the watcher starts
        // as for a created one, which makes two starts.
        SystemEventThread::loadCheck(nullptr, QUrl("qrc:/other.qml"), main, watcher);
        QCOMPARE(watcherStarts, 2);
        // Run from a timer because the check ends a running loop; exec then returns -1.
        QTimer::singleShot(0, [&] { SystemEventThread::loadCheck(nullptr, main, main, watcher); });
        // Ends the loop with 1 if the check does not, so the case fails after five seconds and
        // does not hang.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), -1);
        QCOMPARE(watcherStarts, 2);
    }
};

// Creates the application object that the cases reach through qApp.
QTEST_MAIN(SystemEventThreadTest)
#include "SystemEventThreadTest.moc"
