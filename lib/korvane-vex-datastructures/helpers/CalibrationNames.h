#pragma once

#include <string>
#include <string_view>

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_status.pb.h"

// Names of the calibration vocabulary: the declared names of states, events and status
// codes, the text forms under which results and settings are stored, the method names of
// the results, and the reply of a run command.
namespace korvane::vex {

using CalibrationType = proto::korvane::ds::calibration::CalibrationType;
using CalibrationState = proto::korvane::ds::calibration::State;
using CalibrationEvent = proto::korvane::ds::calibration::Event;
using CalibrationStatus = proto::korvane::ds::calibration::Status;

// Declared value names ("kIdle", "kOnCalibStart", "kCalib_Wait_Next_Itreration"); empty for
// undeclared numbers.
std::string calibrationStateName(int state);
std::string calibrationEventName(int event);
std::string calibrationStatusName(int status);

// The end states accept no event.
bool isEndState(int state);

// Stored text of a calibration type: "Ph", "Lyr", "Cond", "Turb", "Bod", else "Unknown";
// a text that is none of these reads back as kUnknown.
std::string calibrationTypeText(int calibrationType);
CalibrationType calibrationTypeFromText(std::string_view text);

// The method name of the results of each calibration type.
namespace method_names {
inline constexpr std::string_view kPh = "pH Calibration";
inline constexpr std::string_view kPhHmk = "pH HMK Calibration";
inline constexpr std::string_view kCond = "Cond Calibration";
inline constexpr std::string_view kO2 = "O2 Calibration";
inline constexpr std::string_view kBod = "Ralvix Calibration";
inline constexpr std::string_view kTurbidity = "Turbidity Calibration";
inline constexpr std::string_view kDefault = "Default_Cal";
}  // namespace method_names

// The method name of a pH result stored through the add command: "pH HMK Calibration" when
// its payload marks an HMK calibration, else "pH Calibration".
std::string_view phAddedResultMethodName(bool hmkCalibration);

// Setting columns keep enumerations as their stored names: 0 and every value without a name
// of its own as the enumeration's unknown name ("COND_CALIB_UNKNOWN", ...; the temperature
// compensation's is "COND_CALIB_TEMP_COMP_UNKNOWN_"), the unknown oxygen procedure (and any
// undeclared one) as an empty text. A text that matches no named value reads back as 0.
std::string condCalibrationTypeText(int value);
proto::korvane::ds::condcal::CondCalibrationType condCalibrationTypeFromText(std::string_view text);
std::string condCalibrationStandardText(int value);
proto::korvane::ds::condcal::CondCalibrationStandard condCalibrationStandardFromText(
    std::string_view text);
std::string condReferenceTemperatureText(int value);
proto::korvane::ds::condcal::CondReferenceTemperature condReferenceTemperatureFromText(
    std::string_view text);
std::string condTemperatureCompText(int value);
proto::korvane::ds::condcal::CondTemperatureComp condTemperatureCompFromText(std::string_view text);
std::string o2CalibrationProcedureText(int value);
proto::korvane::ds::o2cal::CalibrationProcedure o2CalibrationProcedureFromText(
    std::string_view text);

// The reply of a run command: successfull exactly for kOk, with a CalibRequestStatus that
// carries the code (and no text) packed into extended_status; error stays absent.
void setCommandReply(CalibrationStatus status, proto::korvane::ds::status::RequestStatus& reply);

}  // namespace korvane::vex
