/*
 * Reduces the result of an HTTP exchange to the status codes used in replies. Both mappings share
 * the same 2xx test, then single out particular error statuses and send the rest to a general
 * failure. Only the interface mapping looks at the body and reports a missing answer separately.
 */
#include "helpers/InterfaceStatus.h"

namespace korvane::vex {

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace wlpb = proto::korvane::ds::wireless;

namespace {
constexpr int kHttpBadRequest = 400;
constexpr int kHttpNotFound = 404;
constexpr int kHttpTeapot = 418;
}  // namespace

bool isHttpSuccess(std::optional<int> httpStatus) {
  return httpStatus && *httpStatus >= 200 && *httpStatus <= 299;
}

InterfaceStatusCode interfaceStatusFromExchange(const HttpExchangeOutcome& outcome) {
  // Has to come before the switch, which dereferences the optional.
  if (!outcome.httpStatus) return vexpb::kStatus_Error_Communication;
  if (isHttpSuccess(outcome.httpStatus)) {
    // A 2xx status alone is not enough: 200 with an unreadable body gives kStatus_Failed, the same
    // code as a 500.
    return outcome.bodyReadable ? vexpb::kStatus_Successfull : vexpb::kStatus_Failed;
  }
  switch (*outcome.httpStatus) {
    case kHttpNotFound:
      return vexpb::kStatus_Failed_Sensor_Not_Found;
    case kHttpTeapot:
      return vexpb::kStatus_Failed_Invalid_Sensor_type;
    case kHttpBadRequest:
      return vexpb::kStatus_Failed_Invalid_Data;
    default:
      return vexpb::kStatus_Failed;
  }
}

WirelessStatus wirelessStatusFromHttp(std::optional<int> httpStatus) {
  if (isHttpSuccess(httpStatus)) return wlpb::WIRELESS_SENSORS_CONNECTION_SUCCESS;
  // The presence test guards the dereference, because a missing answer also gets this far.
  if (httpStatus && *httpStatus == kHttpNotFound) return wlpb::WIRELESS_SENSORS_NOT_SCANNED_ERROR;
  return wlpb::WIRELESS_SENSORS_CONNECTION_INVALID_PAYLOAD;
}

}  // namespace korvane::vex
