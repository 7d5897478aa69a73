#pragma once

#include <functional>
#include <string>

namespace korvane::constants {

// The process-wide provider that tells the reports whether temperatures are in Fahrenheit.
using ReportTemperatureUnitProvider = std::function<bool()>;

// Replaces the installed provider.
void setReportTemperatureUnitProvider(ReportTemperatureUnitProvider provider);

// True for Fahrenheit. Celsius while no provider is installed or when the provider throws
// (one warning line then).
bool ReportTemperatureUnit();

// A Celsius value in the report unit: times 1.8 plus 32 for Fahrenheit, unchanged otherwise.
double toReportTemperature(bool fahrenheit, double celsius);

// "°F" for Fahrenheit, "°C" otherwise.
std::string reportTemperatureUnitText(bool fahrenheit);

} // namespace korvane::constants
