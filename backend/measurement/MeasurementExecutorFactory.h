#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include "sensors/SensorConversions.h"

#include <memory>

namespace korvane::measurement {

struct MeasurementExecutorFactory {
    // A new executor in its initial state for the sensor type; none (with an error line) for a
    // type without one.
    static std::unique_ptr<CStableMeasurementExecutor> GetAutoReadExecutor(
        core::lib::measurement::vex::SensorType sensorType);
};

}  // namespace korvane::measurement
