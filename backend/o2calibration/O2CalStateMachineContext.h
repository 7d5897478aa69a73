/*
 * Adds to the shared run context the runtime settings and the probe that oxygen runs need, each
 * reached through the base class's get and set. A pointer stays null until its setter has run, so
 * readers that may come before initialisation, or serve both kinds of sensor, have to test it.
 */
#pragma once

#include "calibration/RunContext.h"

#include "korvane_datastructures_o2calibration.pb.h"

#include <memory>

namespace korvane::core::lib::measurement::vex {
class LyrCalibrationExecutor;
class VexLyrSensor;
class VexBodSensor;
}  // namespace korvane::core::lib::measurement::vex
namespace korvane::tessaro::vex::dto {
// Declared only, as the shared pointers here do not need the full type; code that reads a field
// must include the records' header.
struct LyrRuntimeSettingsDto;
struct BodRuntimeSettingsDto;
}  // namespace korvane::tessaro::vex::dto

namespace korvane::o2cal {

// One oxygen run: the optical-oxygen calibration and check keep the sensor's runtime settings
// as read at initialisation, the BOD-probe run its probe and the probe's runtime settings.
class O2CalStateMachineContext
    : public calib::RunContext<core::lib::measurement::vex::LyrCalibrationExecutor,
                               core::lib::measurement::vex::VexLyrSensor,
                               proto::korvane::ds::o2cal::O2CalibrationInitRequest> {
public:
    using RuntimeSettingsPtr = std::shared_ptr<const tessaro::vex::dto::LyrRuntimeSettingsDto>;
    using BodRuntimeSettingsPtr = std::shared_ptr<const tessaro::vex::dto::BodRuntimeSettingsDto>;
    using BodSensorPtr = std::shared_ptr<core::lib::measurement::vex::VexBodSensor>;

    using RunContext::RunContext;

    // The settings are const behind the pointer: a change is made by setting a new object, so a
    // reader holding the old one keeps a consistent set of values.
    RuntimeSettingsPtr getRuntimeSettings() const { return get(runtimeSettings); }
    void setRuntimeSettings(RuntimeSettingsPtr value) { set(runtimeSettings, std::move(value)); }
    BodRuntimeSettingsPtr getBodRuntimeSettings() const { return get(bodRuntimeSettings); }
    void setBodRuntimeSettings(BodRuntimeSettingsPtr value) { set(bodRuntimeSettings, std::move(value)); }
    BodSensorPtr getBodSensor() const { return get(bodSensor); }
    void setBodSensor(BodSensorPtr value) { set(bodSensor, std::move(value)); }

private:
    // Null in a BOD-probe run, which fills the two members below instead; the sensor cap in the
    // status is chosen by which one is set.
    RuntimeSettingsPtr runtimeSettings;
    BodRuntimeSettingsPtr bodRuntimeSettings;
    BodSensorPtr bodSensor;
};

}  // namespace korvane::o2cal
