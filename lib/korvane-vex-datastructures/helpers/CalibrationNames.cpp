#include "helpers/CalibrationNames.h"

#include "constants/CalibrationNames.h"

#include <array>
#include <utility>

namespace korvane::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace o2pb = proto::korvane::ds::o2cal;

namespace {

// Built on first use, after the name constants of other translation units exist.
const std::array<std::pair<CalibrationType, const std::string&>, 6>& typeTexts() {
  static const std::array<std::pair<CalibrationType, const std::string&>, 6> table{{
      {calpb::kUnknown, constants::CALIBRATION_TYPE_NAME_UNKNOWN},
      {calpb::kPh, constants::CALIBRATION_TYPE_NAME_PH},
      {calpb::kLyr, constants::CALIBRATION_TYPE_NAME_LYR},
      {calpb::kCond, constants::CALIBRATION_TYPE_NAME_COND},
      {calpb::kTurbidity, constants::CALIBRATION_TYPE_NAME_TURB},
      {calpb::kBod, constants::CALIBRATION_TYPE_NAME_BOD},
  }};
  return table;
}

const std::string& kUnknownCompText = constants::COND_TEMPERATURE_COMP_NAME_UNKNOWN;

// Name of a declared value of a generated enumeration; empty when the number is undeclared.
template <typename IsValid, typename Name>
std::string declaredName(int value, IsValid isValid, Name name) {
  return isValid(value) ? std::string(name(value)) : std::string();
}

// Value of a declared name; 0 for any other text.
template <typename Enum, typename Parse>
Enum valueOfName(std::string_view text, Parse parse) {
  Enum value{};
  if (!parse(std::string(text), &value)) return Enum{};
  return value;
}

}  // namespace

std::string calibrationStateName(int state) {
  return declaredName(state, calpb::State_IsValid,
                      [](int v) { return calpb::State_Name(static_cast<calpb::State>(v)); });
}

std::string calibrationEventName(int event) {
  return declaredName(event, calpb::Event_IsValid,
                      [](int v) { return calpb::Event_Name(static_cast<calpb::Event>(v)); });
}

std::string calibrationStatusName(int status) {
  return declaredName(status, calpb::Status_IsValid,
                      [](int v) { return calpb::Status_Name(static_cast<calpb::Status>(v)); });
}

bool isEndState(int state) {
  return state == calpb::kSucceeded || state == calpb::kFailed || state == calpb::kCancelled;
}

std::string calibrationTypeText(int calibrationType) {
  for (const auto& [type, text] : typeTexts()) {
    if (type == calibrationType) return text;
  }
  return constants::CALIBRATION_TYPE_NAME_UNKNOWN;
}

CalibrationType calibrationTypeFromText(std::string_view text) {
  for (const auto& [type, typeText] : typeTexts()) {
    if (typeText == text) return type;
  }
  return calpb::kUnknown;
}

std::string_view phAddedResultMethodName(bool hmkCalibration) {
  return hmkCalibration ? method_names::kPhHmk : method_names::kPh;
}

std::string condCalibrationTypeText(int value) {
  return declaredName(value, condpb::CondCalibrationType_IsValid, [](int v) {
    return condpb::CondCalibrationType_Name(static_cast<condpb::CondCalibrationType>(v));
  });
}

condpb::CondCalibrationType condCalibrationTypeFromText(std::string_view text) {
  return valueOfName<condpb::CondCalibrationType>(text, condpb::CondCalibrationType_Parse);
}

std::string condCalibrationStandardText(int value) {
  return declaredName(value, condpb::CondCalibrationStandard_IsValid, [](int v) {
    return condpb::CondCalibrationStandard_Name(static_cast<condpb::CondCalibrationStandard>(v));
  });
}

condpb::CondCalibrationStandard condCalibrationStandardFromText(std::string_view text) {
  return valueOfName<condpb::CondCalibrationStandard>(text, condpb::CondCalibrationStandard_Parse);
}

std::string condReferenceTemperatureText(int value) {
  return declaredName(value, condpb::CondReferenceTemperature_IsValid, [](int v) {
    return condpb::CondReferenceTemperature_Name(static_cast<condpb::CondReferenceTemperature>(v));
  });
}

condpb::CondReferenceTemperature condReferenceTemperatureFromText(std::string_view text) {
  return valueOfName<condpb::CondReferenceTemperature>(text,
                                                       condpb::CondReferenceTemperature_Parse);
}

std::string condTemperatureCompText(int value) {
  if (value == condpb::COND_CALIB_TEMP_COMP_UNKNOWN) return std::string(kUnknownCompText);
  return declaredName(value, condpb::CondTemperatureComp_IsValid, [](int v) {
    return condpb::CondTemperatureComp_Name(static_cast<condpb::CondTemperatureComp>(v));
  });
}

condpb::CondTemperatureComp condTemperatureCompFromText(std::string_view text) {
  if (text == kUnknownCompText) return condpb::COND_CALIB_TEMP_COMP_UNKNOWN;
  return valueOfName<condpb::CondTemperatureComp>(text, condpb::CondTemperatureComp_Parse);
}

std::string o2CalibrationProcedureText(int value) {
  if (value == o2pb::O2CALIB_PROCEDURE_DOSAT || value == o2pb::O2CALIB_PROCEDURE_ADJUST) {
    return o2pb::CalibrationProcedure_Name(static_cast<o2pb::CalibrationProcedure>(value));
  }
  return std::string();
}

o2pb::CalibrationProcedure o2CalibrationProcedureFromText(std::string_view text) {
  return valueOfName<o2pb::CalibrationProcedure>(text, o2pb::CalibrationProcedure_Parse);
}

void setCommandReply(CalibrationStatus status, proto::korvane::ds::status::RequestStatus& reply) {
  reply.set_successfull(status == calpb::kOk);
  calpb::CalibRequestStatus detail;
  detail.set_status(status);
  reply.mutable_extended_status()->PackFrom(detail);
}

}  // namespace korvane::vex
