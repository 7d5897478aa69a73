#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensors_messages.pb.h"
#include "korvane_vex_sensor_events.pb.h"

// Ports of a sensor: the sensor manager's slot texts ("A" to "D", "ZOV", "AnalogA", "n.c."),
// the sensor-manager messages' CHANNEL_TYPE (0 to 9) and the measurement schema's ChannelType
// (0 to 10). The two enumerations share their numbers 0 to 9, but every crossing still goes
// through the functions below.
namespace korvane::vex {

using ChannelMessageType = proto::korvane::ds::sensorsmessages::CHANNEL_TYPE;
using ChannelType = proto::korvane::ds::measurement::vex::ChannelType;
using SensorConnectionType = proto::korvane::ds::sensorevents::SensorConnectionType;

// "A" to "D" give CH_A_VEX to CH_D_VEX, "ZOV" gives WIRELESS, anything else NOT_CONNECTED.
ChannelMessageType channelMessageTypeFromSlot(std::string_view slot);

// "A" to "D" and "ZOV" as above, "AnalogA" the analog input A, "n.c." no port, anything
// else kCh_Unknown.
ChannelType channelTypeFromSlot(std::string_view slot);

// Value by value between the two enumerations; kCh_Unknown and undeclared numbers have no
// CHANNEL_TYPE and give NOT_CONNECTED, undeclared CHANNEL_TYPE numbers give kCh_Unknown.
ChannelMessageType channelMessageTypeFromChannelType(int channelType);
ChannelType channelTypeFromChannelMessageType(int channelMessageType);

// The connection-type text the sensor manager pairs with a slot: "VEX", "VEX-ZOV", "ANALOG"
// or "UNKNOWN".
std::string connectionTypeTextFromSlot(std::string_view slot);

// CONN_TYPE_WIRELESS exactly for the slot "ZOV".
SensorConnectionType sensorConnectionTypeFromSlot(std::string_view slot);

// The measurement logger's channel names: "CHANNEL_1_VEX" to "CHANNEL_4_VEX" stand for
// CH_A_VEX to CH_D_VEX, "CHANNEL_WIRELESS" for WIRELESS; other names stand for no channel.
std::optional<ChannelMessageType> channelFromLoggerChannelName(std::string_view name);

// CH_A_VEX to CH_D_VEX are wired, WIRELESS is wireless, every other value is neither.
bool isWiredChannel(int channelMessageType);
bool isWirelessChannel(int channelMessageType);

}  // namespace korvane::vex
