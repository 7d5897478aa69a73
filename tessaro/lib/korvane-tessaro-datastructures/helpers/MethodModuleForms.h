#pragma once

#include <optional>
#include <string>
#include <utility>

#include "korvane_datastructures_methodmodule_general_settings.pb.h"
#include "korvane_datastructures_methodmodule_measurement_settings.pb.h"

// The texts with which the method editor's forms exchange the module enumerations, and how
// the measurement logger reads the timing of a measured value. Comparisons are case-sensitive.
namespace korvane::tessaro {

namespace methodmodules = proto::korvane::ds::tessaro::methodsetting::methodModules;
using GeneralSettings = methodmodules::GeneralSettings;
using MeasurementSettings = methodmodules::MeasurementSettings;

// "manually" 0, "none" 2, any other text 1.
GeneralSettings::SampleIdMode sampleIdModeFromText(const std::string& text);
std::string sampleIdModeText(GeneralSettings::SampleIdMode mode);

// "single" 0, any other text 1.
MeasurementSettings::MeasurementMode measurementModeFromText(const std::string& text);
std::string measurementModeText(MeasurementSettings::MeasurementMode mode);

// "pH" 1, "conductivity" 3, "O2" 4, "turbidity" 5, "ORP" 7, any other text 1.
MeasurementSettings::MeasuredValueType measuredValueTypeFromText(const std::string& text);
std::string measuredValueTypeText(MeasurementSettings::MeasuredValueType type);

// From the measurement mode name: "Concentration" 1, "Saturation"/"SaturationNormalized" 2,
// "FNU" 3, "NTU" 4, other 0. Back: the (mode, unit) pair of 1 to 4, none for 0.
MeasurementSettings::SubMode subModeFromModeName(const std::string& modeName);
std::optional<std::pair<std::string, std::string>> subModeModeAndUnit(MeasurementSettings::SubMode subMode);

// "normal", "fast", "fixed waiting time", "autoRead", "individual"; unknown texts give 0.
MeasurementSettings::MeasuringSpeed measuringSpeedFromText(const std::string& text);
std::string measuringSpeedText(MeasurementSettings::MeasuringSpeed speed);
// Report labels: "Normal", "Fast", "Fixed waiting time", "AutoRead", "Individual".
std::string measuringSpeedLabel(MeasurementSettings::MeasuringSpeed speed);

// "NONE", "WEAK", "MEDIUM", "STRONG"; any other text gives 0.
MeasurementSettings::DampingLevel dampingLevelFromText(const std::string& text);
std::string dampingLevelText(MeasurementSettings::DampingLevel level);

// "seconds", "minutes", "hours"; unknown texts give 0. Factors to seconds 1, 60, 3600.
MeasurementSettings::TimeUnit timeUnitFromText(const std::string& text);
std::string timeUnitText(MeasurementSettings::TimeUnit unit);
double timeUnitSeconds(MeasurementSettings::TimeUnit unit);

// The logging period and maximum duration of a measured value; none when the interval or the
// total time is zero or less or not a number.
struct MeasurementLogTiming {
    long long periodMs;
    double maxDurationMinutes;
};
std::optional<MeasurementLogTiming> measurementLogTiming(const MeasurementSettings::MeasuredValue& value);

} // namespace korvane::tessaro
