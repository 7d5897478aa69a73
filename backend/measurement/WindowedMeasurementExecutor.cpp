/*
 * Runs a stability read on value and temperature together, with units, windows and log text
 * supplied by the derived class. Start() sets up both detectors, Update() feeds them and combines
 * their answers, and the queries report the latest outcome.
 */
#include "measurement/WindowedMeasurementExecutor.h"

#include "logging/Logger.h"

#include <Poco/Message.h>

namespace korvane::measurement {

bool WindowedMeasurementExecutor::Start(const std::string& strUnit) {
    logging::logTrace() << name() << "::Start(): strUnit: " << strUnit;
    if (!acceptsUnit(strUnit)) return false;
    updateCount = 0;
    // Keeps IsStable() false until the first Update() has judged a reading.
    unstable = 1;
    const StabilityWindow value = valueWindow();
    const StabilityWindow temperature = temperatureWindow();
    valueDetector.init(value.size, value.slopeLimit, value.limit);
    temperatureDetector.init(temperature.size, temperature.slopeLimit, temperature.limit);
    return true;
}

bool WindowedMeasurementExecutor::Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) {
    if (logging::Logger::instance().enabled(Poco::Message::PRIO_TRACE))
        logging::logTrace() << updateLine(measVal, dExiredTimeInMilliseconds);
    // Detectors that were never started hold no window and answer not stable.
    const bool valueUnstable = valueDetector.addSample(static_cast<float>(measVal.dValue));
    // Both detectors are fed before their answers are combined. Calling addSample() inside the ||
    // below would skip the temperature whenever the value is unstable, leaving gaps in its window.
    const bool temperatureUnstable = temperatureDetector.addSample(static_cast<float>(measVal.dTemperatureInDegC));
    ++updateCount;
    lastValue = measVal;
    unstable = valueUnstable || temperatureUnstable ? 1 : 0;
    return true;
}

bool WindowedMeasurementExecutor::IsStable() {
    traceQuery("IsStable");
    return unstable == 0;
}

bool WindowedMeasurementExecutor::GetValue(MeasValue& out) {
    traceQuery("GetValue");
    out = lastValue;
    // The reading is handed out even when this returns false.
    return IsStable();
}

}  // namespace korvane::measurement
