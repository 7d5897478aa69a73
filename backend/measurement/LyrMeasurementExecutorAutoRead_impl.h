#pragma once

#include "measurement/WindowedMeasurementExecutor.h"

namespace korvane::measurement {

// Oxygen partial pressure in mbar (or hPa): stable within 0.04 mbar per reading and 0.4 mbar
// scatter over 20 readings, with the temperature settled over 15.
class LyrMeasurementExecutorAutoRead_impl final : public WindowedMeasurementExecutor {
protected:
    const char* name() const override { return "LyrMeasurementExecutorAutoRead_impl"; }
    bool acceptsUnit(const std::string& unit) const override { return unit == "mbar" || unit == "hPa"; }
    StabilityWindow valueWindow() const override { return {20, 0.04f, 0.4f}; }
    std::string updateLine(const MeasValue& measVal, double elapsedMs) const override;
};

}  // namespace korvane::measurement
