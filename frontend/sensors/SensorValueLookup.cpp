// The adapter's value look-up by mode and unit, with the conductivity family re-ranged into a
// readable unit.
#include "frontend/sensors/SensorAdapter.h"

#include "calculation/ConductivityCalculation.h"
#include "frontend/constants/SensorUnits.h"

#include <QDebug>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

namespace ui = korvane::frontend::constants;
namespace calc = korvane::calculation;

// Stands for "no value". NaN compares unequal even to itself, so callers have to test with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kOhmPerMegaohm = 1000000.0;

bool isRangedMode(const QString& mode) {
    return mode == ui::PARAMETER_CONDUCTIVITY || mode == ui::PARAMETER_RESISTIVITY || mode == ui::PARAMETER_TDS;
}

// Re-ranges value into the row of its table; false (nothing changed) outside the family or
// below the lowest row, where the value stays as reported.
bool applyConductivityRange(const QString& modeName, const std::string& unit, double& value, QString& unitText) {
    // A working copy, since the megaohm conversion comes before the check that may still return
    // false with value unchanged.
    double v = value;
    calc::UnitRange row;
    if (modeName == ui::PARAMETER_CONDUCTIVITY && unit == ui::UNIT_MICRO_SIEMENS_PER_CM) {
        row = calc::selectConductivityRange(v);
    } else if (modeName == ui::PARAMETER_RESISTIVITY) {
        // Brings megaohm readings to ohms before the row is selected: 2 becomes 2000000. A
        // resistivity in another unit goes in as it is.
        if (unit == ui::UNIT_MEGAOHM_CM) v *= kOhmPerMegaohm;
        row = calc::selectResistivityRange(v);
    } else if (modeName == ui::PARAMETER_TDS && unit == ui::UNIT_MG_PER_L) {
        row = calc::selectConcentrationRange(v);
    } else {
        return false;
    }
    // A zero divisor means that no row applies; leaving here keeps both outputs untouched and the
    // division below valid.
    if (row.divisor == 0) return false;
    unitText = QString::fromStdString(row.unit);
    // Divided first, then rounded, so the decimals count in the new unit: a row with divisor 1000
    // and 2 decimals turns 12346 into 12.35.
    value = calc::roundToDecimalPlaces(row.decimals, v / row.divisor);
    return true;
}

}  // namespace

// Not const, because the conductivity path may replace the unit with the re-ranged one. That path
// does not compare units either: the replaced unit need no longer equal the reported one, and the
// exact look-up below would then fail.
double SensorAdapter::sensorValue() {
    if (sensorParamType == ui::PARAMETER_CONDUCTIVITY && isRangedMode(currentMode))
        return conductivityModeValue(sensorParamType, currentMode);
    return lookupValue(sensorParamType, currentMode, unit);
}

// Unlike sensorValue(), changes nothing in the adapter and logs nothing when the mode is not
// found.
double SensorAdapter::valueForMode(const QString& mode) const {
    double value = kNaN;
    return findModeEntry(mode, &value, nullptr) ? value : kNaN;
}

QString SensorAdapter::unitForMode(const QString& mode) const {
    QString unitText;
    return findModeEntry(mode, nullptr, &unitText) ? unitText : QString();
}

// Parameter name, mode and unit must all match exactly; the first match wins. Without one the
// failure is logged and the result is NaN.
double SensorAdapter::lookupValue(const QString& parameterName, const QString& modeName, const QString& unitText) {
    const std::string name = parameterName.toStdString();
    const std::string mode = modeName.toStdString();
    const std::string wantedUnit = unitText.toStdString();
    for (const auto& parameter : params) {
        if (parameter.parameter_name() != name) continue;
        for (const auto& entry : parameter.parameter_modes())
            if (entry.mode_name() == mode && entry.mode_unit() == wantedUnit) return entry.value();
    }
    return reportInvalidValue();
}

double SensorAdapter::conductivityModeValue(const QString& parameterName, const QString& modeName) {
    const std::string name = parameterName.toStdString();
    const std::string mode = modeName.toStdString();
    const std::string conductanceName = ui::PARAMETER_CONDUCTANCE.toStdString();
    for (const auto& parameter : params) {
        if (parameter.parameter_name() != name) continue;
        for (const auto& entry : parameter.parameter_modes()) {
            if (entry.mode_name() == mode) {
                double value = entry.value();
                QString unitText;
                // The adapter's unit follows the value only when it was re-ranged; otherwise both
                // stay as they were.
                if (applyConductivityRange(modeName, entry.mode_unit(), value, unitText)) unit = unitText;
                return value;
            }
            if (entry.mode_name() == conductanceName && entry.mode_unit() == ui::UNIT_MICRO_SIEMENS)
                setSensorValueConductance(entry.value());
        }
    }
    return reportInvalidValue();
}

// Works in two passes: the first parameter supplies the mode's unit, then the parameter named by
// sensorParamType supplies the value. False means that either pass found nothing, and the outputs
// are then left untouched.
bool SensorAdapter::findModeEntry(const QString& mode, double* value, QString* unitOut) const {
    // Get(0) below needs at least one parameter.
    if (params.empty()) return false;
    const std::string wanted = mode.toStdString();
    QString unitText;
    bool named = false;
    for (const auto& entry : params.Get(0).parameter_modes()) {
        if (entry.mode_name() != wanted) continue;
        // The loop runs on after a match, so with several entries of the same mode the last one's
        // unit counts.
        unitText = QString::fromStdString(entry.mode_unit());
        named = true;
    }
    if (!named) return false;
    const bool convert = sensorParamType == ui::PARAMETER_CONDUCTIVITY && isRangedMode(mode);
    const std::string paramName = sensorParamType.toStdString();
    const std::string unitUtf8 = unitText.toStdString();
    for (const auto& parameter : params) {
        if (parameter.parameter_name() != paramName) continue;
        for (const auto& entry : parameter.parameter_modes()) {
            if (entry.mode_name() != wanted) continue;
            double found = entry.value();
            if (convert) {
                // Takes the first entry of the mode whatever its unit. If no range applies,
                // unitText keeps the unit from the first pass.
                applyConductivityRange(mode, entry.mode_unit(), found, unitText);
            } else if (entry.mode_unit() != unitUtf8) {
                continue;
            }
            // Either output may be null, as valueForMode() and unitForMode() each ask for just
            // one.
            if (value) *value = found;
            if (unitOut) *unitOut = unitText;
            return true;
        }
    }
    return false;
}

// Logs the wanted parameter, mode and unit beside everything the sensor did report, gathered into
// one message, and returns NaN so that callers can return the result directly.
double SensorAdapter::reportInvalidValue() const {
    std::ostringstream lines;
    lines << "<INVALID_VAL>SensorAdapter::sensorValue: Invalid value found for " << info.sensor_info().unique_id()
          << " SensorParamType=" << sensorParamType.toStdString() << " CurrentSensorMode=" << currentMode.toStdString()
          << " CurrentSensorUnit=" << unit.toStdString() << "\n";
    for (const auto& parameter : params) {
        lines << "<INVALID_VAL>  Parameter: Name=" << parameter.parameter_name()
              << " ModeSize=" << parameter.parameter_modes_size() << "\n";
        for (const auto& entry : parameter.parameter_modes())
            lines << "<INVALID_VAL>    Mode: Name=" << entry.mode_name() << " Unit=" << entry.mode_unit()
                  << " Value=" << entry.value() << "\n";
    }
    qWarning().noquote() << QString::fromStdString(lines.str());
    return kNaN;
}
