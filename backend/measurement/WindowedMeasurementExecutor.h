#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include "calculation/DriftDetector.h"

#include <cstdint>
#include <limits>
#include <string>

namespace korvane::measurement {

// The windows of one stability read: size, slope limit per reading and residual limit.
struct StabilityWindow {
    int32_t size;
    float slopeLimit;
    float limit;
};

// A stability read judged by two drift detectors, one on the value and one on the temperature;
// stable when both have settled. The sensor kinds differ in their units, windows and log lines.
class WindowedMeasurementExecutor : public CStableMeasurementExecutor {
public:
    bool Start(const std::string& strUnit) override;
    bool Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) override;
    bool IsStable() override;
    bool GetValue(MeasValue& out) override;

protected:
    virtual const char* name() const = 0;
    virtual bool acceptsUnit(const std::string& unit) const = 0;
    virtual StabilityWindow valueWindow() const = 0;
    virtual StabilityWindow temperatureWindow() const { return {15, 0.03f, 0.3f}; }
    // The trace line of one reading; written only while trace lines reach a log.
    virtual std::string updateLine(const MeasValue& measVal, double elapsedMs) const = 0;
    virtual void traceQuery(const char* /*operation*/) const {}

private:
    int32_t updateCount = 0;
    int32_t unstable = 0;
    calculation::DriftDetector temperatureDetector{};
    calculation::DriftDetector valueDetector{};
    MeasValue lastValue{std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::signaling_NaN()};
};

}  // namespace korvane::measurement
