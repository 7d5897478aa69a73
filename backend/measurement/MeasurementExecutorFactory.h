#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include <memory>

namespace korvane::measurement {

struct MeasurementExecutorFactory {
    // A new executor in its initial state for the sensor type code; none (with an error line)
    // for a type without one.
    static std::unique_ptr<CStableMeasurementExecutor> GetAutoReadExecutor(int sensorType);
};

}  // namespace korvane::measurement
