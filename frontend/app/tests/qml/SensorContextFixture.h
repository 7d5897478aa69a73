#pragma once

#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/sensors/SensorListModel.h"

#include <QVariantMap>

// "_context" of the runners whose screens show sensors: the context names, a list of four slots
// and connected sensors made from a few properties.
class SensorContextFixture : public ContextWriter {
    Q_OBJECT
    Q_PROPERTY(QObject* sensorList READ sensorList CONSTANT)

public:
    explicit SensorContextFixture(QQmlContext* context);

    QObject* sensorList() { return &sensors; }

    // A connected sensor: uuid, type, slot, channel (1 to 4), mode, unit, value, temperature, and
    // optional calibration buffers; valid calibration, cap "CAP-1"; its values read now.
    Q_INVOKABLE QObject* addSensor(const QVariantMap& p);
    // A new reading of the main value, read now.
    Q_INVOKABLE void setValue(QObject* sensor, double value);
    // The sensor's values read ageMs ago (not current beyond the limit), the sensor reported
    // connected or not.
    Q_INVOKABLE void setReadAge(QObject* sensor, int ageMs, bool reportedConnected = true);
    Q_INVOKABLE void clearSensors();

private:
    SensorListModel sensors;
};
