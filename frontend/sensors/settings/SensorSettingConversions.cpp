/*
 * Converts between the values that sensors and settings store and the texts that the pages show.
 * Mode names, symbols and selection texts are looked up in the shared measuring range table, while
 * labels and symbols that need translation have their own tables here. The translated texts are
 * looked up at each call and so follow the current language. Failure differs by group: the range
 * table lookups return an empty text when nothing matches, whereas the list and translation
 * functions return their input unchanged.
 */
#include "frontend/sensors/settings/SensorSettingConversions.h"

#include "frontend/constants/TlVar.h"
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"

#include <QCoreApplication>

#include <array>
#include <map>
#include <stdexcept>

namespace korvane::frontend::sensors::conversions {

namespace {

namespace tl = korvane::frontend::constants::TlVar;
using utils::SensorUtils::MeasuringModeEntry;
using Column = QString MeasuringModeEntry::*;

const QString DECIMAL_PLACES_ONE = QStringLiteral("0.1");
const QString DECIMAL_PLACES_TWO = QStringLiteral("0.01");
const QString DECIMAL_PLACES_THREE = QStringLiteral("0.001");

// The wanted column of the first record, over all sensor types in table order, whose key
// column equals the text.
QString modeColumn(Column key, Column wanted, const QString& text) {
    // Several sensor types can carry the same text in the key column; the first match wins, so the
    // table's order decides the result.
    for (const auto& [type, entries] : utils::SensorUtils::measuringRangeTable())
        for (const MeasuringModeEntry& entry : entries)
            if (entry.*key == text) return entry.*wanted;
    // An empty result means no match, which callers have to tell apart from a real text
    // themselves.
    return QString();
}

// Built on the first call and then shared. The keys are matched exactly.
const std::map<QString, QString>& sensorModeSelectionTexts() {
    static const std::map<QString, QString> table = {
        {tl::VOLTAGE_KEY, QStringLiteral("Voltage(U)")},
        {tl::PH_KEY, tl::PH_LABEL},
        {tl::CONDUCTANCE_KEY, tl::CONDUCTANCE_LABEL},
        {tl::CONDUCTIVITY_KEY, tl::CONDUCTIVITY_LABEL},
        {tl::RESISTIVITY_KEY, tl::RESISTIVITY_LABEL},
        {tl::PARTIAL_PRESSURE_KEY, tl::PARTIAL_PRESSURE_LABEL},
        {tl::CONCENTRATION_KEY, tl::CONCENTRATION_LABEL},
        {tl::SATURATION_KEY, tl::SATURATION_LABEL},
        {tl::ORP_KEY, tl::ORP_LABEL},
        {tl::SHEP_KEY, tl::SHEP_LABEL},
    };
    return table;
}

}  // namespace

// 1 gives "0.1" and 3 gives "0.001"; any other number, such as 0 or 5, gives "0.01" like 2.
QString decimalPointToFloatString(int decimalPoint) {
    if (decimalPoint == 1) return DECIMAL_PLACES_ONE;
    if (decimalPoint == 3) return DECIMAL_PLACES_THREE;
    return DECIMAL_PLACES_TWO;
}

// Compares text, not numbers: "0.10" is not "0.1" and yields 2. The values 1, 2 and 3 survive a
// round trip through both functions, while 5 comes back as 2.
int floatStringToDecimalPoint(const QString& floatString) {
    if (floatString == DECIMAL_PLACES_ONE) return 1;
    if (floatString == DECIMAL_PLACES_THREE) return 3;
    return 2;
}

// Whatever the helper throws goes on to the caller.
QString slopeToPercent(const QString& slope) {
    return QString::fromStdString(utils::SensorUtils::slopeToPercentOfNernst(slope.toStdString()));
}

// An empty result tells the caller that no zero point could be computed from the two texts.
QString zeroPointToPh(const QString& zeroPoint, const QString& slope) {
    try {
        return QString::fromStdString(utils::SensorUtils::calcPhZeroPoint(zeroPoint.toStdString(), slope.toStdString()));
    } catch (const std::logic_error&) {  // invalid_argument or out_of_range
        // Both exception types derive from std::logic_error, so one handler covers them;
        // exceptions of other kinds still reach the caller.
        return QString();
    }
}

// A symbol shared by several modes gives the name of the first one in the table, so
// shortFormOfModeName() is not always undone by this.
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

// Keeps order, length and duplicates, so the position of a text in the result is also the position
// of its mode in the input.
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

// The label is a reference, so the string it names must outlive the static table. The inner struct
// exists because QT_TRANSLATE_NOOP3 expands to a braced pair of key and comment.
struct ModeLabelText {
    const QString& label;
    struct {
        const char* key;
        const char* english;
    } text;
};

// The mode descriptions that name a quantity in words.
const std::array<ModeLabelText, 10>& modeLabelTexts() {
    // The array size must equal the number of rows: a missing row would leave a reference unbound
    // and not compile.
    static const std::array<ModeLabelText, 10> table = {{
        {tl::PARTIAL_PRESSURE_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_PartialPressure", "Partial Pressure (P)")},
        {tl::CONCENTRATION_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Concentration", "Concentration")},
        {tl::SATURATION_LABEL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Saturation", "Saturation")},
        {tl::SATURATION_NORMALIZED_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_SaturationNormalized", "Saturation (N)")},
        {tl::VOLTAGE_LABEL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Voltage", "Voltage (U)")},
        {tl::CONDUCTANCE_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Conductance", "Conductance (G)")},
        {tl::CONDUCTIVITY_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Conductivity", "Conductivity (ϰ)")},
        {tl::RESISTIVITY_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Resistivity", "Resistivity (Ω)")},
        {tl::ORP_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_RedoxPotential", "Redox Potential (U)")},
        {tl::SHEP_LABEL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_SHEPotential",
                            "Standard Hydrogen Electrode Potential (Uʜ)")},
    }};
    return table;
}

}  // namespace

// Without a matching translation Qt returns the key, not the English text, which is passed only as
// the disambiguation.
QString translatedModeLabel(const QString& modeDescription) {
    for (const ModeLabelText& entry : modeLabelTexts())
        if (entry.label == modeDescription)
            return QCoreApplication::translate("SensorSettingController", entry.text.key, entry.text.english);
    return modeDescription;
}

// Works in two steps, from key to label and from label to translated text. A name that is not a
// key is returned at once, without a try in the label table.
QString translatedQuantityName(const QString& name) {
    const auto row = sensorModeSelectionTexts().find(name);
    return row == sensorModeSelectionTexts().end() ? name : translatedModeLabel(row->second);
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
        {tl::CONCENTRATION_SYMBOL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_Concentration", "Conc")},
        {tl::SATURATION_SYMBOL, QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_Saturation", "Sat")},
        {tl::SATURATION_NORMALIZED_SYMBOL,
         QT_TRANSLATE_NOOP3("SensorSettingController", "T_Mode_Symbol_SaturationNormalized", "Sat (N)")},
    }};
    return table;
}

// Used in both directions, so modeSymbolOfShownText() compares with exactly the text that
// translatedModeSymbol() produces.
QString shown(const ModeSymbolText& entry) {
    return QCoreApplication::translate("SensorSettingController", entry.text.key, entry.text.english);
}

}  // namespace

QString translatedModeSymbol(const QString& symbol) {
    for (const ModeSymbolText& entry : modeSymbolTexts())
        if (entry.symbol == symbol) return shown(entry);
    return symbol;
}

// Undoes translatedModeSymbol() as long as the language has not changed in between. If two symbols
// share a translation, the earlier row wins.
QString modeSymbolOfShownText(const QString& text) {
    for (const ModeSymbolText& entry : modeSymbolTexts())
        if (shown(entry) == text) return entry.symbol;
    return text;
}

}  // namespace korvane::frontend::sensors::conversions
