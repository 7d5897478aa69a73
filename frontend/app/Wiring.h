#pragma once

#include <functional>

class QCoreApplication;
class QQmlApplicationEngine;
class QUrl;
class SystemEventThread;

namespace korvane::frontend::sensors {
class SensorListService;
}

// The start-up's signal connections, in the order the body makes them.
namespace korvane::frontend::app::wiring {

// Row 4: aboutToQuit runs the system-event thread's stop step, directly.
void connectStopStep(QCoreApplication& application, SystemEventThread& systemEvents);

// Rows 30 and 31: the load check, then the start step, both queued on the engine's objectCreated.
void connectStartSteps(QQmlApplicationEngine& engine, QCoreApplication& application, SystemEventThread& systemEvents,
                       const QUrl& mainUrl, std::function<void()> startStorageWatcher);

// The sensor event stream runs while a user is logged in; called now and on every change of the
// login state.
void applyLoginState(korvane::frontend::sensors::SensorListService& sensors, bool loggedIn);

}  // namespace korvane::frontend::app::wiring
