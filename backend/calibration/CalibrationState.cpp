/*
 * Decides which events a calibration run accepts and where they lead. handleEvent looks up its
 * state and the event in one constant table, logs the accepted event in the run's context and asks
 * the state machine to move; callbacks installed on a state run from onEnter and onExit. A refused
 * event changes nothing and is answered by a status code, with a separate code for runs that have
 * already ended.
 */
#include "CalibrationState.h"

#include "CalibrationStateMachine.h"

#include <map>
#include <utility>

namespace korvane::calib {

namespace cal = proto::korvane::ds::calibration;

namespace {

using Key = std::pair<cal::State, cal::Event>;

// No row leads to kSucceeded or kFailed, so no event reaches them; a run gets to kFailed through
// setStatusAndTransitionAsync, for example. kOnCancel has a row for every state except kIdle and
// the end states. The table is built once on first use and stays constant, so lookups need no
// lock.
const std::map<Key, cal::State>& transitionTable() {
    static const std::map<Key, cal::State> table = {
        {{cal::kIdle, cal::kOnInitialize}, cal::kInitialized},
        {{cal::kInitialized, cal::kOnCalibStart}, cal::kCalibrating_DeterminingNextStep},
        {{cal::kInitialized, cal::kOnCancel}, cal::kCancelled},
        {{cal::kCalibrating_DeterminingNextStep, cal::kOnCalibExecuteNstep}, cal::kCalibrating_StepInProgress},
        {{cal::kCalibrating_DeterminingNextStep, cal::kOnCalibNoFurtherSteps}, cal::kCalibrating_CalibrationCompleted},
        {{cal::kCalibrating_DeterminingNextStep, cal::kOnCancel}, cal::kCancelled},
        {{cal::kCalibrating_StepInProgress, cal::kOnCalibStepCompleted}, cal::kCalibrating_StepCompleted},
        {{cal::kCalibrating_StepInProgress, cal::kOnCalibStepFailed}, cal::kCalibrating_StepFailed},
        {{cal::kCalibrating_StepInProgress, cal::kOnCancel}, cal::kCancelled},
        {{cal::kCalibrating_StepFailed, cal::kOnCalibRepeatStep}, cal::kCalibrating_StepInProgress},
        {{cal::kCalibrating_StepFailed, cal::kOnCancel}, cal::kCancelled},
        {{cal::kCalibrating_StepCompleted, cal::kOnCalibContinueToNextStep}, cal::kCalibrating_DeterminingNextStep},
        {{cal::kCalibrating_StepCompleted, cal::kOnCalibRepeatStep}, cal::kCalibrating_StepInProgress},
        {{cal::kCalibrating_StepCompleted, cal::kOnCancel}, cal::kCancelled},
        {{cal::kCalibrating_CalibrationCompleted, cal::kOnFinalizeAndGenerateCalibResult}, cal::kResultReady},
        {{cal::kCalibrating_CalibrationCompleted, cal::kOnCancel}, cal::kCancelled},
        {{cal::kResultReady, cal::kOnTransferResult}, cal::kTransferring_TransferringResult},
        {{cal::kResultReady, cal::kOnCancel}, cal::kCancelled},
        {{cal::kTransferring_TransferringResult, cal::kOnFailedResultTransfer}, cal::kTransferring_ResultTransferFailed},
        // Entered again: the transfer callback runs once more.
        {{cal::kTransferring_TransferringResult, cal::kOnSuccessfullResultTransfer}, cal::kTransferring_TransferringResult},
        {{cal::kTransferring_TransferringResult, cal::kOnCancel}, cal::kCancelled},
        {{cal::kTransferring_ResultTransferFailed, cal::kOnRetryTransferResult}, cal::kTransferring_TransferringResult},
        {{cal::kTransferring_ResultTransferFailed, cal::kOnCancel}, cal::kCancelled},
    };
    return table;
}

}  // namespace

CalibrationState::CalibrationState(std::shared_ptr<StateMachineContext> context, StateId id)
    : State(std::move(context)), id(id) {}

void CalibrationState::onEnter() {
    // Calling an empty std::function throws, and buildStates leaves some states without a
    // callback.
    if (enterCallback) enterCallback(context);
}

void CalibrationState::onExit() {
    if (exitCallback) exitCallback(context);
}

// From kCalibrating_StepFailed, kOnCalibRepeatStep gives kCalibrating_StepInProgress, while
// kOnCalibContinueToNextStep has no row and gives none: a failed step can be repeated but not
// skipped.
std::optional<CalibrationState::StateId> CalibrationState::nextState(StateId from, Event event) {
    const auto& table = transitionTable();
    const auto found = table.find({from, event});
    if (found == table.end()) return std::nullopt;
    return found->second;
}

bool CalibrationState::isEndState(StateId state) {
    return state == cal::kSucceeded || state == cal::kFailed || state == cal::kCancelled;
}

CalibrationState::Status CalibrationState::handleEvent(Event event, std::shared_ptr<EventData>& data) {
    // Checked before the table, which has no rows for end states: the lookup alone would answer
    // kEventNotHandled, and the manager could not tell an ended run from a misplaced command.
    if (isEndState(id)) return cal::kEventNotHandled_CurrentStateIsEndState;
    const auto next = nextState(id, event);
    if (!next) return cal::kEventNotHandled;
    // Logged before the move, because an entry callback may read the last event: unpackInitRequest
    // takes the init request from there.
    if (data) {
        data->markHandled(id);
        context->addEvent(data);
    }
    context->getStateMachine()->transitionTo(*next);
    return cal::kOk;
}

}  // namespace korvane::calib
