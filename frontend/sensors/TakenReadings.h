#pragma once

#include <QHash>
#include <QString>

class SensorAdapter;

namespace korvane::frontend::sensors {

// The readings one user of sensor values (a logger run, an OUR/SOUR run, the free measurement)
// took last from each sensor: a value it stores or uses as measured must be current by the
// sensor's check against the reading taken before it from that sensor.
class TakenReadings {
public:
    // Whether the sensor's values are current for this user at nowMs (the host's monotonic
    // clock); why says why not.
    bool current(const SensorAdapter& sensor, qint64 nowMs, QString* why = nullptr) const;
    // Whether the sensor still shows the very reading this user took last, while that reading is
    // within the limit and the sensor connected: the next reading is due, not missing.
    bool awaitsNext(const SensorAdapter& sensor, qint64 nowMs) const;
    // The sensor's values were stored or used: the next use needs a later reading.
    void take(const SensorAdapter& sensor);
    // A new run: nothing taken yet.
    void clear() { lastTaken.clear(); }

private:
    // Read times of the last taken values, by sensor identifier.
    QHash<QString, qint64> lastTaken;
};

}  // namespace korvane::frontend::sensors
