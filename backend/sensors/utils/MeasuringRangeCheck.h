#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The measuring-range table: per sensor type, mode and unit the valid value ranges and the
// decimals a value in each is shown with.
namespace utils::SensorUtils {

struct MeasuringRange {
    double min;
    bool hasMin;
    double max;
    bool hasMax;
    int32_t resolution;
};

struct MeasuringModeEntry {
    QString name;
    QString symbol;
    QString displayName;
    QString unit;
    std::vector<MeasuringRange> ranges;  // in the order they are tried
};

struct RangeCheckResult {
    bool overflow;
    int32_t resolution;
};

// Keyed by the sensor-message type code; built on first use, read-only afterwards.
const std::map<int, std::vector<MeasuringModeEntry>>& measuringRangeTable();

// Whether the value lies outside every range of its mode and unit, and its resolution. A value in
// the gap between two neighbouring ranges takes the lower one; a value above a unit's last range
// that stays below the next larger unit's first range takes that last range.
RangeCheckResult checkMeasurementValueAndResolution(const QString& sensorTypeName, const QString& mode,
                                                    const QString& unit, double value);

std::string modeNameFromSymbol(const std::string& symbol);
std::string modeSymbolFromName(const std::string& name);
std::string modeDisplayNameFromName(const std::string& name);
std::string modeNameFromDisplayName(const std::string& displayName);

}  // namespace utils::SensorUtils
