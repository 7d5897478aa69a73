/*
 * Remembers per sensor identifier the read time of the reading taken last and hands it to the
 * sensor's own check; 0 stands for nothing taken.
 */
#include "frontend/sensors/TakenReadings.h"

#include "frontend/sensors/SensorAdapter.h"

namespace korvane::frontend::sensors {

bool TakenReadings::current(const SensorAdapter& sensor, qint64 nowMs, QString* why) const {
    return sensor.valuesCurrent(lastTaken.value(sensor.sensorUuid(), 0), nowMs, why);
}

bool TakenReadings::awaitsNext(const SensorAdapter& sensor, qint64 nowMs) const {
    const qint64 taken = lastTaken.value(sensor.sensorUuid(), 0);
    // Passing 0 leaves the taken reading out of the check, so the sensor judges this same reading
    // without it.
    return taken != 0 && sensor.measuredAtMs() == taken && sensor.valuesCurrent(0, nowMs);
}

void TakenReadings::take(const SensorAdapter& sensor) { lastTaken.insert(sensor.sensorUuid(), sensor.measuredAtMs()); }

}  // namespace korvane::frontend::sensors
