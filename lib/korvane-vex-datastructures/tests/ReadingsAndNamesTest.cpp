/*
 * Checks the helpers that turn sensor readings into protobuf parameters, and those that map method
 * and calibration enums to texts and back. The cases call free functions and share no state, so
 * they can run in any order. The first cases build parameters with expandParameter and pass them
 * on to the lookups selectableModes and sensorTemperature. The name cases compare exact strings,
 * letter case included, and pin what an unknown text or number yields, which differs from one
 * mapping to the next.
 */
#include <gtest/gtest.h>

#include "helpers/CalibrationNames.h"
#include "helpers/MethodKinds.h"
#include "helpers/SensorReadings.h"

namespace smpb = proto::korvane::ds::sensorsmessages;
namespace calpb = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace o2pb = proto::korvane::ds::o2cal;
namespace mpb = proto::korvane::ds::method;
using namespace korvane::vex;

// Units and values are paired by index and the longer list is cut off. Conductance gives 1 mode,
// Conductivity 2, Resistivity 2 of its 3 units, and SAL none because it has no unit: 1 + 2 + 2 + 0
// = 5.
TEST(SensorReadings, ModesExpandUpToTheShorterList) {
  const smpb::Parameter p = expandParameter(
      "Conductivity", {{"Conductance", {"µS"}, {12.5}},
                       {"Conductivity", {"µS/cm", "mS/cm"}, {1413.0, 1.413}},
                       {"Resistivity", {"Ω*cm", "kΩ*cm", "MΩ*cm"}, {707.7, 0.7077}},
                       {"SAL", {}, {0.1}}});
  EXPECT_EQ(p.parameter_name(), "Conductivity");
  ASSERT_EQ(p.parameter_modes_size(), 5);
  EXPECT_EQ(p.parameter_modes(1).mode_name(), "Conductivity");
  EXPECT_EQ(p.parameter_modes(2).mode_name(), "Conductivity");
  EXPECT_EQ(p.parameter_modes(2).mode_unit(), "mS/cm");
  EXPECT_DOUBLE_EQ(p.parameter_modes(2).value(), 1.413);
  // Index 4 is the second Resistivity pair and the last mode; MΩ*cm has no value to go with it.
  EXPECT_EQ(p.parameter_modes(4).mode_unit(), "kΩ*cm");

  google::protobuf::RepeatedPtrField<smpb::Parameter> parameters;
  *parameters.Add() = p;
  // Two modes of the same name become one entry, and Conductance is left out although it was
  // expanded to a mode.
  EXPECT_EQ(selectableModes(parameters), (std::vector<std::string>{"Conductivity", "Resistivity"}));
}

TEST(SensorReadings, DisplayNameFallsBackToModelAndSerial) {
  EXPECT_EQ(displaySensorName("Bench pH", "VX-1", "123"), "Bench pH");
  EXPECT_EQ(displaySensorName("", "VX-1", "123"), "VX-1 123");
  // With nothing to show, the joining space between model and serial remains, so the result is not
  // an empty string.
  EXPECT_EQ(displaySensorName("", "", ""), " ");
}

TEST(SensorReadings, TemperatureFromTemperatureOrAuxiliary) {
  google::protobuf::RepeatedPtrField<smpb::Parameter> parameters;
  *parameters.Add() = expandParameter("pH", {{"pH", {""}, {7.0}}});
  // No temperature is an empty optional, not 0, which would be a valid reading.
  EXPECT_FALSE(sensorTemperature(parameters).has_value());
  *parameters.Add() = expandParameter("auxiliaryTemperature", {{"Temperature", {"°C"}, {21.0}}});
  EXPECT_EQ(sensorTemperature(parameters), 21.0);
  *parameters.Add() = expandParameter("Temperature", {{"Temperature", {"°F"}, {70.0}}});
  // An entry in °F is passed over, not converted: 70 °F would be about 21.1, yet the auxiliary
  // 21.0 stays.
  EXPECT_EQ(sensorTemperature(parameters), 21.0);
  *parameters.Add() = expandParameter("Temperature", {{"Temperature", {"°C"}, {25.0}}});
  // Temperature in °C wins over the auxiliary value although it stands later in the list, so
  // returning the first °C match would fail here.
  EXPECT_EQ(sensorTemperature(parameters), 25.0);
}

TEST(SensorReadings, CalibrationReadingSets) {
  // The 0.0 is a real temperature and still gets its parameter, hence two parameters below.
  const auto o2 = oxygenCalibrationReadings("2024-03-01T10:00:00+0100", 1013.25, 0.0);
  ASSERT_TRUE(o2.has_tag());
  EXPECT_EQ(o2.tag(), "O2CalibrationPerformedAt");
  ASSERT_EQ(o2.parameters_size(), 2);
  EXPECT_EQ(o2.parameters(0).parameter_name(), "AirPressure");
  EXPECT_EQ(o2.parameters(0).parameter_modes(0).name(), "AirPressure");
  EXPECT_EQ(o2.parameters(0).parameter_modes(0).unit(), "mbar");
  EXPECT_EQ(o2.parameters(1).parameter_modes(0).unit(), "°C");

  const auto cond = conductivityCalibrationReadings("t", 800.0, 25.0);
  EXPECT_EQ(cond.tag(), "CondCalibrationPerformedAt");
  EXPECT_EQ(cond.parameters(0).parameter_modes(0).name(), "Conductance");
  EXPECT_EQ(cond.parameters(0).parameter_modes(0).unit(), "µS");

  // For a manual entry the caller names the unit and the parameter is Conductivity, whereas the
  // set above holds Conductance in µS.
  const auto manual = manualConductivityCalibrationReadings("t", "mS/cm", 12.88, 20.0);
  EXPECT_EQ(manual.parameters(0).parameter_name(), "Conductivity");
  EXPECT_EQ(manual.parameters(0).parameter_modes(0).unit(), "mS/cm");
  EXPECT_EQ(manual.parameters(1).parameter_name(), "Temperature");
}

TEST(MethodKinds, TypeTextsAndExecutors) {
  EXPECT_EQ(methodKindFromTypeText("Free_Measurement"), mpb::METHOD_KIND_FREE_MEASUREMENT);
  EXPECT_EQ(methodKindFromTypeText("LYR_Check"), mpb::METHOD_KIND_LYR_CHECK);
  EXPECT_EQ(methodKindFromTypeText("GENERIC"), mpb::METHOD_KIND_MEASUREMENT_LOGGER);
  // OUR_SOUR is also the fallback: a text that differs in case, an empty one and even "Titration"
  // end there, so the result does not tell a match from an unknown text.
  for (const char* other : {"OUR_SOUR", "", "generic", "Titration"}) {
    EXPECT_EQ(methodKindFromTypeText(other), mpb::METHOD_KIND_OUR_SOUR) << other;
  }
  EXPECT_EQ(executorActivityName(mpb::METHOD_KIND_FREE_MEASUREMENT), "autoRead");
  EXPECT_EQ(executorActivityName(mpb::METHOD_KIND_OUR_SOUR), "ridUrid");
  EXPECT_EQ(executorActivityName(mpb::METHOD_KIND_LYR_CHECK), "lyrCheck");
  EXPECT_EQ(executorActivityName(mpb::METHOD_KIND_MEASUREMENT_LOGGER), "measurementLogger");
  // A kind without an executor gives an empty optional, so a caller has to check before using the
  // name.
  EXPECT_FALSE(executorActivityName(mpb::METHOD_KIND_TITRATION).has_value());
  EXPECT_FALSE(executorActivityName(mpb::METHOD_KIND_UNSPECIFIED).has_value());
  EXPECT_FALSE(executorActivityName(6).has_value());
  EXPECT_EQ(methodKindDisplayName(mpb::METHOD_KIND_OUR_SOUR), "RidUrid");
  EXPECT_TRUE(isOpenMethodKind(mpb::METHOD_KIND_OUR_SOUR));
  EXPECT_FALSE(isOpenMethodKind(mpb::METHOD_KIND_FREE_MEASUREMENT));
}

TEST(CalibrationNames, DeclaredNamesAndEndStates) {
  EXPECT_EQ(calibrationStateName(calpb::kTransferring_ResultTransferFailed),
            "kTransferring_ResultTransferFailed");
  EXPECT_EQ(calibrationEventName(calpb::kOnSuccessfullResultTransfer),
            "kOnSuccessfullResultTransfer");
  // Number 1 is a gap in the event enum, and a number without a declared value gives an empty
  // name.
  EXPECT_EQ(calibrationEventName(1), "");
  EXPECT_FALSE(calpb::Event_IsValid(1));
  EXPECT_EQ(calibrationStatusName(7), "kCalib_Wait_Next_Itreration");
  EXPECT_EQ(calibrationStatusName(8), "kFailed_CalibInitalization");
  EXPECT_EQ(calibrationStatusName(99), "");
  // The end states begin at 10: 9 still counts as running on, 10 to 12 do not.
  for (int s = 0; s <= 12; ++s) EXPECT_EQ(isEndState(s), s >= 10) << s;
}

// A descriptor lists enum values as declared, not by number. Numbers 16 to 23 stand at indexes 6
// to 13, before 6 to 15 at indexes 14 to 23; the ends of both blocks are checked. Sorting the enum
// by number would keep the stored values but fail here.
TEST(CalibrationNames, StatusKeepsItsDeclaredOrder) {
  const auto* descriptor = calpb::Status_descriptor();
  ASSERT_EQ(descriptor->value_count(), 27);
  EXPECT_EQ(descriptor->value(5)->number(), 5);
  EXPECT_EQ(descriptor->value(6)->number(), 16);
  EXPECT_EQ(descriptor->value(13)->number(), 23);
  EXPECT_EQ(descriptor->value(14)->number(), 6);
  EXPECT_EQ(descriptor->value(23)->number(), 15);
  EXPECT_EQ(descriptor->value(25)->number(), 25);
  EXPECT_EQ(descriptor->value(26)->number(), 26);
}

TEST(CalibrationNames, TypeTextsBothWays) {
  const std::vector<std::pair<int, std::string>> texts{
      {0, "Unknown"}, {1, "Ph"}, {2, "Lyr"}, {3, "Cond"}, {4, "Turb"}, {5, "Bod"}};
  for (const auto& [type, text] : texts) {
    EXPECT_EQ(calibrationTypeText(type), text);
    EXPECT_EQ(calibrationTypeFromText(text), type);
  }
  // A number outside the list reads like 0, so turning it into text and back gives 0 and not the
  // number.
  EXPECT_EQ(calibrationTypeText(6), "Unknown");
  EXPECT_EQ(calibrationTypeFromText("Turbidity"), calpb::kUnknown);
  EXPECT_EQ(calibrationTypeFromText("ph"), calpb::kUnknown);
}

TEST(CalibrationNames, SettingColumnTexts) {
  // This text ends in an underscore, unlike the NLF one below. Both directions have to agree on
  // it, or a written setting would not be found again.
  EXPECT_EQ(condTemperatureCompText(condpb::COND_CALIB_TEMP_COMP_UNKNOWN),
            "COND_CALIB_TEMP_COMP_UNKNOWN_");
  EXPECT_EQ(condTemperatureCompFromText("COND_CALIB_TEMP_COMP_UNKNOWN_"),
            condpb::COND_CALIB_TEMP_COMP_UNKNOWN);
  EXPECT_EQ(condTemperatureCompText(condpb::COND_CALIB_TEMP_COMP_NLF), "COND_CALIB_TEMP_COMP_NLF");
  EXPECT_EQ(condTemperatureCompFromText("COND_CALIB_TEMP_COMP_OFF"), condpb::COND_CALIB_TEMP_COMP_OFF);
  EXPECT_EQ(condCalibrationTypeText(condpb::COND_CALIB_AUTO), "COND_CALIB_AUTO");
  EXPECT_EQ(condCalibrationTypeFromText("automatic"), condpb::COND_CALIB_UNKNOWN);
  EXPECT_EQ(condCalibrationStandardFromText("COND_CALIB_STANDARD_1_3"), condpb::COND_CALIB_STANDARD_1_3);
  EXPECT_EQ(condReferenceTemperatureText(condpb::COND_CALIB_TEMP_25), "COND_CALIB_TEMP_25");
  EXPECT_EQ(condReferenceTemperatureFromText(""), condpb::COND_CALIB_TEMP_UNKNOWN);
  EXPECT_EQ(o2CalibrationProcedureText(o2pb::O2CALIB_PROCEDURE_DOSAT), "O2CALIB_PROCEDURE_DOSAT");
  EXPECT_EQ(o2CalibrationProcedureText(o2pb::O2CALIB_PROCEDURE_ADJUST), "O2CALIB_PROCEDURE_ADJUST");
  // The oxygen procedure writes its unknown value as an empty text, where the conductivity setting
  // above has a text of its own. Reading the empty text gives unknown again.
  EXPECT_EQ(o2CalibrationProcedureText(o2pb::O2CALIB_PROCEDURE_UNKNOWN), "");
  EXPECT_EQ(o2CalibrationProcedureText(7), "");
  EXPECT_EQ(o2CalibrationProcedureFromText(""), o2pb::O2CALIB_PROCEDURE_UNKNOWN);
  EXPECT_EQ(o2CalibrationProcedureFromText("dosat"), o2pb::O2CALIB_PROCEDURE_UNKNOWN);
}

TEST(CalibrationNames, CommandReplyPacksTheCode) {
  // The code travels inside extended_status for success as well as for refusals, and the error
  // field stays unset even when the event was not handled. A caller that wants the reason
  // therefore has to unpack the detail.
  for (auto status : {calpb::kOk, calpb::kEventNotHandled, calpb::kEventNotHandled_CurrentStateIsEndState}) {
    proto::korvane::ds::status::RequestStatus reply;
    setCommandReply(status, reply);
    EXPECT_EQ(reply.successfull(), status == calpb::kOk);
    EXPECT_FALSE(reply.has_error());
    ASSERT_TRUE(reply.has_extended_status());
    // Any puts this prefix before the message's full name, and UnpackTo checks that name, so
    // renaming the package or message would break readers of the old name.
    EXPECT_EQ(reply.extended_status().type_url(),
              "type.googleapis.com/proto.korvane.ds.calibration.CalibRequestStatus");
    calpb::CalibRequestStatus detail;
    ASSERT_TRUE(reply.extended_status().UnpackTo(&detail));
    EXPECT_EQ(detail.status(), status);
    EXPECT_FALSE(detail.has_text());
  }
}

TEST(CalibrationNames, AddedPhResultMethodName) {
  EXPECT_EQ(phAddedResultMethodName(true), "pH HMK Calibration");
  EXPECT_EQ(phAddedResultMethodName(false), "pH Calibration");
  EXPECT_EQ(method_names::kBod, "Ralvix Calibration");
}
