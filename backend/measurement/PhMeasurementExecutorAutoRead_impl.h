#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include "calculation/DriftDetector.h"

#include <cstdint>
#include <limits>

namespace korvane::measurement {

// pH: the electrode voltage is stable once voltage and temperature have settled over 15 readings.
class PhMeasurementExecutorAutoRead_impl final : public CStableMeasurementExecutor {
public:
    bool Start(const std::string& strUnit) override;
    bool Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) override;
    bool IsStable() override;
    bool GetValue(MeasValue& out) override;

private:
    int32_t unstable = 0;
    calculation::DriftDetector temperatureWindow{};
    calculation::DriftDetector voltageWindow{};
    MeasValue lastValue{std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::signaling_NaN()};
};

}  // namespace korvane::measurement
