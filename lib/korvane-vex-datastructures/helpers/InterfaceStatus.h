#pragma once

#include <optional>

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_wireless_sensors.pb.h"

// Outcomes of one HTTP exchange with the sensor manager, as the replies report them.
namespace korvane::vex {

using InterfaceStatusCode = proto::korvane::ds::measurement::vex::InterfaceStatusCode;
using WirelessStatus = proto::korvane::ds::wireless::WirelessSensorsConnectDisconnectStatus;

// One exchange: the HTTP status when an answer came (none: no response at all) and whether
// a 2xx answer carried a body that could be read.
struct HttpExchangeOutcome {
  std::optional<int> httpStatus;
  bool bodyReadable = false;
};

// 2xx with a readable body: kStatus_Successfull; 404, 418, 400: sensor not found, invalid
// sensor type, invalid data; no answer: communication error; anything else kStatus_Failed.
InterfaceStatusCode interfaceStatusFromExchange(const HttpExchangeOutcome& outcome);

// True for an HTTP status from 200 to 299.
bool isHttpSuccess(std::optional<int> httpStatus);

// Connect and disconnect replies: 2xx success, 404 not scanned, anything else (no answer
// included) an invalid payload.
WirelessStatus wirelessStatusFromHttp(std::optional<int> httpStatus);

}  // namespace korvane::vex
