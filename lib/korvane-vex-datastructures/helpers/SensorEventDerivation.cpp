/*
 * Compares each cycle's sensors and wireless list with those remembered from earlier cycles and
 * turns the differences into events. Sensors are matched by uuid alone, wireless entries by
 * identifier and connection state. computeSensorEvents first derives the disconnections and
 * connections from the old picture, then replaces it, then builds the list and wireless events
 * from the new one. makeSnapshotEvent reads the same remembered picture, so it shows the last
 * computed cycle. The class does no locking of its own.
 */
#include "helpers/SensorEventDerivation.h"

#include <algorithm>

#include "helpers/Channels.h"
#include "helpers/SensorReadings.h"

namespace korvane::vex {

namespace evpb = proto::korvane::ds::sensorevents;
namespace wlpb = proto::korvane::ds::wireless;

namespace {

bool listsSensor(const std::vector<UnifiedSensor>& sensors, const std::string& uuid) {
  return std::any_of(sensors.begin(), sensors.end(),
                     [&](const UnifiedSensor& s) { return s.uuid() == uuid; });
}

// Wireless sensor identifier -> actual connection state; a later entry of an identifier wins.
WirelessStates wirelessStates(const WirelessState& wireless) {
  WirelessStates states;
  for (const auto& entry : wireless.sensors()) {
    // Assigning by identifier makes the map independent of list order, so a reordered list does
    // not count as a change.
    states[entry.unique_id()] = entry.actual_connection_state();
  }
  return states;
}

// Equal sizes plus every current identifier being known before means the two key sets are equal;
// without the size test a vanished sensor would go unnoticed.
bool sameIdentifiers(const WirelessStates& previous, const WirelessStates& current) {
  return previous.size() == current.size() &&
         std::all_of(current.begin(), current.end(),
                     [&](const auto& pair) { return previous.count(pair.first) > 0; });
}

// The pointer refers into the passed list and is valid only while that list is unchanged; null
// when the identifier is not listed.
const wlpb::AvailableWirelessSensorInfo* findEntry(const WirelessState& wireless,
                                                   const std::string& uuid) {
  for (const auto& entry : wireless.sensors()) {
    if (entry.unique_id() == uuid) return &entry;
  }
  return nullptr;
}

}  // namespace

void completeUnifiedSensor(UnifiedSensor& sensor, SensorKind kind, bool registryEmpty,
                           bool hasTypeHandler) {
  sensor.set_sensor_type(sensorTypeFromKind(kind));
  sensor.set_connection_type(sensorConnectionTypeFromSlot(sensor.slot()));
  sensor.set_channel_type(channelMessageTypeFromSlot(sensor.slot()));
  // Reads the sensor's own name and overwrites it with the display name, so the original is gone
  // from the record afterwards.
  sensor.set_sensor_name(displaySensorName(sensor.sensor_name(), sensor.model(), sensor.serial_no()));
  sensor.set_is_available(sensor.connection_state() != evpb::CONN_STATE_DISCONNECTED);
  sensor.set_autoread_requested(sensor.autoread_running() || sensor.autoread_requested_by_sensor());
  sensor.set_autoread_active(sensor.autoread_running());
  bool unsupported = false;
  if (kind == SensorKind::kUnknown) {
    unsupported = true;
  } else if (kind != SensorKind::kUninitialized) {
    // With a filled registry, a known kind without a handler is unsupported; with an empty
    // registry the same kind passes, as nothing can be concluded from a missing handler.
    unsupported = !registryEmpty && !hasTypeHandler;
  }
  sensor.set_unsupported_type(unsupported);
}

std::vector<SensorEvent> SensorEventDetectorState::computeSensorEvents(
    std::int64_t timestampMs, const std::vector<UnifiedSensor>& sensors,
    const std::optional<WirelessState>& wireless) {
  std::vector<SensorEvent> events;
  // Both comparison loops need the previous cycle's list, so they must run before lastSensors_ is
  // replaced below.
  for (const auto& old : lastSensors_) {
    if (listsSensor(sensors, old.uuid())) continue;
    SensorEvent& event = events.emplace_back();
    event.set_event_type(evpb::SENSOR_DISCONNECTED);
    event.set_disconnected_sensor_uuid(old.uuid());
  }
  for (const auto& sensor : sensors) {
    if (listsSensor(lastSensors_, sensor.uuid())) continue;
    SensorEvent& event = events.emplace_back();
    event.set_event_type(evpb::SENSOR_CONNECTED);
    *event.mutable_sensor() = sensor;
    // Wireless details travel only in the list events, where appendUnifiedSensors attaches them
    // from the current wireless list.
    event.mutable_sensor()->clear_wireless_info();
  }

  // From here on the members describe the current cycle. listEvent reads them, so the data update
  // would carry the old sensors if it were built earlier.
  lastTimestampMs_ = timestampMs;
  lastSensors_ = sensors;
  lastWireless_ = wireless;  // the snapshot shows only what this cycle obtained

  if (!sensors.empty()) events.push_back(listEvent(evpb::SENSOR_DATA_UPDATE));
  // Without a wireless list the adapter count and states are left alone, so the next list obtained
  // is compared with the last one seen, not with an empty one.
  if (wireless) addWirelessEvents(events, *wireless);
  // Connection, disconnection and wireless events have no time yet; this gives the whole cycle one
  // common timestamp.
  for (auto& event : events) event.set_timestamp_ms(timestampMs);
  return events;
}

void SensorEventDetectorState::addWirelessEvents(std::vector<SensorEvent>& events,
                                           const WirelessState& wireless) {
  auto wirelessEvent = [&](evpb::SensorEventType type) {
    SensorEvent& event = events.emplace_back();
    event.set_event_type(type);
    event.set_adapter_count(wireless.adapter_count());
    *event.mutable_wireless_state() = wireless;
  };
  // The remembered count starts at 0, so a first list with one adapter reports a change and one
  // with none does not.
  if (wireless.adapter_count() != lastAdapterCount_) wirelessEvent(evpb::WIRELESS_ADAPTER_CHANGED);

  WirelessStates current = wirelessStates(wireless);
  if (current != lastWirelessStates_) {
    // If A merely goes from one state to another, this is a state change; if B joins A or A
    // vanishes, it is a scan update, even when states changed too.
    wirelessEvent(sameIdentifiers(lastWirelessStates_, current) ? evpb::WIRELESS_SENSOR_STATE_CHANGED
                                                                : evpb::WIRELESS_SCAN_UPDATE);
  }
  lastAdapterCount_ = wireless.adapter_count();
  // Moves current away, so this has to stay after its last use.
  lastWirelessStates_ = std::move(current);
}

SensorEvent SensorEventDetectorState::listEvent(evpb::SensorEventType type) const {
  SensorEvent event;
  event.set_event_type(type);
  event.set_timestamp_ms(lastTimestampMs_);
  appendUnifiedSensors(event);
  return event;
}

void SensorEventDetectorState::appendUnifiedSensors(SensorEvent& event) const {
  for (const auto& sensor : lastSensors_) {
    UnifiedSensor* listed = event.add_sensors();
    *listed = sensor;
    // Drops whatever the caller left in the field, so only an entry of the last cycle's list can
    // appear.
    listed->clear_wireless_info();
    if (!lastWireless_ || sensor.connection_type() != evpb::CONN_TYPE_WIRELESS) continue;
    if (const auto* entry = findEntry(*lastWireless_, sensor.uuid())) {
      *listed->mutable_wireless_info() = *entry;
    }
  }
}

SensorEvent SensorEventDetectorState::makeSnapshotEvent() const {
  SensorEvent event = listEvent(evpb::SENSOR_LIST_SNAPSHOT);
  // Stays unset when the last cycle obtained no wireless list, although older adapter counts are
  // still remembered for comparison.
  if (lastWireless_) {
    event.set_adapter_count(lastWireless_->adapter_count());
    *event.mutable_wireless_state() = *lastWireless_;
  }
  return event;
}

}  // namespace korvane::vex
