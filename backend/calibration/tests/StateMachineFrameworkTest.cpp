/*
 * Drives the calibration state machine through its transition table and its threading rules, using
 * a test machine whose callbacks are supplied as hooks. The table tests place a fresh machine in a
 * state, post one event and compare the new state, the callbacks run and the event record. The
 * threading tests hold a step or an entry callback at a gate while the run is cancelled, retired
 * or read, then open it. Outcomes of other threads are polled, and a gate has to be opened before
 * its test ends.
 */
#include "TestMachine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace korvane::calib::test {
namespace {

namespace cal = proto::korvane::ds::calibration;

// Decides which refusal expectRefused looks for: kEventNotHandled_CurrentStateIsEndState here,
// kEventNotHandled elsewhere.
bool isEnd(cal::State state) { return state == cal::kSucceeded || state == cal::kFailed || state == cal::kCancelled; }

std::vector<cal::State> allStates() {
    std::vector<cal::State> states;
    // Takes every number in the range as a state, without the validity check allEvents makes, so
    // the state numbers must have no gaps.
    for (int s = cal::State_MIN; s <= cal::State_MAX; ++s) states.push_back(static_cast<cal::State>(s));
    return states;
}

std::vector<cal::Event> allEvents() {
    std::vector<cal::Event> events;
    for (int e = cal::Event_MIN; e <= cal::Event_MAX; ++e)
        if (cal::Event_IsValid(e)) events.push_back(static_cast<cal::Event>(e));
    return events;
}

// The names of the callbacks a machine ran, in order; callbacks may run on transition threads.
class CallLog {
public:
    void add(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(name);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        // Empties the log under the same lock as the read, so a call is returned by one take and
        // not by the next.
        return std::exchange(calls, {});
    }

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

// The hooks keep a reference to the log, so it has to outlive the machine and any transition still
// running.
CalibrationStateMachine::Hooks recordingHooks(CallLog& log) {
    // Makes a hook from a name; the inner lambda ignores its argument, whatever type the hook
    // passes.
    const auto record = [&log](const char* name) { return [&log, name](auto) { log.add(name); }; };
    CalibrationStateMachine::Hooks hooks;
    hooks.initializedEnter = record("initialized");
    hooks.determiningNextStepEnter = record("determining");
    hooks.stepInProgressEnter = record("step");
    hooks.stepInProgressExit = record("step exit");
    hooks.resultReadyEnter = record("result");
    hooks.transferringEnter = record("transferring");
    hooks.stepFailedEnter = record("step failed");
    hooks.failedEnter = record("failed");
    hooks.cancelledEnter = record("cancelled");
    return hooks;
}

// A machine placed in `state`, its setup callbacks already taken from the log.
std::shared_ptr<TestMachine> machineIn(cal::State state, CallLog& log) {
    auto machine = std::make_shared<TestMachine>([&log](TestMachine&) { return recordingHooks(log); });
    // Jumps straight to the state, without an event and whether or not the table allows the move.
    // Its callbacks do run, hence the log is emptied next.
    machine->transitionTo(state);
    log.take();
    return machine;
}

// An accepted event must leave three traces: the move with its callbacks in order, a record marked
// with the state that handled it, and an entry in the run's event log.
void expectAccepted(cal::State from, cal::Event event, cal::State to, const std::vector<std::string>& calls) {
    SCOPED_TRACE(cal::State_Name(from) + " / " + cal::Event_Name(event));
    CallLog log;
    auto machine = machineIn(from, log);
    auto record = std::make_shared<EventData>(event);
    EXPECT_EQ(machine->processEvent(event, record), cal::kOk);
    EXPECT_EQ(machine->getCurrentState(), to);
    EXPECT_EQ(log.take(), calls);
    EXPECT_TRUE(record->isHandled());
    EXPECT_EQ(record->getHandledInState(), from);
    // Compares pointers: the log has to hold the very record that was posted, not an equal one.
    EXPECT_EQ(machine->context->getEvents(), std::vector<std::shared_ptr<EventData>>{record});
}

// The counterpart of expectAccepted: a refused event changes no state, runs no callback, stays
// unmarked and does not enter the log.
void expectRefused(cal::State from, cal::Event event) {
    SCOPED_TRACE(cal::State_Name(from) + " / " + cal::Event_Name(event));
    CallLog log;
    auto machine = machineIn(from, log);
    auto record = std::make_shared<EventData>(event);
    EXPECT_EQ(machine->processEvent(event, record),
              isEnd(from) ? cal::kEventNotHandled_CurrentStateIsEndState : cal::kEventNotHandled);
    EXPECT_EQ(machine->getCurrentState(), from);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(record->isHandled());
    EXPECT_TRUE(machine->context->getEvents().empty());
}

TEST(CalibrationTransitions, CancelEndsEveryRunningState) {
    for (const auto state : allStates()) {
        if (state == cal::kIdle || isEnd(state)) continue;
        // Leaving a running step asks its task to stop.
        std::vector<std::string> calls{"cancelled"};
        // The exit callback goes in front, since transitionTo leaves the old state before it
        // enters the new one.
        if (state == cal::kCalibrating_StepInProgress) calls.insert(calls.begin(), "step exit");
        expectAccepted(state, cal::kOnCancel, cal::kCancelled, calls);
    }
    // Nothing to cancel before a run is initialised.
    expectRefused(cal::kIdle, cal::kOnCancel);
}

TEST(CalibrationTransitions, EndStatesRefuseEveryEvent) {
    // Goes through every valid event, so one added to the enum later is expected to be refused
    // here too.
    for (const auto state : {cal::kSucceeded, cal::kFailed, cal::kCancelled})
        for (const auto event : allEvents()) expectRefused(state, event);
}

struct FailureCase {
    cal::State running;
    cal::Event failure;
    const char* runningExit;  // exit callback of the running state, if any
    cal::State failed;
    const char* failedEnter;
    cal::Event retry;
    const char* retryEnter;
};

// A failed step or transfer waits for the user: only a retry or a cancel leaves it.
TEST(CalibrationTransitions, FailureWaitsForRetryOrCancel) {
    // A null name means that no callback is expected: leaving the transfer state and entering its
    // failed state record nothing.
    const FailureCase cases[] = {
        {cal::kCalibrating_StepInProgress, cal::kOnCalibStepFailed, "step exit", cal::kCalibrating_StepFailed,
         "step failed", cal::kOnCalibRepeatStep, "step"},
        {cal::kTransferring_TransferringResult, cal::kOnFailedResultTransfer, nullptr,
         cal::kTransferring_ResultTransferFailed, nullptr, cal::kOnRetryTransferResult, "transferring"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> failCalls;
        if (c.runningExit) failCalls.push_back(c.runningExit);
        if (c.failedEnter) failCalls.push_back(c.failedEnter);
        expectAccepted(c.running, c.failure, c.failed, failCalls);
        // Each event gets a fresh machine. Apart from the state's own retry and the cancel all are
        // expected to be refused, including the failure event that led here.
        for (const auto event : allEvents()) {
            if (event == c.retry)
                expectAccepted(c.failed, event, c.running, {c.retryEnter});
            else if (event == cal::kOnCancel)
                expectAccepted(c.failed, event, cal::kCancelled, {"cancelled"});
            else
                expectRefused(c.failed, event);
        }
    }
}

TEST(CalibrationTransitions, StepTaskFailureLandsInStepFailedWithItsReason) {
    auto machine = std::make_shared<TestMachine>([](TestMachine& self) {
        CalibrationStateMachine::Hooks hooks;
        // A plain pointer, because a shared one stored in the machine's own hooks would keep the
        // machine alive for good.
        hooks.stepInProgressEnter = [m = &self](auto) {
            m->startStep([m](const CalibrationStateMachine::StepRun& run) {
                // Stores status and message along with the request for the new state, under the
                // generation the step was started in.
                m->setStatusAndTransitionAsync(*m->context, cal::kCalibrating_StepFailed,
                                               cal::kCalib_Failed_MaxIterationReached, "Test step failed: unstable",
                                               run.generation);
            });
        };
        return hooks;
    });
    // A repeat is accepted from kCalibrating_StepCompleted, so the step is started by a real event
    // instead of a direct jump.
    machine->transitionTo(cal::kCalibrating_StepCompleted);
    ASSERT_EQ(machine->processEvent(cal::kOnCalibRepeatStep, std::make_shared<EventData>(cal::kOnCalibRepeatStep)),
              cal::kOk);
    ASSERT_TRUE(eventually([&] { return machine->getCurrentState() == cal::kCalibrating_StepFailed; }));
    EXPECT_EQ(machine->context->getStatus(), cal::kCalib_Failed_MaxIterationReached);
    EXPECT_EQ(machine->context->getStatusMessage(), "Test step failed: unstable");
    // The step function uses the plain machine pointer, so the test waits for the task to end
    // before it lets the machine go.
    ASSERT_TRUE(eventually([&] { return !machine->context->getStepTask()->isRunning(); }));
}

TEST(CalibrationTransitions, OutOfOrderCommandsAreRefused) {
    // Pairs of a state and a command that is valid elsewhere in the flow but too early, too late
    // or repeated here.
    const std::pair<cal::State, cal::Event> cases[] = {
        {cal::kIdle, cal::kOnCalibStart},
        {cal::kInitialized, cal::kOnInitialize},
        {cal::kInitialized, cal::kOnCalibExecuteNstep},
        {cal::kCalibrating_StepInProgress, cal::kOnCalibContinueToNextStep},
        {cal::kCalibrating_StepCompleted, cal::kOnCalibExecuteNstep},
        {cal::kCalibrating_StepCompleted, cal::kOnFinalizeAndGenerateCalibResult},
        {cal::kCalibrating_CalibrationCompleted, cal::kOnTransferResult},
        {cal::kResultReady, cal::kOnFinalizeAndGenerateCalibResult},
        {cal::kTransferring_TransferringResult, cal::kOnRetryTransferResult},
    };
    for (const auto& [state, event] : cases) expectRefused(state, event);
}

// A completed transfer enters the transfer state again, so that its work runs once more.
TEST(CalibrationTransitions, SuccessfulTransferEventReentersTransfer) {
    // The state before and after is the same, yet the entry callback is expected: the event makes
    // a full transition, not a no-op.
    expectAccepted(cal::kTransferring_TransferringResult, cal::kOnSuccessfullResultTransfer,
                   cal::kTransferring_TransferringResult, {"transferring"});
}

// Two points measured, one of them repeated, then result, transfer and success.
TEST(CalibrationTransitions, HappyPathEndsSucceeded) {
    // Declared before the machine, so it is still there for callbacks while the machine goes.
    CallLog log;
    auto machine = std::make_shared<TestMachine>([&log](TestMachine& self) {
        auto hooks = recordingHooks(log);
        hooks.transferringEnter = [&log, m = &self](auto) {
            log.add("transferring");
            // The callback runs under the machine's lock, so the detached thread can move on to
            // kSucceeded once processEvent has let go of it.
            m->TransitionToAsync(cal::kSucceeded);
        };
        return hooks;
    });
    const std::pair<cal::Event, cal::State> steps[] = {
        {cal::kOnInitialize, cal::kInitialized},
        {cal::kOnCalibStart, cal::kCalibrating_DeterminingNextStep},
        {cal::kOnCalibExecuteNstep, cal::kCalibrating_StepInProgress},
        {cal::kOnCalibStepCompleted, cal::kCalibrating_StepCompleted},
        {cal::kOnCalibRepeatStep, cal::kCalibrating_StepInProgress},
        {cal::kOnCalibStepCompleted, cal::kCalibrating_StepCompleted},
        {cal::kOnCalibContinueToNextStep, cal::kCalibrating_DeterminingNextStep},
        {cal::kOnCalibExecuteNstep, cal::kCalibrating_StepInProgress},
        {cal::kOnCalibStepCompleted, cal::kCalibrating_StepCompleted},
        {cal::kOnCalibContinueToNextStep, cal::kCalibrating_DeterminingNextStep},
        {cal::kOnCalibNoFurtherSteps, cal::kCalibrating_CalibrationCompleted},
        {cal::kOnFinalizeAndGenerateCalibResult, cal::kResultReady},
        {cal::kOnTransferResult, cal::kTransferring_TransferringResult},
    };
    std::vector<std::shared_ptr<EventData>> posted;
    // Carries the expected state from one row to the next: the state a row ends in is the one that
    // must handle the following event.
    cal::State from = cal::kIdle;
    for (const auto& [event, to] : steps) {
        SCOPED_TRACE(cal::Event_Name(event));
        posted.push_back(std::make_shared<EventData>(event));
        ASSERT_EQ(machine->processEvent(event, posted.back()), cal::kOk);
        EXPECT_EQ(posted.back()->getHandledInState(), from);
        // Left out for the transfer, because the detached thread may already have moved the
        // machine on to kSucceeded.
        if (event != cal::kOnTransferResult) { EXPECT_EQ(machine->getCurrentState(), to); }
        from = to;
    }
    ASSERT_TRUE(eventually([&] { return machine->getCurrentState() == cal::kSucceeded; }));
    EXPECT_EQ(machine->context->getEvents(), posted);
    // Three steps run, the second being the repeat. kCalibrating_StepCompleted and
    // kCalibrating_CalibrationCompleted have no recording hook and so do not appear.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"initialized", "determining", "step", "step exit", "step",
                                                    "step exit", "determining", "step", "step exit", "determining",
                                                    "result", "transferring"}));
    EXPECT_EQ(machine->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel)),
              cal::kEventNotHandled_CurrentStateIsEndState);
}

TEST(CalibrationStateMachine, CallbacksRunOnEnterAndExitAndMayPostAgain) {
    std::vector<std::string> calls;
    auto machine = std::make_shared<TestMachine>([&](TestMachine& self) {
        CalibrationStateMachine::Hooks hooks;
        // Entering kInitialized posts a further event in the same thread: no deadlock.
        hooks.initializedEnter = [&, m = &self](auto) {
            calls.push_back("init");
            // Runs inside the outer processEvent, which still holds the mutex; the same thread may
            // take it again because it is recursive.
            m->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel));
        };
        hooks.cancelledEnter = [&](auto) { calls.push_back("cancelled"); };
        return hooks;
    });
    // The outer event still answers kOk. The nested cancel has finished by then, so the machine is
    // already past kInitialized.
    EXPECT_EQ(machine->processEvent(cal::kOnInitialize, std::make_shared<EventData>(cal::kOnInitialize)), cal::kOk);
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "cancelled"}));
}

TEST(CalibrationStateMachine, AsyncTransitionAfterEndStateIsDropped) {
    auto machine = std::make_shared<TestMachine>();
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    EXPECT_EQ(machine->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel)), cal::kOk);
    // A late step verdict.
    machine->setStatusAndTransitionAsync(*machine->context, cal::kCalibrating_StepCompleted, cal::kCalib_Step_Completed,
                                         "late");
    // The count goes up before the transition's thread is started, so zero means it was carried
    // out or dropped, not that it has yet to begin.
    ASSERT_TRUE(eventually([&] { return machine->pendingTransitionCount() == 0; }));
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
}

TEST(CalibrationStateMachine, AsyncTransitionOfRetiredRunIsDropped) {
    auto machine = std::make_shared<TestMachine>();
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    // Taken before retire() raises the generation: with 0 here and 1 afterwards, the request below
    // no longer matches.
    const auto startedIn = machine->generation();
    machine->retire();
    machine->TransitionToAsync(cal::kCalibrating_StepCompleted, startedIn);
    ASSERT_TRUE(eventually([&] { return machine->pendingTransitionCount() == 0; }));
    // kCalibrating_StepInProgress is no end state, so the generation check alone can have dropped
    // the transition.
    EXPECT_EQ(machine->getCurrentState(), cal::kCalibrating_StepInProgress);
}

// A step function that waits at a gate (a slow sensor manager) and then reports a verdict.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    // Written by the step outside the mutex; the tests read it after the step's work has ended.
    bool sawCancel = false;

    void waitOpen() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        // The condition is checked before waiting, so a release that came first is not missed.
        changed.wait(lock, [&] { return open; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool hasEntered() {
        std::lock_guard<std::mutex> lock(mutex);
        return entered;
    }
};

// The step keeps a reference to the gate, so the gate has to outlive the step; the tests declare
// it before the machine.
std::shared_ptr<TestMachine> machineWithGatedStep(Gate& gate) {
    return std::make_shared<TestMachine>([&gate](TestMachine& self) {
        CalibrationStateMachine::Hooks hooks;
        hooks.stepInProgressEnter = [&gate, m = &self](auto) {
            m->startStep([&gate, m](const CalibrationStateMachine::StepRun& run) {
                gate.waitOpen();
                // Asked after the gate has opened, so a cancel requested during the wait is seen.
                gate.sawCancel = run.cancelled();
                // Reports a verdict even when cancelled, which leaves it to the machine to drop
                // it.
                m->setStatusAndTransitionAsync(*m->context, cal::kCalibrating_StepCompleted, cal::kCalib_Step_Completed,
                                               "verdict", run.generation);
            });
        };
        // Leaving the state asks the task to stop but does not wait for it; cancelStepTask returns
        // at once.
        hooks.stepInProgressExit = [](std::shared_ptr<StateMachineContext> context) { context->cancelStepTask(); };
        return hooks;
    });
}

TEST(CalibrationStateMachine, LateVerdictAfterCancelLeavesCancelled) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    // Without this wait the cancel could arrive before the step function had begun, and nothing
    // late would be left to test.
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));

    // Returns while the step is still held at the gate, so the machine is in kCancelled before the
    // verdict exists.
    EXPECT_EQ(machine->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel)), cal::kOk);
    gate.release();

    // The order of these two waits matters. The step requests its transition before it ends, so
    // once the task has stopped the request is counted; checking the count first could find zero
    // too early.
    ASSERT_TRUE(eventually([&] { return !machine->context->getStepTask()->isRunning(); }));
    ASSERT_TRUE(eventually([&] { return machine->pendingTransitionCount() == 0; }));
    EXPECT_TRUE(gate.sawCancel);
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
}

TEST(CalibrationStateMachine, ReplacedWhileStepWaitsReturnsAtOnceAndFreesLater) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));
    // A transition waiting for the machine while the step still runs.
    machine->TransitionToAsync(cal::kCalibrating_StepFailed);
    // Watches the machine without keeping it alive, to see when the last share held by the task or
    // a transition is gone.
    std::weak_ptr<TestMachine> watch = machine;

    const auto started = std::chrono::steady_clock::now();
    machine->retire();
    machine.reset();
    // The step is still blocked at this point, so a replacement that waited for it would not
    // return at all; the bound also rules out a shorter grace wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));

    gate.release();
    // Opening the gate ends the step, after which nothing may hold the machine any longer.
    ASSERT_TRUE(eventually([&] { return watch.expired(); }));
    // Expected whichever came first: the transition to kCalibrating_StepFailed, whose exit hook
    // cancels the task, or retire().
    EXPECT_TRUE(gate.sawCancel);
}

TEST(CalibrationStateMachine, StepTaskStillRunningRefusesTheNextStep) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));
    // Called directly, without an event, while the first task is held at the gate. The call has to
    // return with the refusal even though that task cannot end in the meantime.
    machine->startStep([](const CalibrationStateMachine::StepRun&) {});
    EXPECT_EQ(machine->context->getStatus(), cal::kFailed_InternalError);
    EXPECT_EQ(machine->context->getStatusMessage(), "Test step failed: Task is already running.");
    // Starts a new generation, so the first step's verdict, released next, cannot move the
    // machine.
    machine->retire();
    gate.release();
    // The gate is a local variable of this test, so the step must be done with it before the test
    // returns.
    ASSERT_TRUE(eventually([&] { return !machine->context->getStepTask()->isRunning(); }));
}

// The previous task has reported its verdict and is only returning: the next step waits for it.
TEST(CalibrationStateMachine, StepTaskEndingWithinTheGraceLetsTheNextStepStart) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));
    std::thread releaser([&] {
        // Keeps the first task busy for 100 ms, so the startStep below has to wait for it instead
        // of refusing at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.release();
    });
    // Atomic because the second step sets it on the task's thread while the test polls it.
    std::atomic<bool> ran{false};
    machine->startStep([&](const CalibrationStateMachine::StepRun&) { ran = true; });
    releaser.join();
    EXPECT_NE(machine->context->getStatusMessage(), "Test step failed: Task is already running.");
    // The message check above shows there was no refusal; this shows that the second step really
    // ran, and keeps ran alive until it has been set.
    EXPECT_TRUE(eventually([&] { return ran.load(); }));
    machine->retire();
}

TEST(RunContext, StatusAndEventLogCopies) {
    // A null machine will do, since the status and event accessors tested here do not use it.
    TestContext context(nullptr);
    EXPECT_EQ(context.getStatus(), cal::kOk);
    context.setStatus(cal::kFailed_SensorNotFound, "gone");
    context.clearStatus();
    EXPECT_EQ(context.getStatus(), cal::kOk);
    EXPECT_EQ(context.getStatusMessage(), "");
    auto events = context.getEvents();
    // Added to the returned copy; the run's own log has to stay empty.
    events.push_back(std::make_shared<EventData>(cal::kOnCancel));
    EXPECT_TRUE(context.getEvents().empty());
}

// One row: points and cap go into advanceStep, which is called calls times in a row; index and
// allDone are what must come out.
struct AdvanceCase {
    std::uint32_t points;
    std::uint32_t cap;
    int calls;
    std::uint32_t index;
    bool allDone;
};

TEST(RunContext, AdvanceStepTable) {
    // Points 3, cap 6: the third call reaches 3 and sets the flag, and a fourth leaves both
    // unchanged. Points 7, cap 6: nine calls stop at 6, which is not 7, so the run is not done.
    // Points 0: one call is done at index 0.
    const AdvanceCase cases[] = {
        {1, 6, 1, 1, true}, {3, 6, 2, 2, false}, {3, 6, 3, 3, true}, {3, 6, 4, 3, true},
        {6, 6, 6, 6, true}, {7, 6, 9, 6, false}, {5, 4, 6, 4, false}, {0, 6, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "points " << c.points << " cap " << c.cap << " calls " << c.calls);
        StepCount count;
        // Feeds each returned count into the next call, since advanceStep keeps nothing itself.
        for (int i = 0; i < c.calls; ++i) count = advanceStep(count, c.points, c.cap);
        EXPECT_EQ(count.index, c.index);
        EXPECT_EQ(count.allStepsDone, c.allDone);
    }
}

}  // namespace
}  // namespace korvane::calib::test

namespace korvane::calib::test {
namespace {

// A state's entry work that takes long (a sensor exchange) holds the machine's lock; the settled
// state is read without it, and changes once the entry work is done.
TEST(CalibrationMachineState, TheSettledStateIsReadWhileAnEntryCallbackRuns) {
    namespace cal = proto::korvane::ds::calibration;
    // Guards the two flags and is separate from the machine's own mutex, which the blocked
    // callback keeps held.
    std::mutex gate;
    std::condition_variable opened;
    bool entered = false, open = false;
    auto machine = std::make_shared<TestMachine>([&](TestMachine&) {
        CalibrationStateMachine::Hooks hooks;
        hooks.cancelledEnter = [&](auto) {
            std::unique_lock<std::mutex> lock(gate);
            entered = true;
            opened.notify_all();
            // Holds the transition halfway: the current state is already kCancelled, but the
            // settled state is written after this callback returns.
            opened.wait(lock, [&] { return open; });
        };
        return hooks;
    });
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    // Needs a thread of its own, because processEvent does not return until the entry callback
    // has.
    std::thread cancelling([&] { machine->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel)); });
    {
        std::unique_lock<std::mutex> lock(gate);
        // Makes sure the callback is running, and the machine's lock therefore taken, before the
        // state is read.
        opened.wait(lock, [&] { return entered; });
    }
    const auto start = std::chrono::steady_clock::now();
    // getCurrentState would block here, as it takes the lock the callback's thread holds.
    EXPECT_EQ(machine->getSettledState(), cal::kCalibrating_StepInProgress);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    {
        std::lock_guard<std::mutex> lock(gate);
        open = true;
    }
    opened.notify_all();
    // After the join the event is fully handled, so the settled and the current state agree again.
    cancelling.join();
    EXPECT_EQ(machine->getSettledState(), cal::kCancelled);
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
}

}  // namespace
}  // namespace korvane::calib::test
