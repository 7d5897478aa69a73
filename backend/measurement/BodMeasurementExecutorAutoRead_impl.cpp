/*
 * Forwards the executor interface to the probe's own AutoRead calls and turns their status codes
 * into booleans. Every method locks the weak pointer anew, so the probe may disappear between two
 * calls.
 */
#include "measurement/BodMeasurementExecutorAutoRead_impl.h"

#include "logging/Logger.h"

namespace korvane::measurement {

using core::lib::measurement::vex::VexApiStatus;

bool BodMeasurementExecutorAutoRead_impl::Start(const std::string& strUnit) {
    logging::logTrace() << "BodMeasurementExecutorAutoRead_impl::Start(): strUnit: " << strUnit;
    const auto probe = sensor.lock();
    if (!probe) {
        logging::logError() << "BodMeasurementExecutorAutoRead_impl::Start(): sensor context not set";
        return false;
    }
    return probe->StartBodAutoRead() == VexApiStatus::kSuccess;
}

bool BodMeasurementExecutorAutoRead_impl::IsStable() {
    const auto probe = sensor.lock();
    bool done = false;
    return probe && probe->GetBodAutoReadState(done) == VexApiStatus::kSuccess && done;
}

bool BodMeasurementExecutorAutoRead_impl::GetValue(MeasValue& out) {
    // IsStable takes and drops its own lock, so the probe may be gone by the next line and is
    // tested again.
    if (sensor.expired() || !IsStable()) return false;
    const auto probe = sensor.lock();
    MeasValue result{};
    if (!probe || probe->GetBodAutoReadResult(result.dValue, result.dTemperatureInDegC) != VexApiStatus::kSuccess)
        return false;
    // Written only after a successful read; on failure the caller's value stays untouched.
    out = result;
    return true;
}

BodMeasurementExecutorAutoRead_impl::~BodMeasurementExecutorAutoRead_impl() {
    if (const auto probe = sensor.lock()) probe->CancelBodAutoRead();
}

}  // namespace korvane::measurement
