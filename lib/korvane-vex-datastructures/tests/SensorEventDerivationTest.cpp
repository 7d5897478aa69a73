/*
 * Feeds a detector a series of sensor lists and wireless states and checks which events come out,
 * and in which order. The detector remembers the previous cycle, so the calls within a test build
 * on each other and cannot be reordered, while each test that needs a detector starts with a new
 * one. Snapshot events are made from what the detector has stored. The later cases check the
 * fields filled in on a single sensor and the conversion of sensors and scan entries into data
 * records.
 */
#include <gtest/gtest.h>

#include "helpers/SensorEventDerivation.h"
#include "helpers/SensorEventRules.h"

namespace evpb = proto::korvane::ds::sensorevents;
namespace wlpb = proto::korvane::ds::wireless;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace vexpb = proto::korvane::ds::measurement::vex;
using namespace korvane::vex;

namespace {

// Slot "ZOV" makes the sensor wireless, any other slot wired. It gets one parameter without modes,
// enough to see whether parameters are kept or removed.
UnifiedSensor sensor(const std::string& uuid, const std::string& slot = "A") {
  UnifiedSensor s;
  s.set_uuid(uuid);
  s.set_slot(slot);
  s.set_connection_type(slot == "ZOV" ? evpb::CONN_TYPE_WIRELESS : evpb::CONN_TYPE_WIRED);
  s.add_parameters()->set_parameter_name("pH");
  return s;
}

// The desired state is fixed to "connected", so states built here differ just in adapters,
// identifiers and actual state. The entries are a list and not a map because one case needs the
// same identifier twice, in a given order.
WirelessState wireless(int adapters, std::vector<std::pair<std::string, std::string>> entries) {
  WirelessState state;
  state.set_adapter_count(adapters);
  for (const auto& [id, actual] : entries) {
    auto* entry = state.add_sensors();
    entry->set_unique_id(id);
    entry->set_actual_connection_state(actual);
    entry->set_desired_connection_state("connected");
  }
  return state;
}

// Reduces the events to their types so that one comparison checks number, kind and order together.
std::vector<int> types(const std::vector<SensorEvent>& events) {
  std::vector<int> result;
  for (const auto& e : events) result.push_back(e.event_type());
  return result;
}

}  // namespace

TEST(SensorEventDerivation, FirstCycleAnnouncesEverySensor) {
  SensorEventDetectorState detectorState;
  const auto events = detectorState.computeSensorEvents(1000, {sensor("a"), sensor("b")}, wireless(1, {}));
  // One connection per sensor, then a single data update that holds both, then the adapter event.
  // The wireless list has no entries, so no scan update follows.
  EXPECT_EQ(types(events), (std::vector<int>{evpb::SENSOR_CONNECTED, evpb::SENSOR_CONNECTED,
                                             evpb::SENSOR_DATA_UPDATE,
                                             evpb::WIRELESS_ADAPTER_CHANGED}));
  for (const auto& e : events) EXPECT_EQ(e.timestamp_ms(), 1000);
  EXPECT_EQ(events[0].sensor().uuid(), "a");
  EXPECT_EQ(events[2].sensors_size(), 2);
  EXPECT_EQ(events[3].adapter_count(), 1);
  EXPECT_TRUE(events[3].has_wireless_state());
}

TEST(SensorEventDerivation, DisconnectionsComeBeforeConnections) {
  SensorEventDetectorState detectorState;
  // Fills the detector's memory; the events of this cycle are not of interest.
  detectorState.computeSensorEvents(1, {sensor("a"), sensor("b")}, std::nullopt);
  const auto events = detectorState.computeSensorEvents(2, {sensor("b"), sensor("c")}, std::nullopt);
  // Sensor b is in both lists, so it causes neither a connection nor a disconnection and appears
  // in no event of its own.
  ASSERT_EQ(types(events), (std::vector<int>{evpb::SENSOR_DISCONNECTED, evpb::SENSOR_CONNECTED,
                                             evpb::SENSOR_DATA_UPDATE}));
  EXPECT_EQ(events[0].disconnected_sensor_uuid(), "a");
  EXPECT_EQ(events[1].sensor().uuid(), "c");
  // A list that becomes empty is announced by its disconnections alone.
  EXPECT_EQ(types(detectorState.computeSensorEvents(3, {}, std::nullopt)),
            (std::vector<int>{evpb::SENSOR_DISCONNECTED, evpb::SENSOR_DISCONNECTED}));
  // The memory is empty by now, so a second empty list has nothing left to announce.
  EXPECT_TRUE(detectorState.computeSensorEvents(4, {}, std::nullopt).empty());
}

TEST(SensorEventDerivation, WirelessListChanges) {
  SensorEventDetectorState detectorState;
  // Sets the starting point, no adapter and no entries, so that the next cycles differ from it in
  // one thing at a time.
  detectorState.computeSensorEvents(1, {}, wireless(0, {}));
  // A new identifier gives the scan update alone; its state is new too but is not announced
  // separately.
  EXPECT_EQ(types(detectorState.computeSensorEvents(2, {}, wireless(0, {{"w1", "disconnected"}}))),
            (std::vector<int>{evpb::WIRELESS_SCAN_UPDATE}));
  // Same identifiers, another actual state.
  EXPECT_EQ(types(detectorState.computeSensorEvents(3, {}, wireless(0, {{"w1", "connected"}}))),
            (std::vector<int>{evpb::WIRELESS_SENSOR_STATE_CHANGED}));
  // A changed desired state alone yields nothing.
  auto desiredOnly = wireless(0, {{"w1", "connected"}});
  desiredOnly.mutable_sensors(0)->set_desired_connection_state("unconnected");
  EXPECT_TRUE(detectorState.computeSensorEvents(4, {}, desiredOnly).empty());
  // Cycles without a wireless state keep the remembered values.
  EXPECT_TRUE(detectorState.computeSensorEvents(5, {}, std::nullopt).empty());
  // The list has one entry before and after, so a comparison of lengths would miss that w2 has
  // replaced w1.
  EXPECT_EQ(types(detectorState.computeSensorEvents(6, {}, wireless(0, {{"w2", "connected"}}))),
            (std::vector<int>{evpb::WIRELESS_SCAN_UPDATE}));
  // Two changes in one cycle give two events, the adapter first: the count goes from 0 to 2 and w2
  // disappears.
  EXPECT_EQ(types(detectorState.computeSensorEvents(7, {}, wireless(2, {}))),
            (std::vector<int>{evpb::WIRELESS_ADAPTER_CHANGED, evpb::WIRELESS_SCAN_UPDATE}));
  EXPECT_TRUE(detectorState.computeSensorEvents(8, {}, wireless(2, {})).empty());

  // An identifier listed twice counts once, with its later state.
  detectorState.computeSensorEvents(9, {}, wireless(2, {{"w1", "connected"}}));
  // The later entry says "connected", which is what the cycle before stored, so nothing is
  // reported although the first entry differs.
  EXPECT_TRUE(
      detectorState.computeSensorEvents(10, {}, wireless(2, {{"w1", "disconnected"}, {"w1", "connected"}})).empty());
  // The same two entries in the other order end in "disconnected". The set of identifiers is
  // unchanged, so this is a state change and not a scan update.
  EXPECT_EQ(types(detectorState.computeSensorEvents(11, {}, wireless(2, {{"w1", "connected"}, {"w1", "disconnected"}}))),
            (std::vector<int>{evpb::WIRELESS_SENSOR_STATE_CHANGED}));
}

TEST(SensorEventDerivation, SnapshotCarriesTheLastPictureAndWirelessInfo) {
  SensorEventDetectorState detectorState;
  // A snapshot may be asked for before the first cycle; it is then empty instead of failing.
  EXPECT_EQ(detectorState.makeSnapshotEvent().sensors_size(), 0);
  EXPECT_FALSE(detectorState.makeSnapshotEvent().has_wireless_state());
  const auto events =
      detectorState.computeSensorEvents(9, {sensor("w1", "ZOV"), sensor("a")}, wireless(1, {{"w1", "connected"}}));
  // The connection event carries the sensor without its wireless entry.
  EXPECT_FALSE(events[0].sensor().has_wireless_info());
  const auto snapshot = detectorState.makeSnapshotEvent();
  EXPECT_EQ(snapshot.event_type(), evpb::SENSOR_LIST_SNAPSHOT);
  // The time is that of the last computed cycle, not of the call that makes the snapshot.
  EXPECT_EQ(snapshot.timestamp_ms(), 9);
  ASSERT_EQ(snapshot.sensors_size(), 2);
  // The entry is joined to the sensor whose uuid equals its unique_id, here w1. Sensor a has no
  // entry and so gets no wireless info.
  EXPECT_EQ(snapshot.sensors(0).wireless_info().actual_connection_state(), "connected");
  EXPECT_FALSE(snapshot.sensors(1).has_wireless_info());
  EXPECT_EQ(snapshot.adapter_count(), 1);
  // The subscriber filter then removes what the subscriber does not ask for.
  SensorStreamRequest plain;
  // A default request asks for nothing extra: the adapter count goes back to 0 and the parameters
  // are removed, but the wireless info on the sensor itself stays.
  const auto filtered = filterEventForSubscriber(snapshot, plain);
  EXPECT_EQ(filtered->adapter_count(), 0);
  EXPECT_TRUE(filtered->sensors(0).has_wireless_info());
  EXPECT_EQ(filtered->sensors(0).parameters_size(), 0);
  // A cycle without a wireless list (discovery paused, fetch failed) leaves it out of the picture.
  detectorState.computeSensorEvents(10, {sensor("w1", "ZOV")}, std::nullopt);
  const auto withoutWireless = detectorState.makeSnapshotEvent();
  EXPECT_FALSE(withoutWireless.has_wireless_state());
  // The snapshot shows 0 adapters here, while change detection goes on comparing with the last
  // wireless state it was given. The two must be kept apart, or a pause would be reported as a
  // change.
  EXPECT_EQ(withoutWireless.adapter_count(), 0);
  EXPECT_FALSE(withoutWireless.sensors(0).has_wireless_info());
}

TEST(SensorEventDerivation, CompletedSensorFields) {
  UnifiedSensor s;
  s.set_slot("AnalogA");
  s.set_model("VX-7");
  s.set_serial_no("0042");
  s.set_autoread_requested_by_sensor(true);
  completeUnifiedSensor(s, SensorKind::kOrp, false, true);
  EXPECT_EQ(s.sensor_type(), vexpb::kSensor_Orp);
  EXPECT_EQ(s.connection_type(), evpb::CONN_TYPE_WIRED);
  // The slot AnalogA gets this channel type although the sensor is wired and available, so the
  // channel type does not tell whether a sensor can be used.
  EXPECT_EQ(s.channel_type(), smpb::NOT_CONNECTED);
  // No name was set, so model and serial number are joined; the serial is text and keeps its
  // leading zeros.
  EXPECT_EQ(s.sensor_name(), "VX-7 0042");
  EXPECT_TRUE(s.is_available());
  EXPECT_TRUE(s.autoread_requested());
  // A request made by the sensor does not count as a running auto-read.
  EXPECT_FALSE(s.autoread_active());
  EXPECT_FALSE(s.unsupported_type());

  UnifiedSensor initialising;
  completeUnifiedSensor(initialising, SensorKind::kUninitialized, false, false);
  EXPECT_EQ(initialising.sensor_type(), vexpb::kSensor_Initializing);
  // A sensor still starting up is not reported as unsupported, unlike the unknown kind below.
  EXPECT_FALSE(initialising.unsupported_type());
  UnifiedSensor other;
  completeUnifiedSensor(other, SensorKind::kUnknown, true, false);
  EXPECT_EQ(other.sensor_type(), vexpb::kSensor_Unknown);
  EXPECT_TRUE(other.unsupported_type());
  UnifiedSensor withoutHandler;
  completeUnifiedSensor(withoutHandler, SensorKind::kBod, false, false);
  // For kBod the third argument decides: false makes it unsupported, true supported. kOrp above
  // passes false too and stays supported, and kUnknown is unsupported even with true.
  EXPECT_TRUE(withoutHandler.unsupported_type());
  completeUnifiedSensor(withoutHandler, SensorKind::kBod, true, false);
  // The second call on the same object has to clear the flag left by the first, so the flag must
  // be written in both cases and not just set.
  EXPECT_FALSE(withoutHandler.unsupported_type());

  UnifiedSensor wirelessSensor;
  wirelessSensor.set_slot("ZOV");
  wirelessSensor.set_connection_state(evpb::CONN_STATE_DISCONNECTED);
  wirelessSensor.set_autoread_running(true);
  completeUnifiedSensor(wirelessSensor, SensorKind::kPh, false, true);
  EXPECT_EQ(wirelessSensor.connection_type(), evpb::CONN_TYPE_WIRELESS);
  EXPECT_EQ(wirelessSensor.channel_type(), smpb::WIRELESS);
  // The disconnected state makes the sensor unavailable; the first sensor, whose connection state
  // was left unset, was available.
  EXPECT_FALSE(wirelessSensor.is_available());
  // Set through autoread_running, which the first sensor above did not have.
  EXPECT_TRUE(wirelessSensor.autoread_active());
  EXPECT_TRUE(wirelessSensor.autoread_requested());
}

#include "helpers/SensorDataRecords.h"

TEST(SensorDataRecords, FromEventSensorAndWirelessEntry) {
  UnifiedSensor s = sensor("s1", "B");
  s.set_type_name("Balance");
  s.set_sensor_type(vexpb::kSensor_Balance);
  s.set_channel_type(smpb::USB_A);
  s.set_sensor_name("");
  s.set_model("M");
  s.set_serial_no("1");
  s.set_measurement_interval(1000);
  s.set_measured_at_ms(987654);
  const auto data = sensorDataFromEventSensor(s);
  const auto& info = data.measure_info();
  // Balance has no sensor type of its own in the record, so the enum is unknown and the type text
  // below carries the information.
  EXPECT_EQ(info.sensor_info().sensor_type(), smpb::TYPE_UNKNOWN);
  EXPECT_EQ(info.sensor_info().type(), "Balance");
  EXPECT_TRUE(info.sensor_info().sw_version().empty());
  // The slot B decides the channel type; the USB_A set on the sensor is not taken over.
  EXPECT_EQ(info.channel_type(), smpb::CH_B_VEX);
  EXPECT_TRUE(info.channel().empty());
  // An empty name stays empty here. The fallback to model and serial, which would give "M 1", is
  // not applied in this conversion.
  EXPECT_EQ(info.sensor_settings().sensor_name(), "");
  EXPECT_EQ(info.measurment_interval(), 1000);
  EXPECT_EQ(data.parameters_size(), 1);
  EXPECT_EQ(data.measured_at_ms(), 987654);

  s.set_sensor_type(vexpb::kSensor_Initializing);
  EXPECT_EQ(sensorDataFromEventSensor(s).measure_info().sensor_info().sensor_type(),
            smpb::TYPE_INITIALIZING);

  wlpb::AvailableWirelessSensorInfo entry;
  entry.set_unique_id("w1");
  entry.set_type("Ralvix_Oxygen");
  entry.set_serial_number("77");
  entry.set_etype(vexpb::kSensor_Bod);
  const auto scan = sensorDataFromWirelessEntry(entry);
  EXPECT_EQ(scan.measure_info().sensor_info().sensor_type(), smpb::TYPE_RALVIX);
  EXPECT_EQ(scan.measure_info().sensor_info().serial_no(), "77");
  // The entry names no slot; the record gets the one that stands for wireless sensors.
  EXPECT_EQ(scan.measure_info().slot(), "ZOV");
  EXPECT_EQ(scan.measure_info().channel_type(), smpb::WIRELESS);
  // The entry has no interval set, and the record shows -1 for it, which cannot be mistaken for an
  // interval such as the 1000 above.
  EXPECT_EQ(scan.measure_info().measurment_interval(), -1);
  EXPECT_EQ(scan.measure_info().min_mesurement_interval(), -1);
  EXPECT_TRUE(scan.measure_info().channel().empty());
}
