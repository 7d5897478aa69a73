#pragma once

#include <functional>

class QCoreApplication;
class QQmlApplicationEngine;
class QUrl;
class SystemEventThread;

// The start-up's signal connections, in the order the body makes them.
namespace korvane::frontend::app::wiring {

// Row 4: aboutToQuit runs the system-event thread's stop step, directly.
void connectStopStep(QCoreApplication& application, SystemEventThread& systemEvents);

// Rows 30 and 31: the load check, then the start step, both queued on the engine's objectCreated.
void connectStartSteps(QQmlApplicationEngine& engine, QCoreApplication& application, SystemEventThread& systemEvents,
                       const QUrl& mainUrl, std::function<void()> startStorageWatcher);

}  // namespace korvane::frontend::app::wiring
