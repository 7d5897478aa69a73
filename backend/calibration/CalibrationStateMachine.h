#pragma once

// Calibration runs of every parameter (pH, conductivity, turbidity, oxygen, BOD probe) are
// built from these pieces:
// - CalibrationStateMachine: the thirteen states with one transition table; a concrete machine
//   installs its Hooks with buildStates and is always held by std::shared_ptr.
// - RunContext<Executor, Sensor, InitRequest>: what a run knows, read by the manager.
// - Callbacks never transition synchronously: they request TransitionToAsync, and give up
//   through setStatusAndTransitionAsync (error log, status and message, async move).
// - A measuring step runs as startStepTask on Poco's default pool; the pool thread keeps the
//   machine alive and the step carries the generation it was started in.
// - A manager replaces its machine through CalibrationManagerBase::replaceMachine, which
//   retires the old run (its step task cancelled, its later transitions dropped) at once.
// - KindStateMachine (the states' hooks over a kind's steps) and CalibrationKindManager (the
//   manager operations over a kind's traits) are what every kind builds on.

#include "CalibrationState.h"
#include "StateMachine.h"

#include "utils/Task.h"

#include <string>

namespace korvane::calib {

using CalibrationStateMachineBase =
    utils::StateMachine<proto::korvane::ds::calibration::Event, EventData, proto::korvane::ds::calibration::Status,
                        CalibrationState, proto::korvane::ds::calibration::State>;

class CalibrationStateMachine : public CalibrationStateMachineBase {
public:
    using StateId = proto::korvane::ds::calibration::State;
    using Status = proto::korvane::ds::calibration::Status;
    using Callback = CalibrationState::Callback;

    // What a step task receives: its cancellation query and the generation of its run.
    struct StepRun {
        utils::Task::CancellationQuery cancelled;
        Generation generation;
    };
    using StepFunction = std::function<void(const StepRun&)>;

    // The nine callbacks a machine installs (KindStateMachine installs all); empty ones are left out.
    struct Hooks {
        Callback initializedEnter;
        Callback determiningNextStepEnter;
        Callback stepInProgressEnter;
        Callback stepInProgressExit;
        Callback resultReadyEnter;
        Callback transferringEnter;
        Callback stepFailedEnter;
        Callback failedEnter;
        Callback cancelledEnter;
    };

    explicit CalibrationStateMachine(StateId initialState) : CalibrationStateMachineBase(initialState) {}

    // Cancels the step task and drops every later asynchronous transition of this run.
    void retire() override;

    // Error log with the machine's prefix, status and message in one write, async move.
    void setStatusAndTransitionAsync(StateMachineContext& context, StateId target, Status status,
                                     const std::string& message);
    void setStatusAndTransitionAsync(StateMachineContext& context, StateId target, Status status,
                                     const std::string& message, Generation generation);

protected:
    bool isEndState(StateId state) const override { return CalibrationState::isEndState(state); }
    virtual std::shared_ptr<StateMachineContext> runContext() const = 0;
    virtual std::string logPrefix() const = 0;

    void buildStates(const std::shared_ptr<StateMachineContext>& context, const Hooks& hooks);

    // How long a step start waits for the previous task to return: a task has already moved the
    // machine on when it ends, so a command can arrive while it is still returning.
    static constexpr std::chrono::milliseconds kEndingTaskGrace{1000};

    // The step entry pattern: refuses while the previous task runs, starts "StepInProgressTask"
    // and stores it; failures go to kCalibrating_StepFailed with failedPrefix + reason.
    template <typename Context>
    void startStepTask(Context& context, const StepFunction& step, const std::string& failedPrefix);

    // The wait for an idle sensor after the accept: refuses while the previous task runs, starts
    // "WaitForSensorIdleTask" and stores it; failures go to kTransferring_ResultTransferFailed
    // with failedPrefix + reason, unknownError being the reason when the pool failed otherwise.
    template <typename Context>
    void startWaitForSensorIdleTask(Context& context, const StepFunction& wait, const std::string& failedPrefix,
                           const std::string& unknownError);

    // Work beside the run on a pool task of that name, not stored as the step task; what it
    // receives answers cancelled once the run is retired. False when the pool did not start it.
    bool startSideTask(const std::string& name, const StepFunction& work) {
        return launch(makeStepTask(name, work)) == StartResult::Started;
    }

    // The init request the last logged event carries; empty after failing to kFailed with the
    // message of prefix (such as "Turbidity Calibration") and kFailed_CalibInitalization.
    template <typename Request>
    std::shared_ptr<Request> unpackInitRequest(StateMachineContext& context, const std::string& prefix);

private:
    enum class StartResult { Started, NoThread, Failed };
    StartResult launch(const std::shared_ptr<utils::Task>& task);
    std::shared_ptr<utils::Task> makeStepTask(const std::string& name, const StepFunction& step);
    void reportStartFailure(StateMachineContext& context, StartResult result, const std::string& failedPrefix);
};

template <typename Context>
void CalibrationStateMachine::startStepTask(Context& context, const StepFunction& step,
                                            const std::string& failedPrefix) {
    const auto previous = context.getStepTask();
    if (previous && !previous->waitUntilEnded(kEndingTaskGrace)) {
        setStatusAndTransitionAsync(context, proto::korvane::ds::calibration::kCalibrating_StepFailed,
                                    proto::korvane::ds::calibration::kFailed_InternalError,
                                    failedPrefix + "Task is already running.");
        return;
    }
    // Cleared before the step runs: a step that fails at once has set its reason already when
    // launch returns.
    context.clearStatus();
    const auto task = makeStepTask("StepInProgressTask", step);
    const StartResult result = launch(task);
    if (result != StartResult::Started) {
        reportStartFailure(context, result, failedPrefix);
        return;
    }
    context.setStepTask(task);
}

template <typename Context>
void CalibrationStateMachine::startWaitForSensorIdleTask(Context& context, const StepFunction& wait,
                                                const std::string& failedPrefix, const std::string& unknownError) {
    namespace cal = proto::korvane::ds::calibration;
    const auto previous = context.getStepTask();
    if (previous && !previous->waitUntilEnded(kEndingTaskGrace)) {
        setStatusAndTransitionAsync(context, cal::kTransferring_ResultTransferFailed, cal::kFailed_InternalError,
                                    failedPrefix + "Task is already running.");
        return;
    }
    const auto task = makeStepTask("WaitForSensorIdleTask", wait);
    const StartResult result = launch(task);
    if (result != StartResult::Started) {
        setStatusAndTransitionAsync(context, cal::kTransferring_ResultTransferFailed, cal::kFailed_InternalError,
                                    failedPrefix + (result == StartResult::NoThread
                                                        ? "No thread available to wait for sensor idle."
                                                        : unknownError));
        return;
    }
    context.setStepTask(task);
}

template <typename Request>
std::shared_ptr<Request> CalibrationStateMachine::unpackInitRequest(StateMachineContext& context,
                                                                    const std::string& prefix) {
    const auto events = context.getEvents();
    const auto data = events.empty() ? nullptr : events.back()->getData();
    auto request = std::make_shared<Request>();
    const char* reason = events.empty()                   ? "no init data (event obj) found."
                         : !data || !data->has_value()    ? "no init data (event data value) found."
                         : !data->value().UnpackTo(request.get()) ? "Failed to unpack init data."
                                                                  : nullptr;
    if (!reason) return request;
    setStatusAndTransitionAsync(context, proto::korvane::ds::calibration::kFailed,
                                proto::korvane::ds::calibration::kFailed_CalibInitalization,
                                prefix + " Initialization failed: " + reason);
    return nullptr;
}

}  // namespace korvane::calib
