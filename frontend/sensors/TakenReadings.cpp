#include "frontend/sensors/TakenReadings.h"

#include "frontend/sensors/SensorAdapter.h"

namespace korvane::frontend::sensors {

bool TakenReadings::current(const SensorAdapter& sensor, qint64 nowMs, QString* why) const {
    return sensor.valuesCurrent(lastTaken.value(sensor.sensorUuid(), 0), nowMs, why);
}

void TakenReadings::take(const SensorAdapter& sensor) { lastTaken.insert(sensor.sensorUuid(), sensor.measuredAtMs()); }

}  // namespace korvane::frontend::sensors
