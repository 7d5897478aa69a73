#pragma once

#include "measurement/StableMeasurementExecutor.h"

#include "sensors/VexSensors.h"

#include <memory>

namespace korvane::measurement {

// The BOD probe judges stability itself: this executor starts, polls and cancels the probe's
// own AutoRead. It holds the probe weakly; a probe that is gone makes every query false.
class BodMeasurementExecutorAutoRead_impl final : public CStableMeasurementExecutor {
public:
    using BodSensorPtr = std::shared_ptr<core::lib::measurement::vex::VexBodSensor>;

    void SetSensorContext(const BodSensorPtr& bodSensor) { sensor = bodSensor; }

    bool Start(const std::string& strUnit) override;
    bool Update(const MeasValue&, double) override { return true; }
    bool IsStable() override;
    bool GetValue(MeasValue& out) override;
    ~BodMeasurementExecutorAutoRead_impl() override;

private:
    std::weak_ptr<core::lib::measurement::vex::VexBodSensor> sensor;
};

}  // namespace korvane::measurement
