#include "frontend/sensors/settings/SensorSettingConversions.h"

#include "constants/MeasuredQuantities.h"
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"

#include <QCoreApplication>

#include <array>
#include <map>
#include <stdexcept>

namespace korvane::frontend::sensors::conversions {

namespace {

namespace q = korvane::constants;
using utils::SensorUtils::MeasuringModeEntry;
using Column = QString MeasuringModeEntry::*;

const QString DECIMAL_PLACES_ONE = QStringLiteral("0.1");
const QString DECIMAL_PLACES_TWO = QStringLiteral("0.01");
const QString DECIMAL_PLACES_THREE = QStringLiteral("0.001");

// The wanted column of the first record, over all sensor types in table order, whose key
// column equals the text.
QString modeColumn(Column key, Column wanted, const QString& text) {
    for (const auto& [type, entries] : utils::SensorUtils::measuringRangeTable())
        for (const MeasuringModeEntry& entry : entries)
            if (entry.*key == text) return entry.*wanted;
    return QString();
}

const std::map<QString, QString>& sensorModeSelectionTexts() {
    static const std::map<QString, QString> table = {
        {q::QUANTITY_VOLTAGE_NAME, QStringLiteral("Voltage(U)")},
        {q::QUANTITY_PH_NAME, q::QUANTITY_PH_LABEL},
        {q::QUANTITY_CONDUCTANCE_NAME, q::QUANTITY_CONDUCTANCE_LABEL},
        {q::QUANTITY_CONDUCTIVITY_NAME, q::QUANTITY_CONDUCTIVITY_LABEL},
        {q::QUANTITY_RESISTIVITY_NAME, q::QUANTITY_RESISTIVITY_LABEL},
        {q::QUANTITY_PARTIAL_PRESSURE_NAME, q::QUANTITY_PARTIAL_PRESSURE_LABEL},
        {q::QUANTITY_CONCENTRATION_NAME, q::QUANTITY_CONCENTRATION_LABEL},
        {q::QUANTITY_SATURATION_NAME, q::QUANTITY_SATURATION_LABEL},
        {q::QUANTITY_REDOX_POTENTIAL_NAME, q::QUANTITY_REDOX_POTENTIAL_LABEL},
        {q::QUANTITY_SHE_POTENTIAL_NAME, q::QUANTITY_SHE_POTENTIAL_LABEL},
    };
    return table;
}

}  // namespace

QString decimalPointToFloatString(int decimalPoint) {
    if (decimalPoint == 1) return DECIMAL_PLACES_ONE;
    if (decimalPoint == 3) return DECIMAL_PLACES_THREE;
    return DECIMAL_PLACES_TWO;
}

int floatStringToDecimalPoint(const QString& floatString) {
    if (floatString == DECIMAL_PLACES_ONE) return 1;
    if (floatString == DECIMAL_PLACES_THREE) return 3;
    return 2;
}

QString slopeToPercent(const QString& slope) {
    return QString::fromStdString(utils::SensorUtils::slopeToPercentOfNernst(slope.toStdString()));
}

QString zeroPointToPh(const QString& zeroPoint, const QString& slope) {
    try {
        return QString::fromStdString(utils::SensorUtils::calcPhZeroPoint(zeroPoint.toStdString(), slope.toStdString()));
    } catch (const std::logic_error&) {  // invalid_argument or out_of_range
        return QString();
    }
}

QString modeNameOfShortForm(const QString& shortForm) {
    return modeColumn(&MeasuringModeEntry::symbol, &MeasuringModeEntry::name, shortForm);
}

QString shortFormOfModeName(const QString& modeName) {
    return modeColumn(&MeasuringModeEntry::name, &MeasuringModeEntry::symbol, modeName);
}

QString selectionTextOfModeName(const QString& modeName) {
    return modeColumn(&MeasuringModeEntry::name, &MeasuringModeEntry::displayName, modeName);
}

QString modeNameOfSelectionText(const QString& selectionText) {
    return modeColumn(&MeasuringModeEntry::displayName, &MeasuringModeEntry::name, selectionText);
}

QStringList sensorModesToSelectionTexts(const QStringList& modes) {
    QStringList texts;
    texts.reserve(modes.size());
    for (const QString& mode : modes) {
        const auto row = sensorModeSelectionTexts().find(mode);
        texts << (row == sensorModeSelectionTexts().end() ? mode : row->second);
    }
    return texts;
}

namespace {

struct ModeLabelText {
    const QString& label;
    struct {
        const char* key;
        const char* english;
    } text;
};

// The mode descriptions that name a quantity in words.
const std::array<ModeLabelText, 10>& modeLabelTexts() {
    static const std::array<ModeLabelText, 10> table = {{
        {q::QUANTITY_PARTIAL_PRESSURE_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_PartialPressure", "Partial Pressure (P)")},
        {q::QUANTITY_CONCENTRATION_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Concentration", "Concentration")},
        {q::QUANTITY_SATURATION_LABEL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Saturation", "Saturation")},
        {q::QUANTITY_SATURATION_NORMALIZED_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_SaturationNormalized", "Saturation (N)")},
        {q::QUANTITY_VOLTAGE_LABEL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Voltage", "Voltage (U)")},
        {q::QUANTITY_CONDUCTANCE_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Conductance", "Conductance (G)")},
        {q::QUANTITY_CONDUCTIVITY_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Conductivity", "Conductivity (ϰ)")},
        {q::QUANTITY_RESISTIVITY_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Resistivity", "Resistivity (Ω)")},
        {q::QUANTITY_REDOX_POTENTIAL_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_RedoxPotential", "Redox Potential (U)")},
        {q::QUANTITY_SHE_POTENTIAL_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_SHEPotential",
                            "Standard Hydrogen Electrode Potential (Uʜ)")},
    }};
    return table;
}

}  // namespace

QString translatedModeLabel(const QString& modeDescription) {
    for (const ModeLabelText& entry : modeLabelTexts())
        if (entry.label == modeDescription)
            return QCoreApplication::translate("SensorSettingController", entry.text.key, entry.text.english);
    return modeDescription;
}

namespace {

struct ModeSymbolText {
    const QString& symbol;
    struct {
        const char* key;
        const char* english;
    } text;
};

// The oxygen mode symbols that abbreviate English words.
const std::array<ModeSymbolText, 3>& modeSymbolTexts() {
    static const std::array<ModeSymbolText, 3> table = {{
        {q::QUANTITY_CONCENTRATION_SYMBOL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_Concentration", "Conc")},
        {q::QUANTITY_SATURATION_SYMBOL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_Saturation", "Sat")},
        {q::QUANTITY_SATURATION_NORMALIZED_SYMBOL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_SaturationNormalized", "Sat (N)")},
    }};
    return table;
}

QString shown(const ModeSymbolText& entry) {
    return QCoreApplication::translate("SensorSettingController", entry.text.key, entry.text.english);
}

}  // namespace

QString translatedModeSymbol(const QString& symbol) {
    for (const ModeSymbolText& entry : modeSymbolTexts())
        if (entry.symbol == symbol) return shown(entry);
    return symbol;
}

QString modeSymbolOfShownText(const QString& text) {
    for (const ModeSymbolText& entry : modeSymbolTexts())
        if (shown(entry) == text) return entry.symbol;
    return text;
}

}  // namespace korvane::frontend::sensors::conversions
