#include "measurement/MeasurementExecutorFactory.h"

#include "measurement/BodMeasurementExecutorAutoRead_impl.h"
#include "measurement/CondMeasurementExecutorAutoRead_impl.h"
#include "measurement/LyrMeasurementExecutorAutoRead_impl.h"
#include "measurement/OrpMeasurementExecutorAutoRead_impl.h"
#include "measurement/PhMeasurementExecutorAutoRead_impl.h"
#include "measurement/TurbMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

namespace korvane::measurement {

std::unique_ptr<CStableMeasurementExecutor> MeasurementExecutorFactory::GetAutoReadExecutor(int sensorType) {
    switch (sensorType) {
        case 1: return std::make_unique<PhMeasurementExecutorAutoRead_impl>();
        case 2: return std::make_unique<LyrMeasurementExecutorAutoRead_impl>();
        case 3: return std::make_unique<CondMeasurementExecutorAutoRead_impl>();
        case 4: return std::make_unique<OrpMeasurementExecutorAutoRead_impl>();
        case 5: return std::make_unique<TurbMeasurementExecutorAutoRead_impl>();
        case 6: return std::make_unique<BodMeasurementExecutorAutoRead_impl>();
        default: break;
    }
    logging::logError() << "MeasurementExecutorFactory: GetAutoReadExecutor: sensor type not supported!";
    return nullptr;
}

}  // namespace korvane::measurement
