/*
 * Supplies the unit check and the update text of the conductance executor.
 */
#include "measurement/CondMeasurementExecutorAutoRead_impl.h"

namespace korvane::measurement {

// The escape is the micro sign U+00B5; the Greek letter mu, U+03BC, looks alike but compares
// unequal.
bool CondMeasurementExecutorAutoRead_impl::acceptsUnit(const std::string& unit) const { return unit == "\u00b5S"; }

std::string CondMeasurementExecutorAutoRead_impl::updateLine(const MeasValue& v, double elapsedMs) const {
    return "CondMeasurementExecutorAutoRead_impl::Update(): CValue::dValue: " + std::to_string(v.dValue) +
           " CValue::dTemperatureInDegC: " + std::to_string(v.dTemperatureInDegC) +
           " dExiredTimeInMilliseconds: " + std::to_string(elapsedMs);
}

}  // namespace korvane::measurement
