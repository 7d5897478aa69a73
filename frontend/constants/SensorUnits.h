#pragma once

#include "constants/MeasuredQuantities.h"

#include <QString>
#include <string>

// Parameter names of sensor values (compared with the interface's QString parameter names) and
// units (compared with the unit texts of the backend's messages, UTF-8).
namespace korvane::frontend::constants {

inline const QString& PARAMETER_CONDUCTANCE = korvane::constants::QUANTITY_CONDUCTANCE_NAME;
inline const std::string UNIT_MICRO_SIEMENS = korvane::constants::QUANTITY_CONDUCTANCE_UNIT.toStdString();
inline const QString& PARAMETER_CONDUCTIVITY = korvane::constants::QUANTITY_CONDUCTIVITY_NAME;
inline const QString& PARAMETER_PH = korvane::constants::QUANTITY_PH_NAME;
inline const QString& PARAMETER_CONCENTRATION = korvane::constants::QUANTITY_CONCENTRATION_NAME;
inline const QString& PARAMETER_ORP = korvane::constants::QUANTITY_REDOX_POTENTIAL_NAME;
// Turbidity units, also the names of the two turbidity modes.
inline const QString& UNIT_FNU = korvane::constants::QUANTITY_TURBIDITY_FNU_UNIT;
inline const QString& UNIT_NTU = korvane::constants::QUANTITY_TURBIDITY_NTU_UNIT;
inline const std::string UNIT_MICRO_SIEMENS_PER_CM = korvane::constants::QUANTITY_CONDUCTIVITY_UNIT.toStdString();
inline const QString& PARAMETER_RESISTIVITY = korvane::constants::QUANTITY_RESISTIVITY_NAME;
// The sensors' own resistivity unit, with an asterisk where the display text has a middle dot.
inline const std::string UNIT_MEGAOHM_CM = "M\u03A9*cm";
inline const QString& PARAMETER_TDS = korvane::constants::QUANTITY_TDS_NAME;
inline const std::string UNIT_MG_PER_L = korvane::constants::QUANTITY_TDS_UNIT.toStdString();

}  // namespace korvane::frontend::constants
