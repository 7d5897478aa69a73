/*
 * Maps a sensor type to a newly allocated executor that the caller owns alone. A type without a
 * case falls through to the error line and a null pointer, which MeasurementManager answers with a
 * failed start.
 */
#include "measurement/MeasurementExecutorFactory.h"

#include "helpers/SensorKinds.h"

#include "measurement/BodMeasurementExecutorAutoRead_impl.h"
#include "measurement/CondMeasurementExecutorAutoRead_impl.h"
#include "measurement/LyrMeasurementExecutorAutoRead_impl.h"
#include "measurement/OrpMeasurementExecutorAutoRead_impl.h"
#include "measurement/PhMeasurementExecutorAutoRead_impl.h"
#include "measurement/TurbMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

namespace korvane::measurement {

std::unique_ptr<CStableMeasurementExecutor> MeasurementExecutorFactory::GetAutoReadExecutor(
    core::lib::measurement::vex::SensorType sensorType) {
    using Type = core::lib::measurement::vex::SensorType;
    switch (sensorType) {
        case Type::kPh: return std::make_unique<PhMeasurementExecutorAutoRead_impl>();
        case Type::kLyr: return std::make_unique<LyrMeasurementExecutorAutoRead_impl>();
        case Type::kConductivity: return std::make_unique<CondMeasurementExecutorAutoRead_impl>();
        case Type::kOrp: return std::make_unique<OrpMeasurementExecutorAutoRead_impl>();
        case Type::kTurbidity: return std::make_unique<TurbMeasurementExecutorAutoRead_impl>();
        // This executor comes back without its probe: the caller has to pass one through
        // SetSensorContext before Start, or Start returns false. The other executors get no such
        // context.
        case Type::kBod: return std::make_unique<BodMeasurementExecutorAutoRead_impl>();
        default: break;
    }
    logging::logError() << "MeasurementExecutorFactory: GetAutoReadExecutor: sensor type not supported!";
    return nullptr;
}

}  // namespace korvane::measurement
