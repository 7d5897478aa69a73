/*
 * Collects the texts with which a measured quantity is looked up and shown. A quantity has a key,
 * a symbol, a label and one to three units under a common prefix, and these must be taken from the
 * same group. Apart from the temperature texts, which are defined here, the constants are
 * references bound to korvane::constants, so a change there shows through. Several keys are bound
 * to the same framework constants as the PARAMETER_ names of SensorUnits.h, which keeps lookups by
 * either name in step.
 */
#pragma once

#include "constants/MeasuredQuantities.h"

#include <QString>

// The sensor types and, per measured quantity, its key, symbol, label and units.
namespace korvane::frontend::constants::TlVar {

// A sensor type is not a quantity key: SENSOR_TYPE_PH and PH_KEY are bound to different framework
// constants, and one must not stand in for the other.
inline const QString& SENSOR_TYPE_PH = korvane::constants::SENSOR_TYPE_NAME_PH;
inline const QString& SENSOR_TYPE_LYR = korvane::constants::SENSOR_TYPE_NAME_LYR_OXYGEN;
inline const QString& SENSOR_TYPE_CONDUCTIVITY = korvane::constants::SENSOR_TYPE_NAME_CONDUCTIVITY;
// This type has no std::string counterpart in BackendSensorTypes.h; the other five do.
inline const QString& SENSOR_TYPE_ORP = korvane::constants::SENSOR_TYPE_NAME_ORP;
inline const QString& SENSOR_TYPE_TURBIDITY = korvane::constants::SENSOR_TYPE_NAME_TURBIDITY;
inline const QString& SENSOR_TYPE_RALVIX = korvane::constants::SENSOR_TYPE_NAME_RALVIX_OXYGEN;

// The key takes the framework's _NAME constant; symbol, label and unit keep their suffixes. The
// groups below follow the same scheme.
inline const QString& VOLTAGE_KEY = korvane::constants::QUANTITY_VOLTAGE_NAME;
inline const QString& VOLTAGE_SYMBOL = korvane::constants::QUANTITY_VOLTAGE_SYMBOL;
inline const QString& VOLTAGE_LABEL = korvane::constants::QUANTITY_VOLTAGE_LABEL;
inline const QString& VOLTAGE_UNIT = korvane::constants::QUANTITY_VOLTAGE_UNIT;

// Bound to the same constant as PARAMETER_PH in SensorUnits.h.
inline const QString& PH_KEY = korvane::constants::QUANTITY_PH_NAME;
inline const QString& PH_SYMBOL = korvane::constants::QUANTITY_PH_SYMBOL;
inline const QString& PH_LABEL = korvane::constants::QUANTITY_PH_LABEL;
inline const QString& PH_UNIT = korvane::constants::QUANTITY_PH_UNIT;

inline const QString& CONDUCTANCE_KEY = korvane::constants::QUANTITY_CONDUCTANCE_NAME;
inline const QString& CONDUCTANCE_SYMBOL = korvane::constants::QUANTITY_CONDUCTANCE_SYMBOL;
inline const QString& CONDUCTANCE_LABEL = korvane::constants::QUANTITY_CONDUCTANCE_LABEL;
// "µS" with the micro sign U+00B5. A text typed with the Greek letter mu, U+03BC, looks alike but
// compares unequal.
inline const QString& CONDUCTANCE_UNIT = korvane::constants::QUANTITY_CONDUCTANCE_UNIT;

inline const QString& CONDUCTIVITY_KEY = korvane::constants::QUANTITY_CONDUCTIVITY_NAME;
// The kappa symbol U+03F0, not the ordinary small kappa U+03BA; a font must contain this character
// to show it.
inline const QString& CONDUCTIVITY_SYMBOL = korvane::constants::QUANTITY_CONDUCTIVITY_SYMBOL;
inline const QString& CONDUCTIVITY_LABEL = korvane::constants::QUANTITY_CONDUCTIVITY_LABEL;
inline const QString& CONDUCTIVITY_UNIT = korvane::constants::QUANTITY_CONDUCTIVITY_UNIT;
// An alternative unit of the same quantity; a value shown with it must be scaled to it, since the
// constant carries only text.
inline const QString& CONDUCTIVITY_UNIT_2 = korvane::constants::QUANTITY_CONDUCTIVITY_UNIT_2;

inline const QString& RESISTIVITY_KEY = korvane::constants::QUANTITY_RESISTIVITY_NAME;
// The Greek capital omega U+03A9, not the separate ohm sign U+2126.
inline const QString& RESISTIVITY_SYMBOL = korvane::constants::QUANTITY_RESISTIVITY_SYMBOL;
inline const QString& RESISTIVITY_LABEL = korvane::constants::QUANTITY_RESISTIVITY_LABEL;
inline const QString& RESISTIVITY_UNIT = korvane::constants::QUANTITY_RESISTIVITY_UNIT;
// "kΩ·cm" with the middle dot U+00B7. A sensor text written with an asterisk, such as
// UNIT_MEGAOHM_CM, does not match this style without conversion.
inline const QString& RESISTIVITY_UNIT_2 = korvane::constants::QUANTITY_RESISTIVITY_UNIT_2;
inline const QString& RESISTIVITY_UNIT_3 = korvane::constants::QUANTITY_RESISTIVITY_UNIT_3;

inline const QString& SALINITY_KEY = korvane::constants::QUANTITY_SALINITY_NAME;
inline const QString& SALINITY_SYMBOL = korvane::constants::QUANTITY_SALINITY_SYMBOL;
inline const QString& SALINITY_LABEL = korvane::constants::QUANTITY_SALINITY_LABEL;
inline const QString& SALINITY_UNIT = korvane::constants::QUANTITY_SALINITY_UNIT;

inline const QString& TDS_KEY = korvane::constants::QUANTITY_TDS_NAME;
inline const QString& TDS_SYMBOL = korvane::constants::QUANTITY_TDS_SYMBOL;
inline const QString& TDS_LABEL = korvane::constants::QUANTITY_TDS_LABEL;
// "mg/l" with a small l. UNIT_MG_PER_L in SensorUnits.h is the std::string copy of the same
// framework text.
inline const QString& TDS_UNIT = korvane::constants::QUANTITY_TDS_UNIT;
inline const QString& TDS_UNIT_2 = korvane::constants::QUANTITY_TDS_UNIT_2;

inline const QString& PARTIAL_PRESSURE_KEY = korvane::constants::QUANTITY_PARTIAL_PRESSURE_NAME;
inline const QString& PARTIAL_PRESSURE_SYMBOL = korvane::constants::QUANTITY_PARTIAL_PRESSURE_SYMBOL;
inline const QString& PARTIAL_PRESSURE_LABEL = korvane::constants::QUANTITY_PARTIAL_PRESSURE_LABEL;
inline const QString& PARTIAL_PRESSURE_UNIT = korvane::constants::QUANTITY_PARTIAL_PRESSURE_UNIT;

// Concentration, saturation and normalized saturation are separate quantities, each with its own
// key and unit.
inline const QString& CONCENTRATION_KEY = korvane::constants::QUANTITY_CONCENTRATION_NAME;
inline const QString& CONCENTRATION_SYMBOL = korvane::constants::QUANTITY_CONCENTRATION_SYMBOL;
inline const QString& CONCENTRATION_LABEL = korvane::constants::QUANTITY_CONCENTRATION_LABEL;
inline const QString& CONCENTRATION_UNIT = korvane::constants::QUANTITY_CONCENTRATION_UNIT;

inline const QString& SATURATION_KEY = korvane::constants::QUANTITY_SATURATION_NAME;
inline const QString& SATURATION_SYMBOL = korvane::constants::QUANTITY_SATURATION_SYMBOL;
inline const QString& SATURATION_LABEL = korvane::constants::QUANTITY_SATURATION_LABEL;
inline const QString& SATURATION_UNIT = korvane::constants::QUANTITY_SATURATION_UNIT;

inline const QString& SATURATION_NORMALIZED_KEY = korvane::constants::QUANTITY_SATURATION_NORMALIZED_NAME;
// "Sat (N)"; the suffix tells it from the plain saturation symbol on a display.
inline const QString& SATURATION_NORMALIZED_SYMBOL = korvane::constants::QUANTITY_SATURATION_NORMALIZED_SYMBOL;
inline const QString& SATURATION_NORMALIZED_LABEL = korvane::constants::QUANTITY_SATURATION_NORMALIZED_LABEL;
inline const QString& SATURATION_NORMALIZED_UNIT = korvane::constants::QUANTITY_SATURATION_NORMALIZED_UNIT;

// "U" and a blank, unlike the voltage symbol "U".
inline const QString& ORP_KEY = korvane::constants::QUANTITY_REDOX_POTENTIAL_NAME;
// Two characters long. Trimming it would make it equal to VOLTAGE_SYMBOL, so the symbol alone does
// not identify a quantity once blanks are removed; the key does.
inline const QString& ORP_SYMBOL = korvane::constants::QUANTITY_REDOX_POTENTIAL_SYMBOL;
inline const QString& ORP_LABEL = korvane::constants::QUANTITY_REDOX_POTENTIAL_LABEL;
inline const QString& ORP_UNIT = korvane::constants::QUANTITY_REDOX_POTENTIAL_UNIT;

inline const QString& SHEP_KEY = korvane::constants::QUANTITY_SHE_POTENTIAL_NAME;
// "U" followed by U+029C, a small capital H, which is one character and not a formatted "H".
inline const QString& SHEP_SYMBOL = korvane::constants::QUANTITY_SHE_POTENTIAL_SYMBOL;
inline const QString& SHEP_LABEL = korvane::constants::QUANTITY_SHE_POTENTIAL_LABEL;
inline const QString& SHEP_UNIT = korvane::constants::QUANTITY_SHE_POTENTIAL_UNIT;

// Not among the framework's measured quantities.
inline const QString TEMPERATURE_KEY = QStringLiteral("Temperature");
// The symbol has no degree sign, while the unit is "°C" with U+00B0, so the two cannot replace
// each other.
inline const QString TEMPERATURE_SYMBOL = QStringLiteral("C");
inline const QString TEMPERATURE_LABEL = QStringLiteral("Temperature");
inline const QString TEMPERATURE_UNIT = QStringLiteral("\u00B0C");

// Turbidity is two quantities, one for each unit. NTU_UNIT and FNU_UNIT are bound to the same
// constants as UNIT_NTU and UNIT_FNU in SensorUnits.h, which also name the turbidity modes, so
// changing a unit text changes a mode name too.
inline const QString& NTU_KEY = korvane::constants::QUANTITY_TURBIDITY_NTU_NAME;
inline const QString& NTU_SYMBOL = korvane::constants::QUANTITY_TURBIDITY_NTU_SYMBOL;
inline const QString& NTU_LABEL = korvane::constants::QUANTITY_TURBIDITY_NTU_LABEL;
inline const QString& NTU_UNIT = korvane::constants::QUANTITY_TURBIDITY_NTU_UNIT;

inline const QString& FNU_KEY = korvane::constants::QUANTITY_TURBIDITY_FNU_NAME;
inline const QString& FNU_SYMBOL = korvane::constants::QUANTITY_TURBIDITY_FNU_SYMBOL;
inline const QString& FNU_LABEL = korvane::constants::QUANTITY_TURBIDITY_FNU_LABEL;
inline const QString& FNU_UNIT = korvane::constants::QUANTITY_TURBIDITY_FNU_UNIT;

}  // namespace korvane::frontend::constants::TlVar
