#pragma once

#include <functional>

namespace korvane::constants {

// The process-wide provider that tells the reports whether temperatures are in Fahrenheit.
using ReportTemperatureUnitProvider = std::function<bool()>;

// Replaces the installed provider.
void setReportTemperatureUnitProvider(ReportTemperatureUnitProvider provider);

// True for Fahrenheit. Celsius while no provider is installed or when the provider throws
// (one warning line then).
bool reportTemperaturesInFahrenheit();

} // namespace korvane::constants
