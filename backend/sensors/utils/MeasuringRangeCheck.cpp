/*
 * Decides whether a measured value fits the ranges of its sensor type, mode and unit, and with how
 * many decimals it is shown. The answers come from one table that is built on first use and only
 * read afterwards. The check finds the type, then the first entry with the given mode name and
 * unit, then the first range that holds the value, and last tries a fallback for values between
 * two ranges or just above the last one. The lookups between mode names, symbols and display names
 * search the same table across all types.
 */
#include "sensors/utils/MeasuringRangeCheck.h"

#include "sensors/utils/SensorUtils.h"

#include "constants/MeasuredQuantities.h"
#include "logging/Logger.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace utils::SensorUtils {

namespace {

namespace q = korvane::constants;

constexpr int32_t kDefaultResolution = 2;
// Each larger unit of a mode (mS/cm, kΩ·cm, MΩ·cm, g/l) is a thousand of the one before.
constexpr double kUnitStep = 1000.0;

// Both bounds belong to the range: between(20, 199.9, 1) holds 20 and 199.9 themselves.
MeasuringRange between(double min, double max, int32_t resolution) { return {min, true, max, true, resolution}; }
// The 0 only fills the min field, which is not compared while hasMin is false, so atMost(0.99, 3)
// also holds negative values.
MeasuringRange atMost(double max, int32_t resolution) { return {0, false, max, true, resolution}; }
MeasuringRange atLeast(double min, int32_t resolution) { return {min, true, 0, false, resolution}; }
// Holds every finite value, so a mode with this range reports no overflow for one.
MeasuringRange unbounded(int32_t resolution) { return {0, false, 0, false, resolution}; }

// Returns a fresh vector on each call, so type 9 can append its extra mode without changing the
// entries of type 2.
std::vector<MeasuringModeEntry> oxygenEntries() {
    return {{q::QUANTITY_PARTIAL_PRESSURE_NAME, q::QUANTITY_PARTIAL_PRESSURE_SYMBOL, q::QUANTITY_PARTIAL_PRESSURE_LABEL,
             q::QUANTITY_PARTIAL_PRESSURE_UNIT, {unbounded(0)}},
            {q::QUANTITY_CONCENTRATION_NAME, q::QUANTITY_CONCENTRATION_SYMBOL, q::QUANTITY_CONCENTRATION_LABEL,
             q::QUANTITY_CONCENTRATION_UNIT, {atMost(0.99, 3), atLeast(1.0, 2)}},
            {q::QUANTITY_SATURATION_NAME, q::QUANTITY_SATURATION_SYMBOL, q::QUANTITY_SATURATION_LABEL,
             q::QUANTITY_SATURATION_UNIT, {unbounded(1)}}};
}

std::map<int, std::vector<MeasuringModeEntry>> buildTable() {
    // The decimals drop as the values grow, which keeps four digits: 19.99, 199.9, 1999. Entries
    // with other bounds spell out their own ranges.
    const std::vector<MeasuringRange> decades = {between(2, 19.99, 2), between(20, 199.9, 1), between(200, 1999, 0)};
    std::vector<MeasuringModeEntry> bod = oxygenEntries();
    bod.push_back({q::QUANTITY_SATURATION_NORMALIZED_NAME, q::QUANTITY_SATURATION_NORMALIZED_SYMBOL,
                   q::QUANTITY_SATURATION_NORMALIZED_LABEL, q::QUANTITY_SATURATION_NORMALIZED_UNIT, {unbounded(1)}});
    // Order matters here. Entries of one name must run from the smaller to the larger unit,
    // because fallbackRange looks for the larger unit only further down the list. The ranges of an
    // entry must rise, because the gap test compares each range with its neighbour.
    return {
        {1,
         {{q::QUANTITY_VOLTAGE_NAME, q::QUANTITY_VOLTAGE_SYMBOL, q::QUANTITY_VOLTAGE_LABEL, q::QUANTITY_VOLTAGE_UNIT,
           {between(-1250, 1250, 1)}},
          {q::QUANTITY_PH_NAME, q::QUANTITY_PH_SYMBOL, q::QUANTITY_PH_LABEL, q::QUANTITY_PH_UNIT, {between(0, 14, 3)}}}},
        {2, oxygenEntries()},
        {3,
         {{q::QUANTITY_CONDUCTANCE_NAME, q::QUANTITY_CONDUCTANCE_SYMBOL, q::QUANTITY_CONDUCTANCE_LABEL,
           q::QUANTITY_CONDUCTANCE_UNIT, {unbounded(1)}},
          {q::QUANTITY_CONDUCTIVITY_NAME, q::QUANTITY_CONDUCTIVITY_SYMBOL, q::QUANTITY_CONDUCTIVITY_LABEL,
           q::QUANTITY_CONDUCTIVITY_UNIT, {between(0, 19.9, 2), between(20, 199.9, 1), between(200, 1999, 0)}},
          {q::QUANTITY_CONDUCTIVITY_NAME, q::QUANTITY_CONDUCTIVITY_SYMBOL, q::QUANTITY_CONDUCTIVITY_LABEL,
           q::QUANTITY_CONDUCTIVITY_UNIT_2, {between(2, 19.99, 2), between(20, 199.9, 1), between(200, 2000, 0)}},
          {q::QUANTITY_RESISTIVITY_NAME, q::QUANTITY_RESISTIVITY_SYMBOL, q::QUANTITY_RESISTIVITY_LABEL,
           q::QUANTITY_RESISTIVITY_UNIT, {between(0.5, 19.99, 2), between(20, 199.9, 1), between(200, 1999, 0)}},
          {q::QUANTITY_RESISTIVITY_NAME, q::QUANTITY_RESISTIVITY_SYMBOL, q::QUANTITY_RESISTIVITY_LABEL,
           q::QUANTITY_RESISTIVITY_UNIT_2, decades},
          {q::QUANTITY_RESISTIVITY_NAME, q::QUANTITY_RESISTIVITY_SYMBOL, q::QUANTITY_RESISTIVITY_LABEL,
           q::QUANTITY_RESISTIVITY_UNIT_3, {between(2, 19.99, 2)}},
          {q::QUANTITY_SALINITY_NAME, q::QUANTITY_SALINITY_SYMBOL, q::QUANTITY_SALINITY_LABEL, q::QUANTITY_SALINITY_UNIT,
           {between(0, 70, 1)}},
          {q::QUANTITY_TDS_NAME, q::QUANTITY_TDS_SYMBOL, q::QUANTITY_TDS_LABEL, q::QUANTITY_TDS_UNIT, {between(0, 1999, 0)}},
          {q::QUANTITY_TDS_NAME, q::QUANTITY_TDS_SYMBOL, q::QUANTITY_TDS_LABEL, q::QUANTITY_TDS_UNIT_2,
           {between(2, 19.99, 2), between(20, 199.9, 1)}}}},
        {4,
         {{q::QUANTITY_TURBIDITY_NTU_NAME, q::QUANTITY_TURBIDITY_NTU_SYMBOL, q::QUANTITY_TURBIDITY_NTU_LABEL,
           q::QUANTITY_TURBIDITY_NTU_UNIT, {between(0, 4000, 1)}},
          {q::QUANTITY_TURBIDITY_FNU_NAME, q::QUANTITY_TURBIDITY_FNU_SYMBOL, q::QUANTITY_TURBIDITY_FNU_LABEL,
           q::QUANTITY_TURBIDITY_FNU_UNIT, {between(0, 4000, 1)}}}},
        {8,
         {{q::QUANTITY_REDOX_POTENTIAL_NAME, q::QUANTITY_REDOX_POTENTIAL_SYMBOL, q::QUANTITY_REDOX_POTENTIAL_LABEL,
           q::QUANTITY_REDOX_POTENTIAL_UNIT, {between(-1250, 1250, 1)}},
          {q::QUANTITY_SHE_POTENTIAL_NAME, q::QUANTITY_SHE_POTENTIAL_SYMBOL, q::QUANTITY_SHE_POTENTIAL_LABEL,
           q::QUANTITY_SHE_POTENTIAL_UNIT, {unbounded(1)}}}},
        {9, bod},
    };
}

bool holds(const MeasuringRange& r, double v) { return (!r.hasMin || r.min <= v) && (!r.hasMax || v <= r.max); }

// The range a value outside every range falls back to: the one below a gap, or the last one when
// the value stays below the next larger unit of the mode. None: -1.
int fallbackRange(const std::vector<MeasuringModeEntry>& entries, std::size_t entryIndex, double v) {
    const auto& ranges = entries[entryIndex].ranges;
    // A gap exists because the bounds are rounded to the shown decimals. With the ranges 0 to 19.9
    // and 20 to 199.9, the value 19.95 lies in neither and takes index 0, so it is shown with 2
    // decimals.
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i)
        if (ranges[i].hasMax && v > ranges[i].max && ranges[i + 1].hasMin && v < ranges[i + 1].min)
            return static_cast<int>(i);
    // From here on only a value above the last range can still be placed. One below the first
    // range, such as 0.3 where the ranges start at 0.5, ends here with -1.
    if (ranges.empty() || !ranges.back().hasMax || !(v > ranges.back().max)) return -1;
    for (std::size_t next = entryIndex + 1; next < entries.size(); ++next) {
        const auto& larger = entries[next];
        if (larger.name != entries[entryIndex].name) continue;
        // Converts the value to the larger unit before comparing. For a last range up to 1999 and
        // a larger unit that starts at 2, 1999.5 becomes 1.9995 and keeps the last range, while
        // 2000 becomes 2.0 and is refused.
        if (!larger.ranges.empty() && larger.ranges.front().hasMin && v / kUnitStep < larger.ranges.front().min)
            return static_cast<int>(ranges.size() - 1);
        // Only the nearest later entry of the same name decides; units further on are not tried.
        return -1;
    }
    // No larger unit follows, so a value above the last range stays outside, such as a salinity of
    // 71.
    return -1;
}

// The key and result functions must return references into the table. One that returned a QString
// by value would leave the std::function's reference pointing at a destroyed temporary.
std::string firstMatch(const std::function<const QString&(const MeasuringModeEntry&)>& key,
                       const std::function<const QString&(const MeasuringModeEntry&)>& result, const std::string& wanted,
                       const std::string& none) {
    // Goes through the types by ascending code and the entries in table order. Names repeat across
    // types and units, so the first entry with the wanted text supplies the result.
    for (const auto& [type, entries] : measuringRangeTable())
        for (const auto& entry : entries)
            if (key(entry).toStdString() == wanted) return result(entry).toStdString();
    return none;
}

const QString& nameOf(const MeasuringModeEntry& e) { return e.name; }
const QString& symbolOf(const MeasuringModeEntry& e) { return e.symbol; }
const QString& displayNameOf(const MeasuringModeEntry& e) { return e.displayName; }

}  // namespace

const std::map<int, std::vector<MeasuringModeEntry>>& measuringRangeTable() {
    // Initialisation of a local static is thread-safe, and the table lives until the program ends,
    // so callers may keep the reference.
    static const std::map<int, std::vector<MeasuringModeEntry>> table = buildTable();
    return table;
}

RangeCheckResult checkMeasurementValueAndResolution(const QString& typeName, const QString& mode, const QString& unit,
                                                    double value) {
    // This has to come before the range search: an unbounded range has no comparison that could
    // fail and would accept NaN and infinity as valid.
    if (!std::isfinite(value)) {
        korvane::logging::logWarning()
            << "[checkMeasurementValueAndResolution] Value is NaN or infinity, setting overflow to true.";
        return {true, kDefaultResolution};
    }
    const auto& table = measuringRangeTable();
    // An unknown name gives code 0, which is no key of the table, so it ends in the same branch as
    // a known type without ranges.
    const auto type = table.find(sensorTypeFromName(typeName));
    if (type == table.end()) {
        korvane::logging::logWarning() << "[checkMeasurementValueAndResolution] Unknown sensor type: "
                                       << typeName.toStdString();
        return {false, kDefaultResolution};
    }
    const auto& entries = type->second;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const MeasuringModeEntry& entry = entries[e];
        // Name and unit must both match exactly. The first matching entry settles the result,
        // since each path below returns.
        if (entry.name != mode || entry.unit != unit) continue;
        // The ranges are tried in order and the first that holds the value wins. This matters only
        // if ranges overlap.
        for (const MeasuringRange& range : entry.ranges)
            if (holds(range, value)) return {false, range.resolution};
        const int fallback = fallbackRange(entries, e, value);
        if (fallback >= 0) return {false, entry.ranges[static_cast<std::size_t>(fallback)].resolution};
        std::ostringstream text;
        text << value;
        korvane::logging::logWarning() << "[checkMeasurementValueAndResolution] Value " << text.str()
                                       << " is outside all valid ranges for mode " << mode.toStdString() << ", unit "
                                       << unit.toStdString();
        // Overflow still needs a resolution for display, and the first range supplies it: 2000 in
        // a unit with the ranges 0 to 19.9, 20 to 199.9 and 200 to 1999 gives overflow with 2
        // decimals.
        return {true, entry.ranges.empty() ? kDefaultResolution : entry.ranges.front().resolution};
    }
    // The type is known but has no such mode and unit. Without ranges to judge by, the value does
    // not count as overflow.
    return {false, kDefaultResolution};
}

// An unknown symbol gives an empty string, while the three lookups below hand their input back
// when nothing matches.
std::string modeNameFromSymbol(const std::string& symbol) { return firstMatch(symbolOf, nameOf, symbol, {}); }
std::string modeSymbolFromName(const std::string& name) { return firstMatch(nameOf, symbolOf, name, name); }
std::string modeDisplayNameFromName(const std::string& name) { return firstMatch(nameOf, displayNameOf, name, name); }
std::string modeNameFromDisplayName(const std::string& displayName) {
    return firstMatch(displayNameOf, nameOf, displayName, displayName);
}

}  // namespace utils::SensorUtils
