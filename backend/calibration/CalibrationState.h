/*
 * Models one state of a calibration run as an object with an id, optional entry and exit callbacks
 * and a decision on each event. The machine creates one object per state over a shared run context
 * and reaches them through the virtual methods. Where an event leads is looked up by id, so the
 * concrete state types differ in nothing else.
 */
#pragma once

#include "State.h"
#include "StateMachineContext.h"

#include <functional>
#include <optional>

namespace korvane::calib {

// Base of the thirteen calibration states: the entry and exit callbacks a machine installs,
// and acceptance along the one transition table shared by every calibration machine.
class CalibrationState : public utils::State<proto::korvane::ds::calibration::Event, EventData,
                                             proto::korvane::ds::calibration::Status, StateMachineContext> {
public:
    using Event = proto::korvane::ds::calibration::Event;
    using Status = proto::korvane::ds::calibration::Status;
    using StateId = proto::korvane::ds::calibration::State;
    using Callback = std::function<void(std::shared_ptr<StateMachineContext>)>;

    CalibrationState(std::shared_ptr<StateMachineContext> context, StateId id);

    void onEnter() override;
    void onExit() override;
    // Answers kOk for an accepted event, kEventNotHandled when the table has no row for it, and
    // kEventNotHandled_CurrentStateIsEndState once the run has ended. Null data is accepted; the
    // move then happens without a log entry.
    Status handleEvent(Event event, std::shared_ptr<EventData>& data) override;

    StateId getState() const { return id; }
    // Takes no lock, so callbacks are installed before the state is handed to the machine, as
    // buildStates does; an empty callback is allowed and skipped.
    void setEnterCallback(Callback callback) { enterCallback = std::move(callback); }
    void setExitCallback(Callback callback) { exitCallback = std::move(callback); }

    // The state an event leads to from a state, none when the state refuses it.
    static std::optional<StateId> nextState(StateId from, Event event);
    // The machine's own isEndState asks here as well, so both agree on when a run is over.
    static bool isEndState(StateId state);

private:
    StateId id;
    Callback enterCallback;
    Callback exitCallback;
};

// Binds the id at compile time, so a state is built from the context alone and its alias fixes
// which table rows apply to it.
template <proto::korvane::ds::calibration::State Id>
class CalibrationStateOf : public CalibrationState {
public:
    explicit CalibrationStateOf(std::shared_ptr<StateMachineContext> context)
        : CalibrationState(std::move(context), Id) {}
};

using StateIdle = CalibrationStateOf<proto::korvane::ds::calibration::kIdle>;
using StateInitialized = CalibrationStateOf<proto::korvane::ds::calibration::kInitialized>;
namespace StateCalibrating {
using StateDeterminingNextStep = CalibrationStateOf<proto::korvane::ds::calibration::kCalibrating_DeterminingNextStep>;
using StateStepInProgress = CalibrationStateOf<proto::korvane::ds::calibration::kCalibrating_StepInProgress>;
using StateStepFailed = CalibrationStateOf<proto::korvane::ds::calibration::kCalibrating_StepFailed>;
using StateStepCompleted = CalibrationStateOf<proto::korvane::ds::calibration::kCalibrating_StepCompleted>;
using StateCalibrationCompleted = CalibrationStateOf<proto::korvane::ds::calibration::kCalibrating_CalibrationCompleted>;
}  // namespace StateCalibrating
using StateResultReady = CalibrationStateOf<proto::korvane::ds::calibration::kResultReady>;
namespace StateTransferring {
using StateTransferringResult = CalibrationStateOf<proto::korvane::ds::calibration::kTransferring_TransferringResult>;
using StateResultTransferFailed = CalibrationStateOf<proto::korvane::ds::calibration::kTransferring_ResultTransferFailed>;
}  // namespace StateTransferring
using StateSucceeded = CalibrationStateOf<proto::korvane::ds::calibration::kSucceeded>;
using StateFailed = CalibrationStateOf<proto::korvane::ds::calibration::kFailed>;
using StateCanceled = CalibrationStateOf<proto::korvane::ds::calibration::kCancelled>;

}  // namespace korvane::calib
