#pragma once

#include "korvane_datastructures_sensors_messages.pb.h"
#include "korvane_datastructures_wireless_sensors.pb.h"
#include "korvane_vex_sensor_events.pb.h"

// The touch interface's sensor records (SensorData) filled from a sensor of the event
// stream and from a wireless scan entry.
namespace korvane::vex {

// uuid, type name, model and serial number; SENSOR_TYPE through the backend's kinds; slot
// with the channel derived from it (the event's own channel is not used); the sensor's own
// name without the composed fallback; parameters copied; channel and sw_version empty.
proto::korvane::ds::sensorsmessages::SensorData sensorDataFromEventSensor(
    const proto::korvane::ds::sensorevents::UnifiedSensor& sensor);

// A wireless sensor found by a scan: identity copied (eType value by value), slot "ZOV",
// channel WIRELESS, channel text empty and both intervals -1.
proto::korvane::ds::sensorsmessages::SensorData sensorDataFromWirelessEntry(
    const proto::korvane::ds::wireless::AvailableWirelessSensorInfo& entry);

}  // namespace korvane::vex
