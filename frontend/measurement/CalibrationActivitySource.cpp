/*
 * Folds the state of several controllers into one running flag, knowing them only as QObjects with
 * a state property. The notify signal of an accepted controller leads to updateRunning, which
 * rechecks the whole list and signals only a change of the result. stopActivity does not clear the
 * flag itself; that follows when the controllers report their new state.
 */
#include "frontend/measurement/CalibrationActivitySource.h"

#include <QDebug>
#include <QMetaMethod>
#include <QMetaProperty>

#include <algorithm>

namespace korvane::sensor {

namespace {

const char* const kStateProperty = "state";

bool isRunning(const QObject* controller) {
    const QString state = controller->property(kStateProperty).toString();
    return !state.isEmpty() && state != QLatin1String("STATE_IDLE") && state != QLatin1String("STATE_INITIALIZED");
}

}  // namespace

void CalibrationActivitySource::watchController(QObject* controller) {
    if (!controller) return;
    const QMetaObject* meta = controller->metaObject();
    const int index = meta->indexOfProperty(kStateProperty);
    if (index < 0 || !meta->property(index).hasNotifySignal()) {
        qWarning().noquote() << QStringLiteral("CalibrationActivitySource: ") + QLatin1String(meta->className()) +
                                    QStringLiteral(" has no notifying state property");
        return;
    }
    controllers.append(controller);
    // The notify signal is known only at run time, so the connection is made with QMetaMethod
    // objects, and the slot's name here must match its declaration.
    const int slot = metaObject()->indexOfSlot("updateRunning()");
    connect(controller, meta->property(index).notifySignal(), this, metaObject()->method(slot));
    // Destroying a running controller also has to end the activity; its QPointer is null by then
    // and drops out of the check.
    connect(controller, &QObject::destroyed, this, &CalibrationActivitySource::updateRunning, Qt::QueuedConnection);
    updateRunning();
}

void CalibrationActivitySource::stopActivity() {
    for (const QPointer<QObject>& controller : controllers)
        if (controller && isRunning(controller)) QMetaObject::invokeMethod(controller, "cancelCalibration");
}

void CalibrationActivitySource::updateRunning() {
    const bool now = std::any_of(controllers.begin(), controllers.end(),
                                 [](const QPointer<QObject>& controller) { return controller && isRunning(controller); });
    if (now == running) return;
    running = now;
    emit activityRunningChanged();
}

}  // namespace korvane::sensor
