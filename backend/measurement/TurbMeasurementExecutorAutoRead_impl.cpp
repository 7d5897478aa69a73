/*
 * Decides when a turbidity reading has settled, using one drift detector on the main value.
 * Start() has to accept the unit and set up the window before readings are fed. Update() then
 * judges stability anew, so a settled read can become unstable again.
 */
#include "measurement/TurbMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

#include <Poco/Message.h>

namespace korvane::measurement {

bool TurbMeasurementExecutorAutoRead_impl::Start(const std::string& strUnit) {
    logging::logTrace() << "TurbMeasurementExecutorAutoRead_impl::Start(): strUnit: " << strUnit;
    // A refused unit returns before anything is reset, so the state of an earlier read stays.
    if (strUnit != "FNU" && strUnit != "NTU") return false;
    stable = false;
    lastValue = {std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::signaling_NaN()};
    valueDetector.init(15, 2e30f, 0.5f);
    return true;
}

bool TurbMeasurementExecutorAutoRead_impl::Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) {
    if (logging::Logger::instance().enabled(Poco::Message::PRIO_TRACE))
        logging::logTrace() << "TurbMeasurementExecutorAutoRead_impl::Update(): measVal.dValue: " << measVal.dValue
                            << ", dExiredTimeInMilliseconds: " << dExiredTimeInMilliseconds;
    // Here true means stable, whereas WindowedMeasurementExecutor takes the result of addSample()
    // as unstable.
    stable = valueDetector.addSampleMeanRelative(static_cast<float>(measVal.dValue));
    lastValue = measVal;
    return true;
}

bool TurbMeasurementExecutorAutoRead_impl::GetValue(MeasValue& out) {
    out = lastValue;
    return stable;
}

}  // namespace korvane::measurement
