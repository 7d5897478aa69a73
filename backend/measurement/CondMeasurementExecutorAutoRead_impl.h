#pragma once

#include "measurement/WindowedMeasurementExecutor.h"

namespace korvane::measurement {

// Conductance in µS: stable once it drifts by at most 0.5 % of its value per reading over 10
// readings and the temperature has settled over 15.
class CondMeasurementExecutorAutoRead_impl final : public WindowedMeasurementExecutor {
protected:
    const char* name() const override { return "CondMeasurementExecutorAutoRead_impl"; }
    bool acceptsUnit(const std::string& unit) const override;
    StabilityWindow valueWindow() const override { return {10, -1.0f, 0.5f}; }
    std::string updateLine(const MeasValue& measVal, double elapsedMs) const override;
};

}  // namespace korvane::measurement
