#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include "calculation/DriftDetector.h"

#include <limits>

namespace korvane::measurement {

// Turbidity in FNU or NTU: stable when slope and scatter over 15 readings stay within 0.5 % of
// the window mean; the temperature is kept but not judged.
class TurbMeasurementExecutorAutoRead_impl final : public CStableMeasurementExecutor {
public:
    bool Start(const std::string& strUnit) override;
    bool Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) override;
    bool IsStable() override { return stable; }
    bool GetValue(MeasValue& out) override;

private:
    bool stable = false;
    calculation::DriftDetector valueDetector{};
    MeasValue lastValue{std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::signaling_NaN()};
};

}  // namespace korvane::measurement
