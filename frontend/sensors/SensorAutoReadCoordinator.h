/*
 * Lets QML and C++ request an auto-read for a sensor and learn by signal whether it started,
 * changed state or went unanswered.
 */
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace korvane::frontend::sensors {

// Bookkeeping of sensor-initiated auto-reads: one pending request per sensor, dropped after a
// time-out, and the last reported active state.
class SensorAutoReadCoordinator : public QObject {
    Q_OBJECT

public:
    // In milliseconds, counted from the request: one made at 10000 and not answered is dropped at
    // about 13000, after which the sensor can be requested again.
    static constexpr int kRequestTimeoutMs = 3000;

    explicit SensorAutoReadCoordinator(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool requestAutoRead(const QString& sensorUuid, const QString& measurementMode);
    Q_INVOKABLE void acceptAutoReadRequest(const QString& sensorUuid);
    Q_INVOKABLE void updateAutoReadStatus(const QString& sensorUuid, bool active);
    Q_INVOKABLE void rejectAutoReadRequest(const QString& sensorUuid);
    Q_INVOKABLE bool isAutoReadPending(const QString& sensorUuid) const;
    Q_INVOKABLE bool isAutoReadActive(const QString& sensorUuid) const;

signals:
    void autoReadStartRequested(const QString& sensorUuid, const QString& measurementMode);
    void autoReadStatusChanged(const QString& sensorUuid, bool active);
    void autoReadRequestTimedOut(const QString& sensorUuid);

private:
    void clearPendingRequest(const QString& sensorUuid);

    // The timers are children of the coordinator; QPointer turns null should one be deleted
    // elsewhere.
    QHash<QString, QPointer<QTimer>> pending;
    // A sensor without an entry reads as inactive, which is also its state after a rejection.
    QHash<QString, bool> activeStates;
};

}  // namespace korvane::frontend::sensors
