/*
 * Drives a measurement controller known only by its property and method names: its notify signal
 * is passed on as activityRunningChanged, and a start merely emits runRequested for others to act
 * on.
 */
#include "frontend/measurement/TessaroMethodExecutor.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace korvane::tessaro::frontend {

TessaroMethodExecutor::TessaroMethodExecutor(int kind, QString name, QObject* controller,
                                             PreviewProvider previewProvider, QObject* parent)
    : IMethodExecutor(parent), methodKind(kind), name(std::move(name)), controller(controller),
      preview(std::move(previewProvider)) {
    if (controller == nullptr) return;
    const QMetaObject* meta = controller->metaObject();
    const int index = meta->indexOfProperty("measurementRunning");
    // Without a notify signal there is nothing to pass on, though the state can still be asked.
    if (index < 0 || !meta->property(index).hasNotifySignal()) return;
    const int changed = metaObject()->indexOfSignal("activityRunningChanged()");
    QObject::connect(controller, meta->property(index).notifySignal(), this, metaObject()->method(changed));
}

bool TessaroMethodExecutor::activityRunning() const {
    // The QPointer turns null when the controller is destroyed, which then reads as not running.
    return controller && controller->property("measurementRunning").toBool();
}

void TessaroMethodExecutor::stopActivity() {
    if (controller) QMetaObject::invokeMethod(controller, "cancelMeasurement");
}

bool TessaroMethodExecutor::start(const QString& methodUuid) {
    // True means the request was emitted, not that a run began.
    emit runRequested(methodUuid);
    return true;
}

}  // namespace korvane::tessaro::frontend
