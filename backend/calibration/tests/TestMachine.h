/*
 * Gives tests a calibration state machine they can shape through hooks, and a polling wait for
 * conditions that come true later. The machine builds its own run context, hands it to the base
 * class through runContext, and runs single steps on it.
 */
#pragma once

#include "calibration/CalibrationStateMachine.h"
#include "calibration/RunContext.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::calib::test {

using TestContext = RunContext<int, int, proto::korvane::ds::phcal::PhCalibrationInitRequest>;

// A machine with the framework's states and whatever hooks a test installs.
class TestMachine : public CalibrationStateMachine {
public:
    explicit TestMachine(const std::function<Hooks(TestMachine&)>& hooks = nullptr)
        : CalibrationStateMachine(proto::korvane::ds::calibration::kIdle),
          context(std::make_shared<TestContext>(this)) {
        // The factory runs inside the constructor, after context is set, so its hooks may capture
        // the machine and use its context; a null factory gives default hooks.
        buildStates(context, hooks ? hooks(*this) : Hooks{});
    }

    void startStep(const StepFunction& step) { startStepTask(*context, step, "Test step failed: "); }

    const std::shared_ptr<TestContext> context;

protected:
    std::shared_ptr<StateMachineContext> runContext() const override { return context; }
    std::string logPrefix() const override { return "TestMachine : "; }
};

// Polls a condition for up to five seconds.
inline bool eventually(const std::function<bool()>& condition) {
    // steady_clock keeps the wait at five seconds even if the wall clock is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        // Checked only after the condition came out false, so the condition is evaluated at least
        // once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace korvane::calib::test
