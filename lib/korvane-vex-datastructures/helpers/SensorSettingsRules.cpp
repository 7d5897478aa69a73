/*
 * Holds the per-kind conventions of the sensor settings messages and the conversions between
 * sensor values and settings fields. One table answers lookups by backend kind and by payload
 * type, scanning its rows and returning a copy of the match. The salinity, response time and
 * interval helpers come in pairs, one for reading and one for writing, and are meant to be used
 * together. For storage, withStoredJson puts a payload's own JSON text into a copy of it, and
 * readStoredSettingsPayload parses such a text again.
 */
#include "helpers/SensorSettingsRules.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "datastructures/ProtoJson.h"
#include "logging/Logger.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

namespace korvane::vex {

namespace sspb = proto::korvane::ds::sensorsetting;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace ds = korvane::datastructures;

namespace {

const std::string kSalinityAuto = "auto";
const std::string kSalinityManual = "man";
const std::string kSalinityOff = "off";

// Built on the first call, so the descriptors are not requested during static initialization. The
// columns follow the member order of SettingsConventions; kind and payload type must each stay
// unique, since the lookups stop at the first match.
const std::array<SettingsConventions, 6>& conventionsTable() {
  static const std::array<SettingsConventions, 6> table{{
      {SensorKind::kPh, smpb::TYPE_PH, sspb::SensorSettings::kPh,
       sspb::SensorSettingsPh::descriptor(), std::nullopt, 7,
       proto::korvane::ds::phcal::PhCalibrationResultInfo::descriptor(), true},
      {SensorKind::kLyr, smpb::TYPE_LYR, sspb::SensorSettings::kLyr,
       sspb::SensorSettingsLyr::descriptor(), std::nullopt, 180,
       vexpb::LyrCalibrationDetails::descriptor(), true},
      {SensorKind::kConductivity, smpb::TYPE_CONDUCTIVITY, sspb::SensorSettings::kConductivity,
       sspb::SensorSettingsConductivity::descriptor(), std::nullopt, 180,
       proto::korvane::ds::condcal::CondCalibrationResultInfo::descriptor(), true},
      {SensorKind::kOrp, smpb::TYPE_ORP, sspb::SensorSettings::kOrp,
       sspb::SensorSettingsOrp::descriptor(), 1, std::nullopt, nullptr, false},
      {SensorKind::kTurbidity, smpb::TYPE_TURBIDITY, sspb::SensorSettings::kTurbidity,
       sspb::SensorSettingsTurbidity::descriptor(), 1, 30,
       vexpb::TurbidityCalibrationResultInfo::descriptor(), true},
      {SensorKind::kBod, smpb::TYPE_RALVIX, sspb::SensorSettings::kBod,
       sspb::SensorSettingsBod::descriptor(), 2, 30,
       proto::korvane::ds::bodcal::BodCalibrationResultInfo::descriptor(), false},
  }};
  return table;
}

}  // namespace

std::optional<SettingsConventions> settingsConventions(SensorKind kind) {
  for (const auto& row : conventionsTable()) {
    if (row.kind == kind) return row;
  }
  return std::nullopt;
}

std::optional<SettingsConventions> settingsConventionsForPayloadType(int sensorMessageType) {
  for (const auto& row : conventionsTable()) {
    if (row.payloadType == sensorMessageType) return row;
  }
  return std::nullopt;
}

// The sensor flag wins over the other: (true, false) still reads as "auto". Writing "auto" back
// sets both flags, so the state survives a round trip even though that flag pair does not.
std::string salinityStateFromFlags(bool salinityFromSensor, bool salinityAdjust) {
  if (salinityFromSensor) return kSalinityAuto;
  if (salinityAdjust) return kSalinityManual;
  return kSalinityOff;
}

bool salinityAdjustForState(const std::string& state) {
  return state == kSalinityManual || state == kSalinityAuto;
}

bool salinityFromSensorForState(const std::string& state) { return state == kSalinityAuto; }

std::string responseTimeTextFromT90(double t90) {
  // Converting NaN or infinity to an integer is undefined in C++, so such values leave first.
  // Otherwise 12.9 gives "12".
  if (!std::isfinite(t90)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(t90)));
}

double t90FromResponseTimeText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // The whole text must be a number: "30.5" gives 30.5, while "30s", "30 " and the empty text give
  // 0. strtod also accepts "inf" and "nan", which the last test turns into 0.
  if (end == begin || *end != '\0' || !std::isfinite(value)) return 0.0;
  return value;
}

bool calibrationIntervalActive(int intervalDays) { return intervalDays != 0; }

// Switching the interval off discards its length: (false, 30) writes 0, which
// calibrationIntervalActive then reads as not in force.
int calibrationIntervalToWrite(bool active, int intervalDays) { return active ? intervalDays : 0; }

proto::korvane::ds::status::RequestStatus settingsReplyStatus(int settingsError) {
  proto::korvane::ds::status::RequestStatus status;
  status.set_successfull(settingsError == sspb::SETTINGS_ERROR_NONE);
  return status;
}

std::optional<std::string> storedSettingsPayloadJson(const SensorSettingsPayload& payload) {
  SensorSettingsPayload copy = payload;
  // Without this, a payload that already carries its JSON text would embed the old text in the new
  // one, growing with each save.
  copy.clear_resultjsonstd();
  auto json = ds::messageToJson(copy, ds::JsonForm::Readable);
  // The printer writes a packed message of an unknown type without failing, but the store
  // could not read such a text back: it counts as a failed conversion.
  SensorSettingsPayload readBack;
  if (!json || !ds::jsonToMessage(*json, &readBack)) {
    logging::logError() << "ConvertProtoMessageToJsonString: proto to json conversion failed !";
    return std::nullopt;
  }
  return json;
}

// The text is made before it is set, so the stored JSON describes the payload without its own
// resultJsonStd.
std::optional<SensorSettingsPayload> withStoredJson(const SensorSettingsPayload& payload) {
  auto json = storedSettingsPayloadJson(payload);
  if (!json) return std::nullopt;
  SensorSettingsPayload copy = payload;
  copy.set_resultjsonstd(*json);
  return copy;
}

bool readStoredSettingsPayload(const std::string& json, SensorSettingsPayload& payload) {
  return ds::convertJsonStringToProtoMessage(json, &payload);
}

}  // namespace korvane::vex
