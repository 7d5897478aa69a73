/*
 * Translates calibration enumerations to text and back, in two ways. States, events, status codes
 * and oxygen procedures use the names declared in the protobuf enums, while calibration types and
 * the conductivity settings go through tables of stored names. Lookups do not fail loudly: an
 * unmatched number or text falls back to an unknown name, an empty text or the value 0. A number
 * without a name therefore does not survive being stored and read back. The tables are
 * function-local statics, built once and shared by both directions, so one entry serves writing
 * and reading.
 */
#include "helpers/CalibrationNames.h"

#include "constants/CalibrationNames.h"

#include <array>
#include <utility>
#include <vector>

namespace korvane::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace o2pb = proto::korvane::ds::o2cal;

namespace {

// Built on first use, after the name constants of other translation units exist.
const std::array<std::pair<CalibrationType, const std::string&>, 6>& typeTexts() {
  // The entries refer to the constants and do not copy them, so the constants must outlive every
  // lookup. A new type needs a row here and a larger array length.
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

// The stored name of each named value of one enumeration; 0 and any other value have the
// enumeration's unknown name.
struct NamedValue {
  // text is a reference to a constant defined elsewhere; binding it to a temporary would leave it
  // dangling.
  int value;
  const std::string& text;
};
struct StoredNames {
  // Searched in order, so with duplicate values or texts the first entry wins.
  std::vector<NamedValue> named;
  const std::string& unknown;

  std::string textOf(int value) const {
    for (const auto& entry : named) {
      if (entry.value == value) return entry.text;
    }
    return unknown;
  }
  // Only the named values are read back; any other text, the unknown name included, is 0.
  int valueOf(std::string_view text) const {
    // The unknown name is deliberately not in named. It reaches the final return like any
    // unmatched text, so 0 goes to the unknown name and back to 0.
    for (const auto& entry : named) {
      if (entry.text == text) return entry.value;
    }
    return 0;
  }
};

// This and the three functions below differ only in their table. A value added to one of these
// enums is stored under the unknown name until it gets a row.
const StoredNames& condTypeNames() {
  static const StoredNames names{
      {
          {condpb::COND_CALIB_AUTO, constants::COND_CALIBRATION_TYPE_NAME_AUTO},
          {condpb::COND_CALIB_MANUAL, constants::COND_CALIBRATION_TYPE_NAME_MANUAL},
          {condpb::COND_CALIB_CELL_CONSTANT, constants::COND_CALIBRATION_TYPE_NAME_CELL_CONSTANT},
      },
      constants::COND_CALIBRATION_TYPE_NAME_UNKNOWN};
  return names;
}

const StoredNames& condStandardNames() {
  static const StoredNames names{
      {
          {condpb::COND_CALIB_STANDARD_1413, constants::COND_CALIBRATION_STANDARD_NAME_1413},
          {condpb::COND_CALIB_STANDARD_5, constants::COND_CALIBRATION_STANDARD_NAME_5},
          {condpb::COND_CALIB_STANDARD_100, constants::COND_CALIBRATION_STANDARD_NAME_100},
          {condpb::COND_CALIB_STANDARD_1_3, constants::COND_CALIBRATION_STANDARD_NAME_1_3},
      },
      constants::COND_CALIBRATION_STANDARD_NAME_UNKNOWN};
  return names;
}

const StoredNames& condReferenceNames() {
  static const StoredNames names{
      {
          {condpb::COND_CALIB_TEMP_15, constants::COND_REFERENCE_TEMPERATURE_NAME_15},
          {condpb::COND_CALIB_TEMP_20, constants::COND_REFERENCE_TEMPERATURE_NAME_20},
          {condpb::COND_CALIB_TEMP_25, constants::COND_REFERENCE_TEMPERATURE_NAME_25},
      },
      constants::COND_REFERENCE_TEMPERATURE_NAME_UNKNOWN};
  return names;
}

const StoredNames& condCompensationNames() {
  static const StoredNames names{
      {
          {condpb::COND_CALIB_TEMP_COMP_LIN, constants::COND_TEMPERATURE_COMP_NAME_LIN},
          {condpb::COND_CALIB_TEMP_COMP_NLF, constants::COND_TEMPERATURE_COMP_NAME_NLF},
          {condpb::COND_CALIB_TEMP_COMP_OFF, constants::COND_TEMPERATURE_COMP_NAME_OFF},
      },
      constants::COND_TEMPERATURE_COMP_NAME_UNKNOWN};
  return names;
}

// Name of a declared value of a generated enumeration; empty when the number is undeclared.
template <typename IsValid, typename Name>
std::string declaredName(int value, IsValid isValid, Name name) {
  // The check comes first, so the casts in the callers' lambdas only see declared numbers.
  return isValid(value) ? std::string(name(value)) : std::string();
}

// Value of a declared name; 0 for any other text.
template <typename Enum, typename Parse>
Enum valueOfName(std::string_view text, Parse parse) {
  // Parse needs a std::string, hence the copy of the view. On failure a fresh zero value is
  // returned, whatever the parser did to the local one.
  Enum value{};
  if (!parse(std::string(text), &value)) return Enum{};
  return value;
}

}  // namespace

std::string calibrationStateName(int state) {
  // Taking an int lets callers pass a raw number; an undeclared one gives an empty name and not a
  // neighbouring one.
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
  // Any other number, undeclared ones included, is not an end state.
  return state == calpb::kSucceeded || state == calpb::kFailed || state == calpb::kCancelled;
}

std::string calibrationTypeText(int calibrationType) {
  for (const auto& [type, text] : typeTexts()) {
    // Compared as plain integers, so an undeclared number matches no row and gets the unknown
    // name.
    if (type == calibrationType) return text;
  }
  return constants::CALIBRATION_TYPE_NAME_UNKNOWN;
}

CalibrationType calibrationTypeFromText(std::string_view text) {
  for (const auto& [type, typeText] : typeTexts()) {
    // The unknown name has a row of its own here, but it leads to the same kUnknown as the
    // fallback.
    if (typeText == text) return type;
  }
  return calpb::kUnknown;
}

std::string_view phAddedResultMethodName(bool hmkCalibration) {
  // The view points at a compile-time constant, so it stays valid for the whole run.
  return hmkCalibration ? method_names::kPhHmk : method_names::kPh;
}

// Each conductivity pair below reads and writes through the same table. An unnamed number such as
// 99 is stored as the unknown name and comes back as 0.
std::string condCalibrationTypeText(int value) { return condTypeNames().textOf(value); }

condpb::CondCalibrationType condCalibrationTypeFromText(std::string_view text) {
  // The cast is well-founded because valueOf returns only a value from the table or 0.
  return static_cast<condpb::CondCalibrationType>(condTypeNames().valueOf(text));
}

std::string condCalibrationStandardText(int value) { return condStandardNames().textOf(value); }

condpb::CondCalibrationStandard condCalibrationStandardFromText(std::string_view text) {
  return static_cast<condpb::CondCalibrationStandard>(condStandardNames().valueOf(text));
}

std::string condReferenceTemperatureText(int value) { return condReferenceNames().textOf(value); }

condpb::CondReferenceTemperature condReferenceTemperatureFromText(std::string_view text) {
  return static_cast<condpb::CondReferenceTemperature>(condReferenceNames().valueOf(text));
}

std::string condTemperatureCompText(int value) { return condCompensationNames().textOf(value); }

condpb::CondTemperatureComp condTemperatureCompFromText(std::string_view text) {
  return static_cast<condpb::CondTemperatureComp>(condCompensationNames().valueOf(text));
}

std::string o2CalibrationProcedureText(int value) {
  // Only these two procedures are written by name; all other numbers, declared or not, become an
  // empty text.
  if (value == o2pb::O2CALIB_PROCEDURE_DOSAT || value == o2pb::O2CALIB_PROCEDURE_ADJUST) {
    return o2pb::CalibrationProcedure_Name(static_cast<o2pb::CalibrationProcedure>(value));
  }
  return std::string();
}

o2pb::CalibrationProcedure o2CalibrationProcedureFromText(std::string_view text) {
  // Reading is wider than writing: any declared name is accepted. An empty text matches no name
  // and gives 0.
  return valueOfName<o2pb::CalibrationProcedure>(text, o2pb::CalibrationProcedure_Parse);
}

void setCommandReply(CalibrationStatus status, proto::korvane::ds::status::RequestStatus& reply) {
  // The flag and the packed code come from the same status, so they cannot disagree.
  reply.set_successfull(status == calpb::kOk);
  calpb::CalibRequestStatus detail;
  detail.set_status(status);
  // PackFrom serializes detail at this moment, so the status has to be set before it; later
  // changes to detail would not reach the reply.
  reply.mutable_extended_status()->PackFrom(detail);
}

}  // namespace korvane::vex
