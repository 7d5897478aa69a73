/*
 * Runs the work of a calibration on Poco's default thread pool and ties it to the run that started
 * it. buildStates creates the states and attaches the machine's hooks; makeStepTask wraps a step
 * with its run's generation, and launch keeps the machine alive until the step returns. Failures
 * set the status and request an asynchronous move. Retiring a run makes a step still at work see
 * itself as cancelled.
 */
#include "CalibrationStateMachine.h"

#include "logging/Logger.h"

#include <Poco/Exception.h>
#include <Poco/ThreadPool.h>

namespace korvane::calib {

namespace cal = proto::korvane::ds::calibration;

namespace {

// Runs a step task on a pool thread and holds the task and its machine until it has returned.
class KeepAliveRunnable : public Poco::Runnable {
public:
    KeepAliveRunnable(std::shared_ptr<utils::Task> task, std::shared_ptr<const void> owner)
        : task(std::move(task)), owner(std::move(owner)) {}

    void run() override {
        task->run();
        // The pool does not own its runnables, so this one deletes itself and must come from new.
        // It may hold the last reference to a retired machine, which is then destroyed on this
        // pool thread.
        delete this;
    }

private:
    std::shared_ptr<utils::Task> task;
    std::shared_ptr<const void> owner;
};

}  // namespace

void CalibrationStateMachine::retire() {
    CalibrationStateMachineBase::retire();
    // Reaches only a task already stored in the context; one launched but not yet stored notices
    // through the generation test in makeStepTask.
    if (const auto context = runContext()) context->cancelStepTask();
}

void CalibrationStateMachine::setStatusAndTransitionAsync(StateMachineContext& context, StateId target,
                                                          Status status, const std::string& message) {
    // Takes the generation at the moment of the call, which suits callbacks of the current run. A
    // step passes the one from its StepRun instead, so that a failure after retirement is not
    // taken for a current one.
    setStatusAndTransitionAsync(context, target, status, message, generation());
}

void CalibrationStateMachine::setStatusAndTransitionAsync(StateMachineContext& context, StateId target,
                                                          Status status, const std::string& message,
                                                          Generation requestedIn) {
    logging::logError() << logPrefix() << message;
    // Set before the move is requested, so the reason is already there when the target state is
    // entered.
    context.setStatus(status, message);
    TransitionToAsync(target, requestedIn);
}

void CalibrationStateMachine::buildStates(const std::shared_ptr<StateMachineContext>& context,
                                          const Hooks& hooks) {
    // Indexed below by enum value, so the order here must match the numbers of the State enum from
    // 0 on; a state out of place would receive another state's hooks.
    std::vector<std::shared_ptr<CalibrationState>> states = {
        std::make_shared<StateIdle>(context),
        std::make_shared<StateInitialized>(context),
        std::make_shared<StateCalibrating::StateDeterminingNextStep>(context),
        std::make_shared<StateCalibrating::StateStepInProgress>(context),
        std::make_shared<StateCalibrating::StateStepFailed>(context),
        std::make_shared<StateCalibrating::StateStepCompleted>(context),
        std::make_shared<StateCalibrating::StateCalibrationCompleted>(context),
        std::make_shared<StateResultReady>(context),
        std::make_shared<StateTransferring::StateTransferringResult>(context),
        std::make_shared<StateTransferring::StateResultTransferFailed>(context),
        std::make_shared<StateSucceeded>(context),
        std::make_shared<StateFailed>(context),
        std::make_shared<StateCanceled>(context),
    };
    states[cal::kInitialized]->setEnterCallback(hooks.initializedEnter);
    states[cal::kCalibrating_DeterminingNextStep]->setEnterCallback(hooks.determiningNextStepEnter);
    states[cal::kCalibrating_StepInProgress]->setEnterCallback(hooks.stepInProgressEnter);
    states[cal::kCalibrating_StepInProgress]->setExitCallback(hooks.stepInProgressExit);
    states[cal::kResultReady]->setEnterCallback(hooks.resultReadyEnter);
    states[cal::kTransferring_TransferringResult]->setEnterCallback(hooks.transferringEnter);
    states[cal::kCalibrating_StepFailed]->setEnterCallback(hooks.stepFailedEnter);
    states[cal::kFailed]->setEnterCallback(hooks.failedEnter);
    states[cal::kCancelled]->setEnterCallback(hooks.cancelledEnter);
    StateTable table;
    for (const auto& state : states) table.emplace(state->getState(), state);
    setStates(std::move(table));
}

std::shared_ptr<utils::Task> CalibrationStateMachine::makeStepTask(const std::string& name, const StepFunction& step) {
    // Read on the starting thread: read inside the task, a run retired before the pool thread got
    // going would look current.
    const Generation startedIn = generation();
    // A run retired before its task was stored counts as cancelled as well.
    return std::make_shared<utils::Task>(name, [this, step, startedIn](const utils::Task::CancellationQuery& cancelled) {
        // The captured this is a plain pointer; the runnable made by launch holds the machine
        // while the step runs.
        step(StepRun{[this, cancelled, startedIn] { return cancelled() || generation() != startedIn; }, startedIn});
    });
}

CalibrationStateMachine::StartResult CalibrationStateMachine::launch(const std::shared_ptr<utils::Task>& task) {
    // shared_from_this needs a machine already held by a std::shared_ptr, so nothing can be
    // launched from a constructor.
    auto* runnable = new KeepAliveRunnable(task, shared_from_this());
    try {
        Poco::ThreadPool::defaultPool().start(*runnable);
        // The runnable may have finished and deleted itself by now, so it must not be touched
        // after a successful start.
        return StartResult::Started;
    } catch (const Poco::NoThreadAvailableException&) {
        delete runnable;
        return StartResult::NoThread;
    } catch (...) {
        delete runnable;
        return StartResult::Failed;
    }
}

void CalibrationStateMachine::reportStartFailure(StateMachineContext& context, StartResult result,
                                                 const std::string& failedPrefix) {
    // Expects a failed launch, since Started would get the unknown error text. With the prefix
    // "Step: " and no free thread, the message is "Step: No thread available for calibration
    // task."
    const std::string reason = result == StartResult::NoThread ? "No thread available for calibration task."
                                                                : "Unknown error while starting task.";
    setStatusAndTransitionAsync(context, cal::kCalibrating_StepFailed, cal::kFailed_InternalError,
                                failedPrefix + reason);
}

}  // namespace korvane::calib
