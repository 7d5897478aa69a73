/*
 * Forwards the execution host's calls to the free measurement controller and relays its auto-read
 * changes as activity changes. The controller is held weakly, so once it is gone the executor
 * reports no activity, offers no preview model and refuses a start.
 */
#include "frontend/measurement/FreeMeasurementExecutor.h"

#include "frontend/measurement/MethodExecutionHost.h"

namespace korvane::sensor {

FreeMeasurementExecutor::FreeMeasurementExecutor(FreeMeasurementController* controller, QObject* parent)
    : IMethodExecutor(parent), controller(controller) {
    if (controller != nullptr) {
        connect(controller, &FreeMeasurementController::autoReadRunningChanged, this,
                &IActivitySource::activityRunningChanged);
    }
}

bool FreeMeasurementExecutor::activityRunning() const { return controller && controller->autoReadRunning(); }

void FreeMeasurementExecutor::stopActivity() {
    if (controller) controller->stopAllAutoReads();
}

int FreeMeasurementExecutor::kind() const { return static_cast<int>(MethodExecutionHost::FreeMeasurement); }

QAbstractItemModel* FreeMeasurementExecutor::previewModel() const {
    return controller ? controller->connectedSensors() : nullptr;
}

bool FreeMeasurementExecutor::start(const QString& methodUuid) {
    if (!controller) return false;
    // Only the request goes out here; true means it was emitted, not that a measurement is
    // running.
    emit runRequested(methodUuid);
    return true;
}

}  // namespace korvane::sensor
