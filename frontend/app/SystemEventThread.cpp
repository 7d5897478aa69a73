/*
 * Runs a listener's event stream on a thread of its own and ties that thread to the application's
 * start and end. The constructor prepares the thread, loadCheck and start react to the engine's
 * created objects, and stop ends the stream and then the thread, with the destructor as fallback.
 */
#include "frontend/app/SystemEventThread.h"

#include "frontend/core/services/SystemEventNotificationQtWrapper.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QThread>

using korvane::logging::logInformation;
using korvane::logging::logWarning;

SystemEventThread::SystemEventThread(QCoreApplication& application, QObject* listener,
                                     std::function<void()> signalReady, unsigned long stopTimeoutMs)
    : listenerThread(new QThread(&application)),
      signalReady(std::move(signalReady)),
      stopTimeoutMs(stopTimeoutMs) {
    registerSystemEventNotificationQtWrapper();
    if (listener) {
        attach(listener);
        connectStart();
    }
}

// The thread object belongs to the application, so this object must be destroyed before the
// application is.
SystemEventThread::~SystemEventThread() {
    if (listenerThread->isRunning()) {
        stop();
    }
}

// The listener must not be null or have a parent, and the call must come from the thread it lives
// in: moveToThread requires this.
void SystemEventThread::attach(QObject* streamListener) {
    listener = streamListener;
    listener->moveToThread(listenerThread);
}

// Call it after attach, and once: a second call adds a second connection, and startListening would
// run twice per start.
void SystemEventThread::connectStart() {
    if (!listener) return;
    // Queued, so that the stream runs from the thread's event loop: a thread can be terminated
    // only there, not inside the emission of started.
    QObject::connect(listenerThread, SIGNAL(started()), listener, SLOT(startListening()), Qt::QueuedConnection);
}

// The signatures are matched as text at run time. Delivery across threads needs the notification
// type registered, which the constructor does.
void SystemEventThread::connectEvents(QObject* listener, QObject* controller) {
    QObject::connect(listener, SIGNAL(systemEventReceived(SystemEventNotificationQtWrapper)), controller,
                     SLOT(systemEventReceivedX(SystemEventNotificationQtWrapper)));
}

void SystemEventThread::loadCheck(QObject* created, const QUrl& url, const QUrl& mainUrl,
                                  const std::function<void()>& startStorageWatcher) {
    if (!created && url == mainUrl) {
        QCoreApplication::exit(-1);
        return;
    }
    if (startStorageWatcher) {
        startStorageWatcher();
    }
}

void SystemEventThread::start(QObject* created) {
    if (!created) {
        return;
    }
    listenerThread->start(QThread::InheritPriority);
    if (signalReady) {
        signalReady();
    }
    logInformation() << "Orvel Trellium Tessaro Frontend is ready";
}

void SystemEventThread::stop() {
    logInformation() << "Stopping system event listener thread...";
    if (listenerThread->isRunning()) {
        if (listener) {
            // Called directly, on the stopping thread: a queued call would wait until
            // startListening returns. stopListening must therefore cope with running outside the
            // listener's thread.
            QMetaObject::invokeMethod(listener, "stopListening", Qt::DirectConnection);
        }
        listenerThread->quit();
        if (!listenerThread->wait(stopTimeoutMs)) {
            logWarning() << "System event listener thread did not stop gracefully, terminating...";
            listenerThread->terminate();
            listenerThread->wait();
        }
    }
    logInformation() << "System event listener thread stopped.";
}
