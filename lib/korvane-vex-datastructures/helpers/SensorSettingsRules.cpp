#include "helpers/SensorSettingsRules.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "datastructures/ProtoJson.h"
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

const std::array<SettingsConventions, 6>& conventionsTable() {
  static const std::array<SettingsConventions, 6> table{{
      {SensorKind::Ph, smpb::TYPE_PH, sspb::SensorSettings::kPh,
       sspb::SensorSettingsPh::descriptor(), std::nullopt, 7,
       proto::korvane::ds::phcal::PhCalibrationResultInfo::descriptor(), true},
      {SensorKind::Oxygen, smpb::TYPE_LYR, sspb::SensorSettings::kLyr,
       sspb::SensorSettingsLyr::descriptor(), std::nullopt, 180,
       vexpb::LyrCalibrationDetails::descriptor(), true},
      {SensorKind::Conductivity, smpb::TYPE_CONDUCTIVITY, sspb::SensorSettings::kConductivity,
       sspb::SensorSettingsConductivity::descriptor(), std::nullopt, 180,
       proto::korvane::ds::condcal::CondCalibrationResultInfo::descriptor(), true},
      {SensorKind::Orp, smpb::TYPE_ORP, sspb::SensorSettings::kOrp,
       sspb::SensorSettingsOrp::descriptor(), 1, std::nullopt, nullptr, false},
      {SensorKind::Turbidity, smpb::TYPE_TURBIDITY, sspb::SensorSettings::kTurbidity,
       sspb::SensorSettingsTurbidity::descriptor(), 1, 30,
       vexpb::TurbidityCalibrationResultInfo::descriptor(), true},
      {SensorKind::Bod, smpb::TYPE_RALVIX, sspb::SensorSettings::kBod,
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
  if (!std::isfinite(t90)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(t90)));
}

double t90FromResponseTimeText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || !std::isfinite(value)) return 0.0;
  return value;
}

bool calibrationIntervalActive(int intervalDays) { return intervalDays != 0; }

int calibrationIntervalToWrite(bool active, int intervalDays) { return active ? intervalDays : 0; }

std::string storedSettingsPayloadJson(const SensorSettingsPayload& payload) {
  SensorSettingsPayload copy = payload;
  copy.clear_resultjsonstd();
  return ds::convertProtoMessageToJsonString(copy, ds::JsonForm::Readable);
}

SensorSettingsPayload withStoredJson(const SensorSettingsPayload& payload) {
  SensorSettingsPayload copy = payload;
  copy.set_resultjsonstd(storedSettingsPayloadJson(payload));
  return copy;
}

bool readStoredSettingsPayload(const std::string& json, SensorSettingsPayload& payload) {
  return ds::convertJsonStringToProtoMessage(json, &payload);
}

}  // namespace korvane::vex
