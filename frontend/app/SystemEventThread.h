#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class QCoreApplication;
class QThread;

// The thread that reads the system service's event stream, with its start and stop steps. The
// listener (slots startListening and stopListening) is moved into the thread; it may be absent,
// and the thread then runs an empty event loop.
//
// Threads: the GUI thread starts and stops it; the listener runs on listenerThread, which the
// application owns (its parent). It only points to the listener.
class SystemEventThread {
public:
    static constexpr unsigned long STOP_TIMEOUT_MS = 5000;

    // The thread is a child of the application and lives until the application is destroyed.
    SystemEventThread(QCoreApplication& application, QObject* listener, std::function<void()> signalReady,
                      unsigned long stopTimeoutMs = STOP_TIMEOUT_MS);
    // Runs the stop step when it was not run: the application must not destroy a running thread.
    ~SystemEventThread();
    SystemEventThread(const SystemEventThread&) = delete;
    SystemEventThread& operator=(const SystemEventThread&) = delete;

    QThread* thread() const { return listenerThread; }
    // Moves the listener into the thread.
    void attach(QObject* listener);
    // The thread's start opens the attached listener's stream.
    void connectStart();

    // Queued events of the listener reach the controller's systemEventReceivedX.
    static void connectEvents(QObject* listener, QObject* controller);

    // First slot of the engine's objectCreated: a missing main view ends the loop with -1.
    static void loadCheck(QObject* created, const QUrl& url, const QUrl& mainUrl,
                          const std::function<void()>& startStorageWatcher);
    // Second slot: starts the thread and signals readiness once the main view exists.
    void start(QObject* created);
    // Slot of aboutToQuit: cancels the stream, then waits for the thread, at most the timeout.
    void stop();

private:
    QThread* listenerThread;
    QObject* listener = nullptr;
    std::function<void()> signalReady;
    unsigned long stopTimeoutMs;
};
