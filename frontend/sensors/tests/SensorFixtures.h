/*
 * Builds protobuf messages and live adapters from a few arguments, so that a test spells out only
 * what it checks. Parameters go into sensors, and sensors into a snapshot event; a disconnection
 * is an event of its own, and wireless entries are added to an existing event. Read times are
 * taken from the monotonic clock at the moment of the call, so a sensor or adapter starts out
 * current and ages from then on.
 */
#pragma once

// Builders of the backend's sensor events for the sensor side's tests.
#include "calculation/ValueCurrency.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorList.h"

#include "korvane_vex_sensor_events.pb.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace fixtures {

namespace evpb = proto::korvane::ds::sensorevents;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace vexpb = proto::korvane::ds::measurement::vex;

using Mode = std::tuple<std::string, std::string, double>;

// Keeps the modes in the given order, repeats included; tests depend on that where the look-up or
// the mode choice depends on position.
inline smpb::Parameter parameter(const std::string& name, std::initializer_list<Mode> modes) {
    smpb::Parameter result;
    result.set_parameter_name(name);
    for (const auto& [mode, unit, value] : modes) {
        // The message owns the new entry; the pointer is only for filling it in.
        auto* entry = result.add_parameter_modes();
        entry->set_mode_name(mode);
        entry->set_mode_unit(unit);
        entry->set_value(value);
    }
    return result;
}

// Brings a second mode, mV at 0, so there is something to switch to.
inline smpb::Parameter phParameter(double ph) { return parameter("pH", {{"pH", "pH", ph}, {"mV", "mV", 0}}); }
inline smpb::Parameter temperature(double celsius) {
    return parameter("Temperature", {{"Temperature", "\u00B0C", celsius}});
}

// A sensor on a slot ("A" to "D", "ZOV", "AnalogA") with the pH-like type code of the events,
// connected, its values read now.
inline evpb::UnifiedSensor sensor(const std::string& uuid, const std::string& slot,
                                  vexpb::SensorType type = vexpb::kSensor_Ph,
                                  std::vector<smpb::Parameter> parameters = {phParameter(7.0), temperature(25)}) {
    evpb::UnifiedSensor result;
    result.set_uuid(uuid);
    result.set_slot(slot);
    result.set_sensor_type(type);
    // Any type other than pH is named Conductivity.
    result.set_type_name(type == vexpb::kSensor_Ph ? "pH" : "Conductivity");
    result.set_model("M-" + uuid);
    result.set_serial_no("S-" + uuid);
    for (auto& entry : parameters) *result.add_parameters() = entry;
    // Overwrite this field after the call to get old values or, with 0, none read.
    result.set_measured_at_ms(korvane::calculation::monotonicNowMs());
    return result;
}

// An empty list is a valid snapshot and says that no sensor is there.
inline evpb::SensorEvent snapshot(std::initializer_list<evpb::UnifiedSensor> sensors) {
    evpb::SensorEvent event;
    event.set_event_type(evpb::SENSOR_LIST_SNAPSHOT);
    for (const auto& entry : sensors) *event.add_sensors() = entry;
    return event;
}

inline evpb::SensorEvent disconnected(const std::string& uuid) {
    evpb::SensorEvent event;
    event.set_event_type(evpb::SENSOR_DISCONNECTED);
    event.set_disconnected_sensor_uuid(uuid);
    return event;
}

// Leaves the event type alone, so the caller sets it if the event is not a snapshot. Repeated
// calls add sensors while the adapter count stays at 1.
inline void addWireless(evpb::SensorEvent& event, const std::string& uuid, const std::string& actualState) {
    auto* entry = event.mutable_wireless_state()->add_sensors();
    entry->set_unique_id(uuid);
    entry->set_type("pH");
    entry->set_model("W");
    entry->set_serial_number(uuid);
    entry->set_actual_connection_state(actualState);
    event.mutable_wireless_state()->set_adapter_count(1);
}

// A live adapter on a channel type (1 to 5), connected and available, its values read now.
inline korvane::frontend::sensors::SharedSensor adapter(const std::string& uuid, int channelType, int sensorType = 1) {
    auto result = std::make_shared<SensorAdapter>();
    smpb::MeasureInfo info;
    info.mutable_sensor_info()->set_unique_id(uuid);
    // The casts are unchecked, so pass only numbers the enums define.
    info.mutable_sensor_info()->set_sensor_type(static_cast<smpb::SENSOR_TYPE>(sensorType));
    info.set_channel_type(static_cast<smpb::CHANNEL_TYPE>(channelType));
    result->updateMeasureInfo(info);
    result->setSensorConnected(true);
    result->setIsAvailable(true);
    result->updateReadTime(korvane::calculation::monotonicNowMs(), true);
    return result;
}

}  // namespace fixtures
