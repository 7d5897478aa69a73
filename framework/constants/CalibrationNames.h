/*
 * Gives the texts that stand for calibration types and for the choices of a conductivity
 * calibration setting, and the prefixes of calibration log lines. Each constant is an inline
 * variable, so the source files that include the header share one object of it. Stored texts are
 * compared by spelling, so a value written under an old spelling no longer matches once the
 * constant is changed.
 */
#pragma once

#include <string>

namespace korvane::constants {

// Stored text of each calibration type; not the enum value names.
inline const std::string CALIBRATION_TYPE_NAME_UNKNOWN = "Unknown";
inline const std::string CALIBRATION_TYPE_NAME_PH = "Ph";
inline const std::string CALIBRATION_TYPE_NAME_LYR = "Lyr";
inline const std::string CALIBRATION_TYPE_NAME_COND = "Cond";
inline const std::string CALIBRATION_TYPE_NAME_TURB = "Turb";
inline const std::string CALIBRATION_TYPE_NAME_BOD = "Bod";

// Stored texts of the four choices of a conductivity calibration setting.
inline const std::string COND_CALIBRATION_TYPE_NAME_AUTO = "COND_CALIB_AUTO";
inline const std::string COND_CALIBRATION_TYPE_NAME_MANUAL = "COND_CALIB_MANUAL";
inline const std::string COND_CALIBRATION_TYPE_NAME_CELL_CONSTANT = "COND_CALIB_CELL_CONSTANT";
inline const std::string COND_CALIBRATION_TYPE_NAME_UNKNOWN = "COND_CALIB_UNKNOWN";
// The unknown text differs from group to group, so an unknown standard does not compare equal to
// an unknown calibration type.
inline const std::string COND_CALIBRATION_STANDARD_NAME_1413 = "COND_CALIB_STANDARD_1413";
inline const std::string COND_CALIBRATION_STANDARD_NAME_5 = "COND_CALIB_STANDARD_5";
inline const std::string COND_CALIBRATION_STANDARD_NAME_100 = "COND_CALIB_STANDARD_100";
inline const std::string COND_CALIBRATION_STANDARD_NAME_1_3 = "COND_CALIB_STANDARD_1_3";
inline const std::string COND_CALIBRATION_STANDARD_NAME_UNKNOWN = "COND_CALIB_STANDARD_UNKNOWN";
inline const std::string COND_REFERENCE_TEMPERATURE_NAME_15 = "COND_CALIB_TEMP_15";
inline const std::string COND_REFERENCE_TEMPERATURE_NAME_20 = "COND_CALIB_TEMP_20";
inline const std::string COND_REFERENCE_TEMPERATURE_NAME_25 = "COND_CALIB_TEMP_25";
inline const std::string COND_REFERENCE_TEMPERATURE_NAME_UNKNOWN = "COND_CALIB_TEMP_UNKNOWN";
// These texts also begin with COND_CALIB_TEMP_, like the reference temperatures above. A test on
// that prefix alone would take COND_CALIB_TEMP_COMP_LIN for a temperature, so compare whole texts.
inline const std::string COND_TEMPERATURE_COMP_NAME_LIN = "COND_CALIB_TEMP_COMP_LIN";
inline const std::string COND_TEMPERATURE_COMP_NAME_NLF = "COND_CALIB_TEMP_COMP_NLF";
inline const std::string COND_TEMPERATURE_COMP_NAME_OFF = "COND_CALIB_TEMP_COMP_OFF";
// Stored with the trailing underscore.
inline const std::string COND_TEMPERATURE_COMP_NAME_UNKNOWN = "COND_CALIB_TEMP_COMP_UNKNOWN_";

// Written directly in front of the message of a log line.
inline const std::string PH_CALIB_STATE_MACHINE_LOG_PREFIX = "PhCalibStateMachine : ";
inline const std::string COND_CALIB_STATE_MACHINE_LOG_PREFIX = "CondCalibStateMachine : ";
inline const std::string O2_CALIB_STATE_MACHINE_LOG_PREFIX = "O2CalibStateMachine : ";
inline const std::string TURB_CALIB_STATE_MACHINE_LOG_PREFIX = "TurbCalibrationStateMachine : ";
// No space stands before the colon here, unlike in the four state machine prefixes, which matters
// to a search through the log.
inline const std::string LYR_CALIBRATION_EXECUTOR_LOG_PREFIX = "LyrCalibrationExecutor: ";

} // namespace korvane::constants
