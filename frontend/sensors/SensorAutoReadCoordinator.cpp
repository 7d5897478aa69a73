/*
 * Tracks auto-read requests by sensor UUID: requestAutoRead() starts a timer and announces the
 * request, and acceptance, rejection or the time-out removes it again. The active state is kept
 * apart, so updateAutoReadStatus() leaves a pending request running.
 */
#include "frontend/sensors/SensorAutoReadCoordinator.h"

namespace korvane::frontend::sensors {

bool SensorAutoReadCoordinator::requestAutoRead(const QString& sensorUuid, const QString& measurementMode) {
    if (sensorUuid.isEmpty() || isAutoReadPending(sensorUuid)) return false;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kRequestTimeoutMs);
    connect(timer, &QTimer::timeout, this, [this, sensorUuid] {
        clearPendingRequest(sensorUuid);
        emit autoReadRequestTimedOut(sensorUuid);
    });
    // Stored before the signal goes out, so a directly connected slot can accept or reject at once
    // and find the entry.
    pending.insert(sensorUuid, timer);
    timer->start();
    emit autoReadStartRequested(sensorUuid, measurementMode);
    return true;
}

void SensorAutoReadCoordinator::acceptAutoReadRequest(const QString& sensorUuid) { clearPendingRequest(sensorUuid); }

void SensorAutoReadCoordinator::updateAutoReadStatus(const QString& sensorUuid, bool active) {
    activeStates.insert(sensorUuid, active);
    emit autoReadStatusChanged(sensorUuid, active);
}

void SensorAutoReadCoordinator::rejectAutoReadRequest(const QString& sensorUuid) {
    clearPendingRequest(sensorUuid);
    activeStates.remove(sensorUuid);
}

bool SensorAutoReadCoordinator::isAutoReadPending(const QString& sensorUuid) const {
    return pending.contains(sensorUuid);
}

bool SensorAutoReadCoordinator::isAutoReadActive(const QString& sensorUuid) const {
    return activeStates.value(sensorUuid, false);
}

void SensorAutoReadCoordinator::clearPendingRequest(const QString& sensorUuid) {
    // take() removes the entry first, so a second call finds null and returns. The timer may be
    // the one whose timeout is being handled, hence deleteLater() instead of delete.
    const QPointer<QTimer> timer = pending.take(sensorUuid);
    if (!timer) return;
    timer->stop();
    timer->deleteLater();
}

}  // namespace korvane::frontend::sensors
