/*
 * Translates sensor ports between slot texts, the two channel enumerations and the logger's
 * channel names. Constant tables hold the pairs, and the lookups scan them from the front,
 * returning a fallback when nothing matches. Slot texts go through one row that carries the
 * message channel, the measurement channel and the connection text together, while the
 * enumerations are crossed through a separate table read in both directions. Texts match exactly,
 * including case.
 */
#include "helpers/Channels.h"

#include <array>
#include <utility>

namespace korvane::vex {

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace evpb = proto::korvane::ds::sensorevents;

namespace {

// Shared by the slot table and sensorConnectionTypeFromSlot, so both recognise the same wireless
// slot.
constexpr std::string_view kWirelessSlot = "ZOV";

struct SlotRow {
  std::string_view slot;
  ChannelMessageType messageType;
  ChannelType channelType;
  std::string_view connectionType;
};

// "AnalogA" has a measurement channel but no message channel. Its slot gives NOT_CONNECTED
// directly, yet going through kCh_Analog_A and the pair table gives ANALOG_A, so the two routes
// are not interchangeable.
constexpr std::array<SlotRow, 7> kSlots{{
    {"A", smpb::CH_A_VEX, vexpb::kCh_A_VEX, "VEX"},
    {"B", smpb::CH_B_VEX, vexpb::kCh_B_VEX, "VEX"},
    {"C", smpb::CH_C_VEX, vexpb::kCh_C_VEX, "VEX"},
    {"D", smpb::CH_D_VEX, vexpb::kCh_D_VEX, "VEX"},
    {kWirelessSlot, smpb::WIRELESS, vexpb::kCh_Wireless, "VEX-ZOV"},
    {"AnalogA", smpb::NOT_CONNECTED, vexpb::kCh_Analog_A, "ANALOG"},
    {"n.c.", smpb::NOT_CONNECTED, vexpb::kCh_Not_Connected, "UNKNOWN"},
}};

// Searched by either side with the first match winning, so a value may appear only once in each
// column for the crossing to be reversible.
constexpr std::array<std::pair<ChannelType, ChannelMessageType>, 10> kChannelPairs{{
    {vexpb::kCh_Not_Connected, smpb::NOT_CONNECTED},
    {vexpb::kCh_A_VEX, smpb::CH_A_VEX},
    {vexpb::kCh_B_VEX, smpb::CH_B_VEX},
    {vexpb::kCh_C_VEX, smpb::CH_C_VEX},
    {vexpb::kCh_D_VEX, smpb::CH_D_VEX},
    {vexpb::kCh_Wireless, smpb::WIRELESS},
    {vexpb::kCh_Analog_A, smpb::ANALOG_A},
    {vexpb::kCh_Analog_B, smpb::ANALOG_B},
    {vexpb::kCh_USB_A, smpb::USB_A},
    {vexpb::kCh_USB_B, smpb::USB_B},
}};

constexpr std::array<std::pair<std::string_view, ChannelMessageType>, 5> kLoggerChannels{{
    {"CHANNEL_1_VEX", smpb::CH_A_VEX},
    {"CHANNEL_2_VEX", smpb::CH_B_VEX},
    {"CHANNEL_3_VEX", smpb::CH_C_VEX},
    {"CHANNEL_4_VEX", smpb::CH_D_VEX},
    {"CHANNEL_WIRELESS", smpb::WIRELESS},
}};

// The returned pointer refers to the constant table and stays valid for the whole program; null
// means the slot is not listed.
const SlotRow* findSlot(std::string_view slot) {
  for (const auto& row : kSlots) {
    if (row.slot == slot) return &row;
  }
  return nullptr;
}

}  // namespace

ChannelMessageType channelMessageTypeFromSlot(std::string_view slot) {
  const SlotRow* row = findSlot(slot);
  return row ? row->messageType : smpb::NOT_CONNECTED;
}

ChannelType channelTypeFromSlot(std::string_view slot) {
  const SlotRow* row = findSlot(slot);
  return row ? row->channelType : vexpb::kCh_Unknown;
}

// Takes a plain int so that numbers the enumeration does not declare can be passed; they match no
// pair and reach the fallback.
ChannelMessageType channelMessageTypeFromChannelType(int channelType) {
  for (const auto& [vexChannel, messageChannel] : kChannelPairs) {
    if (vexChannel == channelType) return messageChannel;
  }
  return smpb::NOT_CONNECTED;
}

ChannelType channelTypeFromChannelMessageType(int channelMessageType) {
  for (const auto& [vexChannel, messageChannel] : kChannelPairs) {
    if (messageChannel == channelMessageType) return vexChannel;
  }
  return vexpb::kCh_Unknown;
}

std::string connectionTypeTextFromSlot(std::string_view slot) {
  const SlotRow* row = findSlot(slot);
  return std::string(row ? row->connectionType : "UNKNOWN");
}

SensorConnectionType sensorConnectionTypeFromSlot(std::string_view slot) {
  // Bypasses the slot table: "n.c.", an empty text and unlisted slots also report wired.
  return slot == kWirelessSlot ? evpb::CONN_TYPE_WIRELESS : evpb::CONN_TYPE_WIRED;
}

std::optional<ChannelMessageType> channelFromLoggerChannelName(std::string_view name) {
  for (const auto& [loggerName, channel] : kLoggerChannels) {
    if (loggerName == name) return channel;
  }
  // An empty optional keeps an unknown name distinct from the real value NOT_CONNECTED.
  return std::nullopt;
}

bool isWiredChannel(int channelMessageType) {
  return channelMessageType == smpb::CH_A_VEX || channelMessageType == smpb::CH_B_VEX ||
         channelMessageType == smpb::CH_C_VEX || channelMessageType == smpb::CH_D_VEX;
}

bool isWirelessChannel(int channelMessageType) { return channelMessageType == smpb::WIRELESS; }

}  // namespace korvane::vex
