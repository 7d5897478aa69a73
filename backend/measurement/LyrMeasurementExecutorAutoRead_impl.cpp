/*
 * Formats one oxygen reading, its temperature and the elapsed milliseconds into a single
 * comma-separated text line; it changes no state of the executor.
 */
#include "measurement/LyrMeasurementExecutorAutoRead_impl.h"

namespace korvane::measurement {

std::string LyrMeasurementExecutorAutoRead_impl::updateLine(const MeasValue& v, double elapsedMs) const {
    return "LyrMeasurementExecutorAutoRead_impl::Update(): CValue::dValue: " + std::to_string(v.dValue) +
           ", CValue::dTemperatureInDegC: " + std::to_string(v.dTemperatureInDegC) +
           ", dExiredTimeInMilliseconds: " + std::to_string(elapsedMs);
}

}  // namespace korvane::measurement
