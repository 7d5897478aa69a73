/*
 * Supplies the two log texts of the redox executor: updateLine builds the line for one sample and
 * returns it, while traceQuery writes the name of the queried operation to the trace log itself.
 */
#include "measurement/OrpMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

#include <sstream>

namespace korvane::measurement {

std::string OrpMeasurementExecutorAutoRead_impl::updateLine(const MeasValue& v, double elapsedMs) const {
    std::ostringstream line;
    line << "OrpMeasurementExecutorAutoRead_impl::Update(): measVal.dValue: " << v.dValue
         << ", measVal.dTemperatureInDegC: " << v.dTemperatureInDegC << ", dExiredTimeInMilliseconds: " << elapsedMs;
    return line.str();
}

void OrpMeasurementExecutorAutoRead_impl::traceQuery(const char* operation) const {
    logging::logTrace() << "OrpMeasurementExecutorAutoRead_impl::" << operation << "()";
}

}  // namespace korvane::measurement
