/*
 * Decides when a pH electrode's voltage has settled. Start accepts only mV and prepares two
 * windows of 15 samples, Update feeds each sample to both, and the reading counts as stable when
 * neither window reports it unstable.
 */
#include "measurement/PhMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

#include <cmath>

namespace korvane::measurement {

using logging::logTrace;

bool PhMeasurementExecutorAutoRead_impl::Start(const std::string& strUnit) {
    logTrace() << "PhMeasurementExecutorAutoRead_impl::Start(): strUnit: " << strUnit;
    if (strUnit != "mV") return false;
    unstable = 1;
    voltageWindow.init(15, 0.02f, 0.2f);
    temperatureWindow.init(15, 0.03f, 0.3f);
    return true;
}

bool PhMeasurementExecutorAutoRead_impl::Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) {
    logTrace() << "PhMeasurementExecutorAutoRead_impl::Update()";
    logging::logDebug() << "PhMeasurementExecutorAutoRead_impl::Update(): measVal.dValue: " << std::to_string(measVal.dValue)
                        << "measVal.dTemperatureInDegC: " << std::to_string(measVal.dTemperatureInDegC)
                        << "dExiredTimeInMilliseconds: " << std::to_string(dExiredTimeInMilliseconds);
    // An executor never started has no window to fill: it stays unstable.
    if (voltageWindow.capacity == 0) {
        unstable = 1;
        return true;
    }
    const bool voltageUnstable = voltageWindow.addSample(static_cast<float>(measVal.dValue));
    // A NaN temperature goes into the window as a constant 25 °C, so a missing temperature does
    // not keep the reading unstable. lastValue still keeps the NaN.
    const float temperature = std::isnan(measVal.dTemperatureInDegC) ? 25.0f : static_cast<float>(measVal.dTemperatureInDegC);
    // Both windows are fed before the results are combined. With the calls inside the || below, an
    // unstable voltage would skip the temperature sample.
    const bool temperatureUnstable = temperatureWindow.addSample(temperature);
    lastValue = measVal;
    unstable = voltageUnstable || temperatureUnstable ? 1 : 0;
    return true;
}

bool PhMeasurementExecutorAutoRead_impl::IsStable() {
    logTrace() << "PhMeasurementExecutorAutoRead_impl::IsStable()";
    return unstable == 0;
}

bool PhMeasurementExecutorAutoRead_impl::GetValue(MeasValue& out) {
    logTrace() << "PhMeasurementExecutorAutoRead_impl::GetValue()";
    // Filled in either case; only the return value tells whether the reading is stable.
    out = lastValue;
    return IsStable();
}

}  // namespace korvane::measurement
