#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/SensorKinds.h"
#include "korvane_vex_sensor_events.pb.h"
#include "korvane_datastructures_wireless_sensors.pb.h"

// Derivation of the sensor events of one detection cycle from the sensor picture, and the
// fields of a sensor that follow from its record.
namespace korvane::vex {

using SensorEvent = proto::korvane::ds::sensorevents::SensorEvent;
using UnifiedSensor = proto::korvane::ds::sensorevents::UnifiedSensor;
using WirelessState = proto::korvane::ds::wireless::AvailableWirelessSensorsResponse;
// Wireless sensor identifier -> actual connection state.
using WirelessStates = std::map<std::string, std::string>;

// Fills the fields of a sensor that derive from its kind, slot and flags: sensor_type from
// the backend's kind, connection and channel type from the slot, the composed name when the
// sensor has none, is_available, the two AutoRead summaries and unsupported_type (kind 0
// always, kind 7 never, every other kind when it has no type handler; with an empty type
// registry every kind but 0 counts as supported).
void completeUnifiedSensor(UnifiedSensor& sensor, SensorKind kind, bool registryEmpty,
                           bool hasTypeHandler);

// Remembers what one cycle saw and derives the next cycle's events in their order:
// disconnections (previous order), connections (list order), the data update, the adapter
// change, then a scan update or a state change of the wireless sensors.
class SensorEventDetectorState {
public:
  // The events of one cycle. sensors: every sensor with live data, in list order;
  // wireless: the wireless list when the cycle obtained one.
  std::vector<SensorEvent> computeSensorEvents(std::int64_t timestampMs,
                                               const std::vector<UnifiedSensor>& sensors,
                                               const std::optional<WirelessState>& wireless);

  // The first message of a stream: the last cycle's picture, with the wireless state when
  // that cycle obtained one.
  SensorEvent makeSnapshotEvent() const;

private:
  SensorEvent listEvent(proto::korvane::ds::sensorevents::SensorEventType type) const;
  // Adds the last cycle's sensors to the event, each wireless one with its entry of that
  // cycle's wireless list.
  void appendUnifiedSensors(SensorEvent& event) const;
  void addWirelessEvents(std::vector<SensorEvent>& events, const WirelessState& wireless);

  std::int64_t lastTimestampMs_ = 0;
  std::vector<UnifiedSensor> lastSensors_;
  std::optional<WirelessState> lastWireless_;
  int lastAdapterCount_ = 0;
  WirelessStates lastWirelessStates_;
};

}  // namespace korvane::vex
