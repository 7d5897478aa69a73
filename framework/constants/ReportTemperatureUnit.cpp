/*
 * Keeps one process-wide unit provider behind a mutex and converts temperatures by a flag that the
 * caller passes in, so one report can ask once and stay consistent.
 */
#include "constants/ReportTemperatureUnit.h"

#include "logging/Logger.h"

#include <exception>
#include <mutex>

namespace korvane::constants {

namespace {

std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

ReportTemperatureUnitProvider& providerSlot()
{
    // Created on first use; hold providerMutex() while using the returned reference.
    static ReportTemperatureUnitProvider provider;
    return provider;
}

} // namespace

void setReportTemperatureUnitProvider(ReportTemperatureUnitProvider provider)
{
    std::lock_guard<std::mutex> lock(providerMutex());
    providerSlot() = std::move(provider);
}

bool ReportTemperatureUnit()
{
    ReportTemperatureUnitProvider provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex());
        // Copied so that the call below runs unlocked; a provider that installs another one would
        // otherwise deadlock.
        provider = providerSlot();
    }
    if (!provider) {
        return false;
    }
    try {
        return provider();
    } catch (const std::exception& e) {
        logging::logWarning() << "ReportTemperatureUnit: unit provider failed; reporting temperatures in Celsius: "
                     << e.what();
        return false;
    }
}

double toReportTemperature(bool fahrenheit, double celsius)
{
    // 25 °C becomes 25 * 1.8 + 32 = 77 °F.
    return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

std::string reportTemperatureUnitText(bool fahrenheit)
{
    return fahrenheit ? "\u00B0F" : "\u00B0C";
}

} // namespace korvane::constants
