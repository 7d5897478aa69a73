/*
 * Provides the texts under which sensor types and measured quantities are known and displayed. The
 * sensor type names are not written here: each is looked up by type code in the table of sensor
 * kinds and converted to a QString when the constant is initialized, so a spelling changed in the
 * table carries over. The quantities are independent literals, grouped by a common prefix into
 * name, symbol, label and unit, with _UNIT_2 and _UNIT_3 for further units of the same quantity.
 * The list of quantities shown first copies some of these names and therefore has to stay below
 * them.
 */
#pragma once

#include "constants/SensorKindTable.h"

#include <QString>
#include <QStringList>

// Sensor-type names and the measured quantities: name, symbol, label and units.
namespace korvane::constants {

// The sensor manager's type names, as the table of kinds spells them.
inline QString sensorKindTypeName(int typeCode) {
    const auto name = sensorKindRowOfType(typeCode).typeName;
    // The length is passed explicitly, so the conversion does not depend on a terminating zero
    // after the name. Latin-1 maps each byte to one character, so a table name in UTF-8 with
    // characters beyond ASCII would come out garbled.
    return QString::fromLatin1(name.data(), static_cast<int>(name.size()));
}
inline const QString SENSOR_TYPE_NAME_PH = sensorKindTypeName(kSensorTypePh);
inline const QString SENSOR_TYPE_NAME_LYR_OXYGEN = sensorKindTypeName(kSensorTypeLyr);
inline const QString SENSOR_TYPE_NAME_CONDUCTIVITY = sensorKindTypeName(kSensorTypeConductivity);
inline const QString SENSOR_TYPE_NAME_ORP = sensorKindTypeName(kSensorTypeOrp);
inline const QString SENSOR_TYPE_NAME_TURBIDITY = sensorKindTypeName(kSensorTypeTurbidity);
// The constant speaks of oxygen, but its text comes from the table row of kSensorTypeBod; the
// other oxygen name above uses kSensorTypeLyr.
inline const QString SENSOR_TYPE_NAME_RALVIX_OXYGEN = sensorKindTypeName(kSensorTypeBod);

// The label joins name and symbol here, "Voltage (U)", but other quantities repeat the name alone,
// so a label cannot be rebuilt from the other two texts by one rule.
inline const QString QUANTITY_VOLTAGE_NAME = QStringLiteral("Voltage");
inline const QString QUANTITY_VOLTAGE_SYMBOL = QStringLiteral("U");
inline const QString QUANTITY_VOLTAGE_LABEL = QStringLiteral("Voltage (U)");
inline const QString QUANTITY_VOLTAGE_UNIT = QStringLiteral("mV");

inline const QString QUANTITY_PH_NAME = QStringLiteral("pH");
inline const QString QUANTITY_PH_SYMBOL = QStringLiteral("pH");
inline const QString QUANTITY_PH_LABEL = QStringLiteral("pH");
inline const QString QUANTITY_PH_UNIT = QStringLiteral("");

inline const QString QUANTITY_CONDUCTANCE_NAME = QStringLiteral("Conductance");
inline const QString QUANTITY_CONDUCTANCE_SYMBOL = QStringLiteral("G");
inline const QString QUANTITY_CONDUCTANCE_LABEL = QStringLiteral("Conductance (G)");
inline const QString QUANTITY_CONDUCTANCE_UNIT = QStringLiteral("\u00B5S");

inline const QString QUANTITY_CONDUCTIVITY_NAME = QStringLiteral("Conductivity");
inline const QString QUANTITY_CONDUCTIVITY_SYMBOL = QStringLiteral("\u03F0");
inline const QString QUANTITY_CONDUCTIVITY_LABEL = QStringLiteral("Conductivity (\u03F0)");
inline const QString QUANTITY_CONDUCTIVITY_UNIT = QStringLiteral("\u00B5S/cm");
inline const QString QUANTITY_CONDUCTIVITY_UNIT_2 = QStringLiteral("mS/cm");

inline const QString QUANTITY_RESISTIVITY_NAME = QStringLiteral("Resistivity");
inline const QString QUANTITY_RESISTIVITY_SYMBOL = QStringLiteral("\u03A9");
inline const QString QUANTITY_RESISTIVITY_LABEL = QStringLiteral("Resistivity (\u03A9)");
inline const QString QUANTITY_RESISTIVITY_UNIT = QStringLiteral("\u03A9\u00B7cm");
inline const QString QUANTITY_RESISTIVITY_UNIT_2 = QStringLiteral("k\u03A9\u00B7cm");
inline const QString QUANTITY_RESISTIVITY_UNIT_3 = QStringLiteral("M\u03A9\u00B7cm");

inline const QString QUANTITY_SALINITY_NAME = QStringLiteral("SAL");
inline const QString QUANTITY_SALINITY_SYMBOL = QStringLiteral("SAL");
inline const QString QUANTITY_SALINITY_LABEL = QStringLiteral("SAL");
inline const QString QUANTITY_SALINITY_UNIT = QStringLiteral("");

inline const QString QUANTITY_TDS_NAME = QStringLiteral("TDS");
inline const QString QUANTITY_TDS_SYMBOL = QStringLiteral("TDS");
inline const QString QUANTITY_TDS_LABEL = QStringLiteral("TDS");
inline const QString QUANTITY_TDS_UNIT = QStringLiteral("mg/l");
// One g/l is 1000 mg/l, so 1500 mg/l reads 1.5 g/l.
inline const QString QUANTITY_TDS_UNIT_2 = QStringLiteral("g/l");

inline const QString QUANTITY_PARTIAL_PRESSURE_NAME = QStringLiteral("PartialPressure");
inline const QString QUANTITY_PARTIAL_PRESSURE_SYMBOL = QStringLiteral("P");
inline const QString QUANTITY_PARTIAL_PRESSURE_LABEL = QStringLiteral("PartialPressure (P)");
inline const QString QUANTITY_PARTIAL_PRESSURE_UNIT = QStringLiteral("mbar");

inline const QString QUANTITY_CONCENTRATION_NAME = QStringLiteral("Concentration");
inline const QString QUANTITY_CONCENTRATION_SYMBOL = QStringLiteral("Conc");
inline const QString QUANTITY_CONCENTRATION_LABEL = QStringLiteral("Concentration");
// The same text as the first TDS unit. A unit does not identify its quantity; the name does.
inline const QString QUANTITY_CONCENTRATION_UNIT = QStringLiteral("mg/l");

inline const QString QUANTITY_SATURATION_NAME = QStringLiteral("Saturation");
inline const QString QUANTITY_SATURATION_SYMBOL = QStringLiteral("Sat");
inline const QString QUANTITY_SATURATION_LABEL = QStringLiteral("Saturation");
inline const QString QUANTITY_SATURATION_UNIT = QStringLiteral("%");

inline const QString QUANTITY_SATURATION_NORMALIZED_NAME = QStringLiteral("SaturationNormalized");
// Only the name, symbol and label set this apart from plain saturation, since both are given in
// percent.
inline const QString QUANTITY_SATURATION_NORMALIZED_SYMBOL = QStringLiteral("Sat (N)");
inline const QString QUANTITY_SATURATION_NORMALIZED_LABEL = QStringLiteral("SaturationNormalized");
inline const QString QUANTITY_SATURATION_NORMALIZED_UNIT = QStringLiteral("%");

// The redox symbol is "U" followed by a space, unlike the voltage symbol.
inline const QString QUANTITY_REDOX_POTENTIAL_NAME = QStringLiteral("ORP");
// Trimming this symbol would make it equal to the voltage symbol, and the shared unit mV could not
// tell the two apart. The label below shows the U without the space.
inline const QString QUANTITY_REDOX_POTENTIAL_SYMBOL = QStringLiteral("U ");
inline const QString QUANTITY_REDOX_POTENTIAL_LABEL = QStringLiteral("Redox Potential (U)");
inline const QString QUANTITY_REDOX_POTENTIAL_UNIT = QStringLiteral("mV");

// The mode a sensor shows when its settings name none of its main quantity's: the first of these
// it has, else its first.
inline const QStringList QUANTITIES_SHOWN_FIRST{QUANTITY_CONCENTRATION_NAME, QUANTITY_PH_NAME, QUANTITY_CONDUCTIVITY_NAME,
                                               QUANTITY_REDOX_POTENTIAL_NAME};

inline const QString QUANTITY_SHE_POTENTIAL_NAME = QStringLiteral("SHEP");
inline const QString QUANTITY_SHE_POTENTIAL_SYMBOL = QStringLiteral("U\u029C");
inline const QString QUANTITY_SHE_POTENTIAL_LABEL = QStringLiteral("Standard Hydrogen Electrode Potential (U\u029C)");
inline const QString QUANTITY_SHE_POTENTIAL_UNIT = QStringLiteral("mV");

// NTU and FNU are two quantities with one unit each, not two units of one turbidity quantity, so
// changing between them means changing the quantity name.
inline const QString QUANTITY_TURBIDITY_NTU_NAME = QStringLiteral("NTU");
inline const QString QUANTITY_TURBIDITY_NTU_SYMBOL = QStringLiteral("NTU");
inline const QString QUANTITY_TURBIDITY_NTU_LABEL = QStringLiteral("NTU");
inline const QString QUANTITY_TURBIDITY_NTU_UNIT = QStringLiteral("NTU");

inline const QString QUANTITY_TURBIDITY_FNU_NAME = QStringLiteral("FNU");
inline const QString QUANTITY_TURBIDITY_FNU_SYMBOL = QStringLiteral("FNU");
inline const QString QUANTITY_TURBIDITY_FNU_LABEL = QStringLiteral("FNU");
inline const QString QUANTITY_TURBIDITY_FNU_UNIT = QStringLiteral("FNU");

} // namespace korvane::constants
