#pragma once

#include <string>

namespace korvane::sensor {

// The salinity states of oxygen sensors and BOD probes, compared exactly.
inline constexpr const char* kSalinityManual = "man";
inline constexpr const char* kSalinityAutomatic = "auto";

// The requested salinity state; a manual value or the providing sensor only for their state.
template <class S>
void copySalinity(const S& requested, S& current) {
    const std::string& state = requested.salinity_adjust_state();
    current.set_salinity_adjust_state(state);
    current.set_salinity_adjust(state == kSalinityManual || state == kSalinityAutomatic);
    if (state == kSalinityManual) current.set_salinity_man_value(requested.salinity_man_value());
    if (state == kSalinityAutomatic) {
        current.set_salinity_auto_sensor(requested.salinity_auto_sensor());
        current.set_salinity_auto_sensor_name(requested.salinity_auto_sensor_name());
    }
}

// The providing sensor as written: the sensor does not keep it.
template <class S>
void keepWrittenSalinitySource(const S& written, S& record) {
    record.set_salinity_auto_sensor(written.salinity_auto_sensor());
    record.set_salinity_auto_sensor_name(written.salinity_auto_sensor_name());
}

// Whether the probe and its stored settings both take salinity from a named sensor.
template <class S>
bool takesSalinityFromStoredSensor(const S& sensor, const S& stored) {
    return sensor.salinity_adjust_state() == kSalinityAutomatic && stored.salinity_adjust_state() == kSalinityAutomatic &&
           !stored.salinity_auto_sensor().empty();
}

}  // namespace korvane::sensor
