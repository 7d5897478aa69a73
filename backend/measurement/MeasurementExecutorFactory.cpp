#include "measurement/MeasurementExecutorFactory.h"

#include "measurement/PhMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

namespace korvane::measurement {

std::unique_ptr<CStableMeasurementExecutor> MeasurementExecutorFactory::GetAutoReadExecutor(int sensorType) {
    // The executors of the other sensor kinds come with their stability reads.
    if (sensorType == 1) return std::make_unique<PhMeasurementExecutorAutoRead_impl>();
    logging::logError() << "MeasurementExecutorFactory: GetAutoReadExecutor: sensor type not supported!";
    return nullptr;
}

}  // namespace korvane::measurement
