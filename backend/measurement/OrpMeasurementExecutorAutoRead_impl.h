#pragma once

#include "measurement/WindowedMeasurementExecutor.h"

namespace korvane::measurement {

// Redox potential in mV: stable within 0.4 mV per reading and 0.04 mV scatter over 15 readings;
// the temperature window (10 °C) only rejects wild readings.
class OrpMeasurementExecutorAutoRead_impl final : public WindowedMeasurementExecutor {
protected:
    const char* name() const override { return "OrpMeasurementExecutorAutoRead_impl"; }
    bool acceptsUnit(const std::string& unit) const override { return unit == "mV"; }
    StabilityWindow valueWindow() const override { return {15, 0.4f, 0.04f}; }
    StabilityWindow temperatureWindow() const override { return {15, 10.0f, 10.0f}; }
    std::string updateLine(const MeasValue& measVal, double elapsedMs) const override;
    void traceQuery(const char* operation) const override;
};

}  // namespace korvane::measurement
