#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace korvane::utils {

// Event-driven state machine without a queue or thread of its own: processEvent hands the
// event to the current state's object in the posting thread, under a recursive mutex that the
// state's own transitionTo takes again.
//
// Machines are held by std::shared_ptr. An asynchronous transition runs on a detached thread
// that keeps the machine alive and carries the generation it was requested in; retire() starts
// a new generation, so work of a replaced run can no longer move it. A transition that arrives
// while the machine is in an end state is dropped as well.
//
// Threads. The calibration manager posts events from the gRPC pool; step tasks and states ask
// for asynchronous transitions, each run on a detached thread that shares the machine.
// Ownership. The machine owns its state table; the detached transitions only share the machine.
// Locks: the recursive mutex guards the current state and the table and serialises every event
// and transition; the settled state, the generation and the pending count are atomics outside it.
template <typename EventT, typename EventDataT, typename StatusT, typename StateT, typename StateIdT>
class StateMachine : public std::enable_shared_from_this<
                         StateMachine<EventT, EventDataT, StatusT, StateT, StateIdT>> {
public:
    using StateTable = std::map<StateIdT, std::shared_ptr<StateT>>;
    using Generation = std::uint64_t;

    explicit StateMachine(StateIdT initialState) : currentState(initialState), settledState(initialState) {}
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    virtual StatusT processEvent(EventT event, std::shared_ptr<EventDataT> data) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        const std::shared_ptr<StateT> state = states.at(currentState);
        return state->handleEvent(event, data);
    }

    // Exit callback of the current state, then the entry callback of the target.
    void transitionTo(StateIdT target) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        states.at(currentState)->onExit();
        currentState = target;
        states.at(currentState)->onEnter();
        settledState = currentState;
    }

    void TransitionToAsync(StateIdT target) { TransitionToAsync(target, generation()); }

    // For work started earlier (a step task): the generation it was started in.
    void TransitionToAsync(StateIdT target, Generation requestedIn) {
        auto self = this->shared_from_this();
        ++pendingTransitions;
        std::thread([self, target, requestedIn] {
            self->transitionIfCurrent(target, requestedIn);
            --self->pendingTransitions;
        }).detach();
    }

    // Asynchronous transitions requested and not yet carried out or dropped.
    int pendingTransitionCount() const { return pendingTransitions.load(); }

    StateIdT getCurrentState() const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return currentState;
    }

    // The state the last transition reached once its entry callback had returned; read without
    // the lock, so a reader never waits for a transition or an event in progress.
    StateIdT getSettledState() const { return settledState.load(); }

    Generation generation() const { return runGeneration.load(); }

    // The run is replaced: pending and later asynchronous transitions are dropped.
    virtual void retire() { ++runGeneration; }

protected:
    virtual bool isEndState(StateIdT) const { return false; }
    void setStates(StateTable table) { states = std::move(table); }

private:
    void transitionIfCurrent(StateIdT target, Generation requestedIn) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (requestedIn != generation() || isEndState(currentState)) return;
        transitionTo(target);
    }

    mutable std::recursive_mutex mutex;
    StateIdT currentState;
    std::atomic<StateIdT> settledState;
    StateTable states;
    std::atomic<Generation> runGeneration{0};
    std::atomic<int> pendingTransitions{0};
};

}  // namespace korvane::utils
