#pragma once

#include "RunContext.h"

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"

#include <string>

namespace korvane::phcal {
class PhCalculator;
}

namespace korvane::core::lib::measurement::vex {
class CondCalibrationExecutor;
class TurbCalibrationExecutor;
class VexpHSensor;
class VexConductivitySensor;
class VexTurbiditySensor;
}  // namespace korvane::core::lib::measurement::vex

namespace korvane::calib {

// A run context with numbered calibration points (pH: at most 6, turbidity: at most 4).
template <typename ExecutorT, typename SensorT, typename InitRequestT, std::uint32_t Cap>
class SteppedRunContext : public RunContext<ExecutorT, SensorT, InitRequestT> {
public:
    using RunContext<ExecutorT, SensorT, InitRequestT>::RunContext;

    std::uint32_t getStepIndex() const { return this->get(currentStep); }
    void resetStepIndex() { this->set(currentStep, std::uint32_t{0}); }
    // Counts the next step against the init request's calibrationPoints.
    void advanceStep() {
        const auto request = this->getInitRequest();
        const std::uint32_t points = request ? static_cast<std::uint32_t>(request->calibrationpoints()) : 0;
        StepCount count{getStepIndex(), this->isAllStepsDone()};
        count = calib::advanceStep(count, points, Cap);
        this->set(currentStep, count.index);
        this->setAllStepsDone(count.allStepsDone);
    }

private:
    std::uint32_t currentStep = 0;
};

}  // namespace korvane::calib

namespace korvane::phcal {
using PhCalStateMachineContext =
    calib::SteppedRunContext<PhCalculator, core::lib::measurement::vex::VexpHSensor,
                             proto::korvane::ds::phcal::PhCalibrationInitRequest, 6>;
}

namespace korvane::condcal {

// The conductivity run also remembers whether the sensor's settings took the new calibration,
// so that a retried transfer repeats only that write.
class CondCalStateMachineContext
    : public calib::RunContext<core::lib::measurement::vex::CondCalibrationExecutor,
                               core::lib::measurement::vex::VexConductivitySensor,
                               proto::korvane::ds::condcal::CondCalibrationInitRequest> {
public:
    using RunContext::RunContext;

    bool isSensorSettingsUpdated() const { return get(sensorSettingsUpdated); }
    void setSensorSettingsUpdated(bool value) { set(sensorSettingsUpdated, value); }

private:
    bool sensorSettingsUpdated = false;
};

}  // namespace korvane::condcal

namespace korvane::turbcal {

class TurbCalStateMachineContext
    : public calib::SteppedRunContext<core::lib::measurement::vex::TurbCalibrationExecutor,
                                      core::lib::measurement::vex::VexTurbiditySensor,
                                      proto::korvane::ds::turbcal::TurbCalibrationInitRequest, 4> {
public:
    using SteppedRunContext::SteppedRunContext;

    // The standard of the current step: 0, 124 or 1010 NTU.
    double getCurrentStandardValue() const;

private:
    const std::vector<double> standardValues{0.0, 124.0, 1010.0};
};

}  // namespace korvane::turbcal
