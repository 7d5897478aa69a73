/*
 * Turns the measuring-range table into the list of measurement modes for each measured value type
 * and answers questions about them. The base lists are built once, on first use, with untranslated
 * labels. Each call to measurementModes copies one list, translates its labels and may narrow it
 * to a sensor's own modes, and the default and availability checks build on that result. Modes
 * travel as one text, "mode|unit", which composeModeId joins and modeIdOf and unitOf split again.
 */
#include "frontend/methodeditor/MeasuredValueTypeCatalog.h"

#include "frontend/constants/MeasuredValueKinds.h"
#include "frontend/sensors/settings/SensorSettingConversions.h"
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"

#include <QCoreApplication>
#include <QHash>

namespace korvane::tessaro::frontend::methodeditor {

namespace kinds = korvane::frontend::constants;

namespace {

// Each entry's label is the quantity's untranslated name; measurementModes shows it.
QList<MeasurementModeEntry> buildModeList(std::initializer_list<int> codes) {
    // Codes missing from the table are skipped. A name is listed once, from the first code that
    // has it, so a mode shared by codes 2 and 9 appears a single time with the unit given under
    // code 2.
    QList<MeasurementModeEntry> list;
    QStringList seen;
    const auto& table = utils::SensorUtils::measuringRangeTable();
    for (int code : codes) {
        const auto found = table.find(code);
        if (found == table.end()) continue;
        for (const auto& d : found->second) {
            if (seen.contains(d.name)) continue;
            seen << d.name;
            list << MeasurementModeEntry{composeModeId(d.name, d.unit), d.displayName, d.name, d.unit};
        }
    }
    return list;
}

// The order matters because defaultMeasurementMode takes the first entry. The search starts at 1
// since an entry at 0 needs no move, and an id that is not in the list leaves the order as it is.
void moveToFront(QList<MeasurementModeEntry>& list, const QString& modeId) {
    for (int i = 1; i < list.size(); ++i)
        if (list[i].modeId == modeId) {
            list.move(i, 0);
            return;
        }
}

const QHash<QString, QList<MeasurementModeEntry>>& modeLists() {
    // This cache lives as long as the program, so it must not hold translated text: a later change
    // of language would not reach it.
    static const QHash<QString, QList<MeasurementModeEntry>> lists = [] {
        QHash<QString, QList<MeasurementModeEntry>> all;
        auto ph = buildModeList({1});
        moveToFront(ph, QStringLiteral("pH"));
        all.insert(kinds::MEASURED_VALUE_KIND_PH, ph);
        all.insert(kinds::MEASURED_VALUE_KIND_ORP, buildModeList({8}));
        // Two sensor type codes measure O2, so their modes are merged here. typeForSensorType maps
        // the same two codes back to O2, and the two places must agree.
        all.insert(kinds::MEASURED_VALUE_KIND_O2, buildModeList({2, 9}));
        auto conductivity = buildModeList({3});
        conductivity.erase(std::remove_if(conductivity.begin(), conductivity.end(),
                                          [](const MeasurementModeEntry& e) { return e.modeId == QLatin1String("Conductance"); }),
                           conductivity.end());
        all.insert(kinds::MEASURED_VALUE_KIND_CONDUCTIVITY, conductivity);
        auto turbidity = buildModeList({4});
        moveToFront(turbidity, QStringLiteral("FNU"));
        all.insert(kinds::MEASURED_VALUE_KIND_TURBIDITY, turbidity);
        return all;
    }();
    return lists;
}

}  // namespace

// The controller fills its type list in this order, so it is also the order the user sees.
const QStringList& allTypes() {
    static const QStringList types{kinds::MEASURED_VALUE_KIND_PH, kinds::MEASURED_VALUE_KIND_ORP,
                                   kinds::MEASURED_VALUE_KIND_O2, kinds::MEASURED_VALUE_KIND_CONDUCTIVITY,
                                   kinds::MEASURED_VALUE_KIND_TURBIDITY};
    return types;
}

// Translates on each call, so the result follows the current language. An unknown type comes back
// unchanged rather than empty.
QString typeDisplayName(const QString& type) {
    if (type == kinds::MEASURED_VALUE_KIND_PH) return QCoreApplication::translate("MeasuredValueTypeCatalog", "T_pH", "pH");
    if (type == kinds::MEASURED_VALUE_KIND_ORP) return QCoreApplication::translate("MeasuredValueTypeCatalog", "T_ORP", "ORP");
    if (type == kinds::MEASURED_VALUE_KIND_O2) return QCoreApplication::translate("MeasuredValueTypeCatalog", "T_O2", "O2");
    if (type == kinds::MEASURED_VALUE_KIND_CONDUCTIVITY)
        return QCoreApplication::translate("MeasuredValueTypeCatalog", "T_Conductivity", "Conductivity");
    if (type == kinds::MEASURED_VALUE_KIND_TURBIDITY)
        return QCoreApplication::translate("MeasuredValueTypeCatalog", "T_Turbidity", "Turbidity");
    return type;
}

bool isPotentiometric(const QString& type) {
    return type == kinds::MEASURED_VALUE_KIND_PH || type == kinds::MEASURED_VALUE_KIND_ORP;
}

QString typeForSensorType(const QString& sensorType) {
    switch (utils::SensorUtils::sensorTypeFromName(sensorType)) {
    case 1: return kinds::MEASURED_VALUE_KIND_PH;
    case 2:
    case 9: return kinds::MEASURED_VALUE_KIND_O2;
    case 3: return kinds::MEASURED_VALUE_KIND_CONDUCTIVITY;
    case 4: return kinds::MEASURED_VALUE_KIND_TURBIDITY;
    case 8: return kinds::MEASURED_VALUE_KIND_ORP;
    default: return {};
    }
}

// The quantity in the current language, with its unit unless the unit names it already.
QString shownLabel(const QString& displayName, const QString& unit) {
    // The unit is compared with the untranslated name, so the check gives the same answer in each
    // language. A quantity translated as "Q" with unit "mV" becomes "Q [mV]".
    const QString quantity = korvane::frontend::sensors::conversions::translatedModeLabel(displayName);
    return unit.isEmpty() || unit == displayName ? quantity : QStringLiteral("%1 [%2]").arg(quantity, unit);
}

QList<MeasurementModeEntry> measurementModes(const QString& type, const QString& sensorType) {
    // value() returns a copy, so writing the translated labels leaves the cached list alone. An
    // unknown type gives an empty list.
    QList<MeasurementModeEntry> list = modeLists().value(type);
    for (auto& entry : list) entry.label = shownLabel(entry.label, entry.unit);
    const int code = utils::SensorUtils::sensorTypeFromName(sensorType);
    const auto& table = utils::SensorUtils::measuringRangeTable();
    const auto found = table.find(code);
    // An unknown sensor, or one that measures another type, does not narrow anything: the caller
    // gets the full list of the type.
    if (found == table.end() || typeForSensorType(sensorType) != type) return list;
    QStringList sensorModes;
    for (const auto& d : found->second) sensorModes << d.name;
    QList<MeasurementModeEntry> narrowed;
    // Filtering the type's list, not the sensor's, keeps the order set by moveToFront and leaves
    // out modes removed from the type, such as "Conductance".
    for (const auto& e : list)
        if (sensorModes.contains(e.modeId)) narrowed << e;
    return narrowed;
}

QString defaultMeasurementMode(const QString& type, const QString& sensorType) {
    const auto modes = measurementModes(type, sensorType);
    // Empty when the type has no modes, so callers must be ready for that.
    return modes.isEmpty() ? QString() : modes.first().id;
}

bool isMeasurementModeAvailable(const QString& type, const QString& mode, const QString& sensorType) {
    // Compares whole composed ids, so the unit must match too: "X" does not match an entry "X|mV".
    for (const auto& e : measurementModes(type, sensorType))
        if (e.id == mode) return true;
    return false;
}

// "X" with unit "mV" gives "X|mV", while "FNU" with unit "FNU", or with no unit, gives just "FNU".
QString composeModeId(const QString& modeId, const QString& unit) {
    if (unit.isEmpty() || unit == modeId) return modeId;
    return modeId + QLatin1Char('|') + unit;
}

QString modeIdOf(const QString& mode) {
    const int bar = mode.indexOf(QLatin1Char('|'));
    return bar < 0 ? mode : mode.left(bar);
}

// The inverse for the unit: "X|mV" gives "mV". Without a bar the result is empty, even where the
// mode's name is itself the unit, as in "FNU".
QString unitOf(const QString& mode) {
    const int bar = mode.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : mode.mid(bar + 1);
}

}  // namespace korvane::tessaro::frontend::methodeditor
