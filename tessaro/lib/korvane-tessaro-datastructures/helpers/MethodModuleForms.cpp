/*
 * Maps the enums of general and measurement settings to their texts and back, and derives the
 * timing of a measurement log. Each text table serves both directions through two generic lookups,
 * which keeps reading and writing in step. Reading never fails: unknown text becomes a default
 * chosen per enum. Sub modes use their own functions, because several names can share one value
 * and the way back also yields a unit.
 */
#include "helpers/MethodModuleForms.h"

#include <array>
#include <cmath>

namespace korvane::tessaro {

namespace {

// A linear search that gives empty text for a value missing from the table, so an enum value added
// without a row prints as nothing.
template <typename Enum, std::size_t N>
std::string textOf(const std::array<std::pair<Enum, const char*>, N>& table, Enum value)
{
    for (const auto& [entry, text] : table) {
        if (entry == value) {
            return text;
        }
    }
    return {};
}

// Matches the exact text, case included, and returns the first hit. The fallback hides bad input:
// a caller cannot tell an unknown text from one that really names the default.
template <typename Enum, std::size_t N>
Enum valueOf(const std::array<std::pair<Enum, const char*>, N>& table, const std::string& text, Enum fallback)
{
    for (const auto& [entry, entryText] : table) {
        if (text == entryText) {
            return entry;
        }
    }
    return fallback;
}

using MS = MeasurementSettings;

// The count in the type must equal the number of rows, here and in the tables below. A spare slot
// would hold a null text, which valueOf would then compare against.
const std::array<std::pair<GeneralSettings::SampleIdMode, const char*>, 3> SAMPLE_ID_MODES{{
    {GeneralSettings::kSampleIdManually, "manually"},
    {GeneralSettings::kSampleIdAutomatically, "automatically"},
    {GeneralSettings::kSampleIdNone, "none"},
}};

const std::array<std::pair<MS::MeasurementMode, const char*>, 2> MEASUREMENT_MODES{{
    {MS::kSingle, "single"},
    {MS::kContinuous, "continuous"},
}};

const std::array<std::pair<MS::MeasuredValueType, const char*>, 5> MEASURED_VALUE_TYPES{{
    {MS::kPh, "pH"},
    {MS::kConductivity, "conductivity"},
    {MS::kO2, "O2"},
    {MS::kTurbidity, "turbidity"},
    {MS::kOrp, "ORP"},
}};

const std::array<std::pair<MS::MeasuringSpeed, const char*>, 5> MEASURING_SPEEDS{{
    {MS::kNormal, "normal"},
    {MS::kFast, "fast"},
    {MS::kFixedWaitingTime, "fixed waiting time"},
    {MS::kAutoRead, "autoRead"},
    {MS::kIndividual, "individual"},
}};

// Same values as MEASURING_SPEEDS with other capitals, used for output by measuringSpeedLabel.
// Labels do not read back: measuringSpeedFromText("Fast") finds no match and gives kNormal.
const std::array<std::pair<MS::MeasuringSpeed, const char*>, 5> MEASURING_SPEED_LABELS{{
    {MS::kNormal, "Normal"},
    {MS::kFast, "Fast"},
    {MS::kFixedWaitingTime, "Fixed waiting time"},
    {MS::kAutoRead, "AutoRead"},
    {MS::kIndividual, "Individual"},
}};

const std::array<std::pair<MS::DampingLevel, const char*>, 4> DAMPING_LEVELS{{
    {MS::kNone, "NONE"},
    {MS::kWeak, "WEAK"},
    {MS::kMedium, "MEDIUM"},
    {MS::kStrong, "STRONG"},
}};

const std::array<std::pair<MS::TimeUnit, const char*>, 3> TIME_UNITS{{
    {MS::kSeconds, "seconds"},
    {MS::kMinutes, "minutes"},
    {MS::kHours, "hours"},
}};

} // namespace

GeneralSettings::SampleIdMode sampleIdModeFromText(const std::string& text)
{
    return valueOf(SAMPLE_ID_MODES, text, GeneralSettings::kSampleIdAutomatically);
}

std::string sampleIdModeText(GeneralSettings::SampleIdMode mode)
{
    return textOf(SAMPLE_ID_MODES, mode);
}

MS::MeasurementMode measurementModeFromText(const std::string& text)
{
    return valueOf(MEASUREMENT_MODES, text, MS::kContinuous);
}

std::string measurementModeText(MS::MeasurementMode mode)
{
    return textOf(MEASUREMENT_MODES, mode);
}

MS::MeasuredValueType measuredValueTypeFromText(const std::string& text)
{
    return valueOf(MEASURED_VALUE_TYPES, text, MS::kPh);
}

std::string measuredValueTypeText(MS::MeasuredValueType type)
{
    return textOf(MEASURED_VALUE_TYPES, type);
}

MS::SubMode subModeFromModeName(const std::string& modeName)
{
    if (modeName == "Concentration") {
        return MS::kO2Concentration;
    }
    // Two names lead to one value, so the trip back is not exact: "SaturationNormalized" becomes
    // kO2Saturation, which subModeModeAndUnit turns into "Saturation" with "%".
    if (modeName == "Saturation" || modeName == "SaturationNormalized") {
        return MS::kO2Saturation;
    }
    if (modeName == "FNU") {
        return MS::kTurbidityFNU;
    }
    if (modeName == "NTU") {
        return MS::kTurbidityNTU;
    }
    return MS::kSubModeNone;
}

std::optional<std::pair<std::string, std::string>> subModeModeAndUnit(MS::SubMode subMode)
{
    switch (subMode) {
    case MS::kO2Concentration: return std::make_pair(std::string("Concentration"), std::string("mg/l"));
    case MS::kO2Saturation: return std::make_pair(std::string("Saturation"), std::string("%"));
    case MS::kTurbidityFNU: return std::make_pair(std::string("FNU"), std::string("FNU"));
    case MS::kTurbidityNTU: return std::make_pair(std::string("NTU"), std::string("NTU"));
    // No sub mode gives no pair, so callers must check before using the mode and unit.
    default: return std::nullopt;
    }
}

MS::MeasuringSpeed measuringSpeedFromText(const std::string& text)
{
    return valueOf(MEASURING_SPEEDS, text, MS::kNormal);
}

std::string measuringSpeedText(MS::MeasuringSpeed speed)
{
    return textOf(MEASURING_SPEEDS, speed);
}

std::string measuringSpeedLabel(MS::MeasuringSpeed speed)
{
    return textOf(MEASURING_SPEED_LABELS, speed);
}

MS::DampingLevel dampingLevelFromText(const std::string& text)
{
    return valueOf(DAMPING_LEVELS, text, MS::kNone);
}

std::string dampingLevelText(MS::DampingLevel level)
{
    return textOf(DAMPING_LEVELS, level);
}

MS::TimeUnit timeUnitFromText(const std::string& text)
{
    return valueOf(TIME_UNITS, text, MS::kSeconds);
}

std::string timeUnitText(MS::TimeUnit unit)
{
    return textOf(TIME_UNITS, unit);
}

// Seconds in one unit. Besides kSeconds, a value not listed here also counts as seconds, matching
// the fallback of timeUnitFromText.
double timeUnitSeconds(MS::TimeUnit unit)
{
    switch (unit) {
    case MS::kMinutes: return 60;
    case MS::kHours: return 3600;
    default: return 1;
    }
}

// Interval and total share the one unit of the measured value, so both are first brought to
// seconds. Zero, negative, NaN or infinite durations give no timing.
std::optional<MeasurementLogTiming> measurementLogTiming(const MS::MeasuredValue& value)
{
    const double factor = timeUnitSeconds(value.unit());
    const double interval = factor * value.measuringinterval();
    const double total = factor * value.totaltime();
    // Comparisons written so that a NaN fails them.
    if (!(interval > 0) || !(total > 0) || !std::isfinite(interval) || !std::isfinite(total)) {
        return std::nullopt;
    }
    // The interval leaves in whole milliseconds, cut toward zero, and the total in minutes. An
    // interval of 2 and a total of 10 give 2000 and about 0.167 in seconds, but 120000 and 10 in
    // minutes.
    return MeasurementLogTiming{static_cast<long long>(interval * 1000), total / 60};
}

} // namespace korvane::tessaro
