/*
 * Pins the conversions between names, numbers and enumerations for sensor kinds, channels and
 * exchange results. Sensor kinds have a backend code and a separate type number, and the tests
 * send tables of values from one to the other and, where nothing is lost, back again. Input
 * without a counterpart must end in a defined fallback or an empty optional. Literal tables fix
 * the expected numbers, while one test walks the shared kSensorKinds table so that its rows stay
 * consistent with the functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/Channels.h"
#include "helpers/InterfaceStatus.h"
#include "helpers/SensorKinds.h"
#include "constants/SensorKindTable.h"
#include "korvane_datastructures_sensorsettings.pb.h"

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace evpb = proto::korvane::ds::sensorevents;
namespace wlpb = proto::korvane::ds::wireless;
using namespace korvane::vex;

TEST(SensorKinds, TypeNamesGiveTheBackendKinds) {
  // Names match by exact case: "pH" gives 1 but "ph" gives 0. Two names may share a kind, as "O2"
  // and "LYR_Oxygen" do, and "Balance" and "Barometer" are type names that have no backend kind.
  const std::vector<std::pair<std::string, int>> cases{
      {"pH", 1}, {"O2", 2}, {"LYR_Oxygen", 2}, {"Cond", 3}, {"Conductivity", 3},
      {"ORP", 4}, {"Turbidity", 5}, {"Ralvix_Oxygen", 6}, {"UNINITIALIZED", 7},
      {"Balance", 0}, {"Barometer", 0}, {"ph", 0}, {"", 0}, {"UNKNOWN", 0}};
  for (const auto& [name, code] : cases) {
    EXPECT_EQ(sensorKindCode(sensorKindFromTypeName(name)), code) << name;
  }
}

TEST(SensorKinds, KindCodesTranslateToBothEnumerations) {
  struct Row {
    int code;
    int sensorType;
    int messageType;
  };
  // Codes and type numbers agree only up to 3. Code 4 is type 8, code 5 is type 4, code 6 is type
  // 9 and code 7 is type 256, so a cast from one to the other would silently pick the wrong
  // sensor.
  const std::vector<Row> rows{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
                              {4, 8, 8}, {5, 4, 4}, {6, 9, 9}, {7, 256, 256}};
  for (const auto& row : rows) {
    const SensorKind kind = sensorKindFromCode(row.code);
    EXPECT_EQ(sensorTypeFromKind(kind), row.sensorType) << row.code;
    EXPECT_EQ(sensorMessageTypeFromKind(kind), row.messageType) << row.code;
    EXPECT_EQ(sensorKindFromSensorType(row.sensorType), kind) << row.code;
    EXPECT_EQ(sensorKindFromSensorMessageType(row.messageType), kind) << row.code;
  }
  // 8, 9 and 256 are valid type numbers but not kind codes, so passing one here by mistake gives
  // kUnknown. A small type number such as 4 cannot be caught this way, because it is also a kind
  // code.
  for (int outside : {-1, 8, 9, 256}) {
    EXPECT_EQ(sensorKindFromCode(outside), SensorKind::kUnknown) << outside;
  }
}

TEST(SensorKinds, SensorTypesWithoutBackendKindAreOther) {
  // 5 and 6 are the types named "Balance" and "Barometer", which exist without a backend kind. 255
  // and 257 probe both sides of 256, the one type number far from the rest.
  for (int value : {5, 6, 7, 10, 255, 257, -3}) {
    EXPECT_EQ(sensorKindFromSensorType(value), SensorKind::kUnknown) << value;
    EXPECT_EQ(sensorKindFromSensorMessageType(value), SensorKind::kUnknown) << value;
  }
}

TEST(SensorKinds, EventSensorTypeReducesToSensorMessageType) {
  // This conversion keeps only types that have a backend kind. Balance, air pressure and
  // temperature therefore become TYPE_UNKNOWN, the same result as for the undeclared number 42.
  const std::vector<std::pair<int, int>> cases{
      {vexpb::kSensor_Ph, smpb::TYPE_PH},
      {vexpb::kSensor_Lyr, smpb::TYPE_LYR},
      {vexpb::kSensor_Conductivity, smpb::TYPE_CONDUCTIVITY},
      {vexpb::kSensor_Turbidity, smpb::TYPE_TURBIDITY},
      {vexpb::kSensor_Balance, smpb::TYPE_UNKNOWN},
      {vexpb::kSensor_AirPressure, smpb::TYPE_UNKNOWN},
      {vexpb::kSensor_Temperature, smpb::TYPE_UNKNOWN},
      {vexpb::kSensor_Orp, smpb::TYPE_ORP},
      {vexpb::kSensor_Bod, smpb::TYPE_RALVIX},
      {vexpb::kSensor_Initializing, smpb::TYPE_INITIALIZING},
      {vexpb::kSensor_Unknown, smpb::TYPE_UNKNOWN},
      {42, smpb::TYPE_UNKNOWN}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(sensorMessageTypeFromEventSensorType(in), out) << in;
  }
}

TEST(SensorKinds, WirelessTypeKeepsEveryDeclaredKind) {
  // Balance, air pressure and temperature survive here, unlike in
  // sensorMessageTypeFromEventSensorType, so the two functions are not interchangeable.
  EXPECT_EQ(sensorMessageTypeFromWirelessType(vexpb::kSensor_Balance), smpb::TYPE_BALANCE);
  EXPECT_EQ(sensorMessageTypeFromWirelessType(vexpb::kSensor_AirPressure), smpb::TYPE_AIRPRESSURE);
  EXPECT_EQ(sensorMessageTypeFromWirelessType(vexpb::kSensor_Temperature), smpb::TYPE_TEMPERATURE);
  EXPECT_EQ(sensorMessageTypeFromWirelessType(vexpb::kSensor_Bod), smpb::TYPE_RALVIX);
  EXPECT_EQ(sensorMessageTypeFromWirelessType(vexpb::kSensor_Initializing), smpb::TYPE_INITIALIZING);
  EXPECT_EQ(sensorMessageTypeFromWirelessType(77), smpb::TYPE_UNKNOWN);
  // Going to the message type and back must return the same number for 0 to 9 and for 256.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 256}) {
    EXPECT_EQ(sensorTypeFromSensorMessageType(sensorMessageTypeFromWirelessType(n)), n) << n;
  }
  EXPECT_EQ(sensorTypeFromSensorMessageType(10), vexpb::kSensor_Unknown);
}

TEST(SensorKinds, TypeNamesOfBothDirections) {
  // Each name here belongs to one number, so a single row can check both directions.
  const std::vector<std::pair<std::string, int>> names{
      {"pH", 1}, {"LYR_Oxygen", 2}, {"Conductivity", 3}, {"Turbidity", 4}, {"Balance", 5},
      {"Barometer", 6}, {"ORP", 8}, {"Ralvix_Oxygen", 9}, {"UNINITIALIZED", 256}};
  for (const auto& [name, number] : names) {
    EXPECT_EQ(sensorTypeFromTypeName(name), number) << name;
    EXPECT_EQ(typeNameFromSensorMessageType(number), name) << number;
  }
  // The alias "O2" is understood by sensorKindFromTypeName but not by this lookup. Sharing one
  // name lookup between the two would change one of the results.
  EXPECT_EQ(sensorTypeFromTypeName("O2"), vexpb::kSensor_Unknown);
  // Temperature is a declared type without a printable name, so its text cannot be told apart from
  // that of 0 or of an undeclared number.
  EXPECT_EQ(typeNameFromSensorMessageType(smpb::TYPE_TEMPERATURE), "UNKNOWN");
  EXPECT_EQ(typeNameFromSensorMessageType(0), "UNKNOWN");
  EXPECT_EQ(typeNameFromSensorMessageType(1000), "UNKNOWN");
}

// Every row of the table of kinds through every conversion, both ways.
TEST(SensorKinds, EveryRowOfTheTableRoundTrips) {
  // A row added to the table is checked here without any change to the test.
  for (const auto& row : korvane::constants::kSensorKinds) {
    const SensorKind kind = sensorKindFromSensorType(row.typeCode);
    EXPECT_EQ(sensorKindCode(kind), row.kindCode) << row.typeCode;
    EXPECT_EQ(sensorKindFromSensorMessageType(row.typeCode), kind) << row.typeCode;
    EXPECT_EQ(sensorMessageTypeFromWirelessType(row.typeCode), row.typeCode);
    EXPECT_EQ(sensorTypeFromSensorMessageType(row.typeCode), row.typeCode);
    // Rows without a backend kind all carry code 0, so the kind no longer tells which type it came
    // from. The way back is therefore checked only for nonzero codes, each of which must belong to
    // a single row.
    if (row.kindCode != 0) {
      EXPECT_EQ(sensorKindFromCode(row.kindCode), kind) << row.typeCode;
      EXPECT_EQ(sensorTypeFromKind(kind), row.typeCode);
      EXPECT_EQ(sensorMessageTypeFromKind(kind), row.typeCode);
      EXPECT_EQ(sensorMessageTypeFromEventSensorType(row.typeCode), row.typeCode);
    } else {
      EXPECT_EQ(sensorMessageTypeFromEventSensorType(row.typeCode), smpb::TYPE_UNKNOWN);
    }
    const std::string name(row.typeName);
    // An empty typeName in the table means the type has no name, and the conversion must then
    // print "UNKNOWN", not an empty text.
    EXPECT_EQ(typeNameFromSensorMessageType(row.typeCode), name.empty() ? "UNKNOWN" : name);
    if (!name.empty()) {
      EXPECT_EQ(sensorTypeFromTypeName(name), row.typeCode) << name;
      EXPECT_EQ(sensorKindFromTypeName(name), kind) << name;
    }
    // An alias leads to the kind but never to a type number, whichever row it stands in.
    if (!row.alias.empty()) {
      EXPECT_EQ(sensorKindFromTypeName(std::string(row.alias)), kind) << row.alias;
      EXPECT_EQ(sensorTypeFromTypeName(std::string(row.alias)), vexpb::kSensor_Unknown) << row.alias;
    }
  }
}

TEST(SensorKinds, SettingsOneofCaseMinusNineIsTheKind) {
  using Settings = proto::korvane::ds::sensorsetting::SensorSettings;
  // The oneof cases run from 10 to 15 and the kind codes from 1 to 6, so case 10 minus 9 gives
  // code 1, which is pH.
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kPh), SensorKind::kPh);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kLyr), SensorKind::kLyr);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kConductivity), SensorKind::kConductivity);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kOrp), SensorKind::kOrp);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kTurbidity), SensorKind::kTurbidity);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::kBod), SensorKind::kBod);
  EXPECT_EQ(sensorKindFromSettingsCase(Settings::SETTINGS_NOT_SET), SensorKind::kUnknown);
  // 16 minus 9 would be 7, which is a valid kind code, yet kUnknown is expected. The case must be
  // checked against the range before the subtraction counts.
  EXPECT_EQ(sensorKindFromSettingsCase(16), SensorKind::kUnknown);
  Settings empty;
  EXPECT_EQ(sensorKindFromSettingsCase(empty.settings_case()), SensorKind::kUnknown);
}

TEST(Channels, SlotsGiveChannelsAndConnectionTypes) {
  struct Row {
    std::string slot;
    int messageChannel;
    int vexChannel;
    std::string connectionType;
    int sensorConnection;
  };
  // "AnalogA" has a channel of its own only in the vex enumeration; as a message channel it is
  // NOT_CONNECTED. "n.c." and "UNKNOWN" likewise differ only in the vex channel. Slots match by
  // exact case, so "a" is treated as unknown, and unknown or empty slots still count as wired.
  const std::vector<Row> rows{
      {"A", smpb::CH_A_VEX, vexpb::kCh_A_VEX, "VEX", evpb::CONN_TYPE_WIRED},
      {"B", smpb::CH_B_VEX, vexpb::kCh_B_VEX, "VEX", evpb::CONN_TYPE_WIRED},
      {"C", smpb::CH_C_VEX, vexpb::kCh_C_VEX, "VEX", evpb::CONN_TYPE_WIRED},
      {"D", smpb::CH_D_VEX, vexpb::kCh_D_VEX, "VEX", evpb::CONN_TYPE_WIRED},
      {"ZOV", smpb::WIRELESS, vexpb::kCh_Wireless, "VEX-ZOV", evpb::CONN_TYPE_WIRELESS},
      {"AnalogA", smpb::NOT_CONNECTED, vexpb::kCh_Analog_A, "ANALOG", evpb::CONN_TYPE_WIRED},
      {"n.c.", smpb::NOT_CONNECTED, vexpb::kCh_Not_Connected, "UNKNOWN", evpb::CONN_TYPE_WIRED},
      {"UNKNOWN", smpb::NOT_CONNECTED, vexpb::kCh_Unknown, "UNKNOWN", evpb::CONN_TYPE_WIRED},
      {"a", smpb::NOT_CONNECTED, vexpb::kCh_Unknown, "UNKNOWN", evpb::CONN_TYPE_WIRED},
      {"", smpb::NOT_CONNECTED, vexpb::kCh_Unknown, "UNKNOWN", evpb::CONN_TYPE_WIRED}};
  for (const auto& row : rows) {
    EXPECT_EQ(channelMessageTypeFromSlot(row.slot), row.messageChannel) << row.slot;
    EXPECT_EQ(channelTypeFromSlot(row.slot), row.vexChannel) << row.slot;
    EXPECT_EQ(connectionTypeTextFromSlot(row.slot), row.connectionType) << row.slot;
    EXPECT_EQ(sensorConnectionTypeFromSlot(row.slot), row.sensorConnection) << row.slot;
  }
}

TEST(Channels, EnumerationsCrossValueByValue) {
  // The two enumerations share the numbers 0 to 9. Outside that range each direction has its own
  // fallback: NOT_CONNECTED towards messages and kCh_Unknown towards vex.
  for (int n = 0; n <= 9; ++n) {
    EXPECT_EQ(channelMessageTypeFromChannelType(n), n);
    EXPECT_EQ(channelTypeFromChannelMessageType(n), n);
  }
  EXPECT_EQ(channelMessageTypeFromChannelType(vexpb::kCh_Unknown), smpb::NOT_CONNECTED);
  EXPECT_EQ(channelTypeFromChannelMessageType(10), vexpb::kCh_Unknown);
}

TEST(Channels, LoggerChannelNamesAndWiredness) {
  EXPECT_EQ(channelFromLoggerChannelName("CHANNEL_1_VEX"), smpb::CH_A_VEX);
  EXPECT_EQ(channelFromLoggerChannelName("CHANNEL_4_VEX"), smpb::CH_D_VEX);
  EXPECT_EQ(channelFromLoggerChannelName("CHANNEL_WIRELESS"), smpb::WIRELESS);
  // An unknown logger name gives an empty optional, unlike the slot conversions, which fall back
  // to a channel value.
  EXPECT_FALSE(channelFromLoggerChannelName("CHANNEL_5_VEX").has_value());
  EXPECT_FALSE(channelFromLoggerChannelName("channel_1_vex").has_value());
  for (int n = 0; n <= 10; ++n) {
    // The range test relies on channels A to D having consecutive numbers in the message
    // enumeration.
    const bool wired = n >= smpb::CH_A_VEX && n <= smpb::CH_D_VEX;
    EXPECT_EQ(isWiredChannel(n), wired) << n;
    EXPECT_EQ(isWirelessChannel(n), n == smpb::WIRELESS) << n;
  }
}

TEST(InterfaceStatus, ExchangeOutcomesAsTable) {
  struct Row {
    std::optional<int> http;
    bool body;
    int expected;
  };
  // Success needs both a code from 200 to 299 and a usable body: 200 without one is a failure, and
  // 199 and 300 fail even with one. 404, 418 and 400 have statuses of their own, and a missing
  // code means that communication failed.
  const std::vector<Row> rows{
      {200, true, vexpb::kStatus_Successfull},
      {204, true, vexpb::kStatus_Successfull},
      {299, true, vexpb::kStatus_Successfull},
      {200, false, vexpb::kStatus_Failed},
      {404, false, vexpb::kStatus_Failed_Sensor_Not_Found},
      {418, false, vexpb::kStatus_Failed_Invalid_Sensor_type},
      {400, false, vexpb::kStatus_Failed_Invalid_Data},
      {std::nullopt, false, vexpb::kStatus_Error_Communication},
      {300, true, vexpb::kStatus_Failed},
      {500, false, vexpb::kStatus_Failed},
      {199, true, vexpb::kStatus_Failed}};
  for (const auto& row : rows) {
    EXPECT_EQ(interfaceStatusFromExchange({row.http, row.body}), row.expected)
        << row.http.value_or(-1) << " body " << row.body;
  }
}

TEST(InterfaceStatus, WirelessConnectOutcomes) {
  EXPECT_EQ(wirelessStatusFromHttp(200), wlpb::WIRELESS_SENSORS_CONNECTION_SUCCESS);
  EXPECT_EQ(wirelessStatusFromHttp(202), wlpb::WIRELESS_SENSORS_CONNECTION_SUCCESS);
  EXPECT_EQ(wirelessStatusFromHttp(404), wlpb::WIRELESS_SENSORS_NOT_SCANNED_ERROR);
  EXPECT_EQ(wirelessStatusFromHttp(400), wlpb::WIRELESS_SENSORS_CONNECTION_INVALID_PAYLOAD);
  // Here a missing code gives the same status as 400, whereas interfaceStatusFromExchange reports
  // it as a communication error.
  EXPECT_EQ(wirelessStatusFromHttp(std::nullopt),
            wlpb::WIRELESS_SENSORS_CONNECTION_INVALID_PAYLOAD);
}
