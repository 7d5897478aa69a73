#include "TestMachine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace korvane::calib::test {
namespace {

namespace cal = proto::korvane::ds::calibration;

const std::map<std::pair<cal::State, cal::Event>, cal::State> kAccepted = {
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
    {{cal::kTransferring_TransferringResult, cal::kOnSuccessfullResultTransfer}, cal::kTransferring_TransferringResult},
    {{cal::kTransferring_TransferringResult, cal::kOnCancel}, cal::kCancelled},
    {{cal::kTransferring_ResultTransferFailed, cal::kOnRetryTransferResult}, cal::kTransferring_TransferringResult},
    {{cal::kTransferring_ResultTransferFailed, cal::kOnCancel}, cal::kCancelled},
};

bool isEnd(cal::State state) { return state == cal::kSucceeded || state == cal::kFailed || state == cal::kCancelled; }

TEST(CalibrationTransitionTable, EveryStateAndEvent) {
    for (int s = cal::State_MIN; s <= cal::State_MAX; ++s) {
        for (int e = cal::Event_MIN; e <= cal::Event_MAX; ++e) {
            if (!cal::Event_IsValid(e)) continue;
            const auto state = static_cast<cal::State>(s);
            const auto event = static_cast<cal::Event>(e);
            SCOPED_TRACE(cal::State_Name(state) + " / " + cal::Event_Name(event));
            auto machine = std::make_shared<TestMachine>();
            machine->transitionTo(state);
            auto record = std::make_shared<EventData>(event);

            const cal::Status status = machine->processEvent(event, record);

            const auto accepted = kAccepted.find({state, event});
            if (accepted != kAccepted.end()) {
                EXPECT_EQ(status, cal::kOk);
                EXPECT_EQ(machine->getCurrentState(), accepted->second);
                EXPECT_TRUE(record->isHandled());
                EXPECT_EQ(record->getHandledInState(), state);
                ASSERT_EQ(machine->context->getEvents().size(), 1u);
                EXPECT_EQ(machine->context->getEvents().back(), record);
            } else {
                EXPECT_EQ(status, isEnd(state) ? cal::kEventNotHandled_CurrentStateIsEndState : cal::kEventNotHandled);
                EXPECT_EQ(machine->getCurrentState(), state);
                EXPECT_FALSE(record->isHandled());
                EXPECT_TRUE(machine->context->getEvents().empty());
            }
        }
    }
}

TEST(CalibrationStateMachine, CallbacksRunOnEnterAndExitAndMayPostAgain) {
    std::vector<std::string> calls;
    auto machine = std::make_shared<TestMachine>([&](TestMachine& self) {
        CalibrationStateMachine::Hooks hooks;
        // Entering kInitialized posts a further event in the same thread: no deadlock.
        hooks.initializedEnter = [&, m = &self](auto) {
            calls.push_back("init");
            m->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel));
        };
        hooks.cancelledEnter = [&](auto) { calls.push_back("cancelled"); };
        return hooks;
    });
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
    ASSERT_TRUE(eventually([&] { return machine->pendingTransitionCount() == 0; }));
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
}

TEST(CalibrationStateMachine, AsyncTransitionOfRetiredRunIsDropped) {
    auto machine = std::make_shared<TestMachine>();
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    const auto startedIn = machine->generation();
    machine->retire();
    machine->TransitionToAsync(cal::kCalibrating_StepCompleted, startedIn);
    ASSERT_TRUE(eventually([&] { return machine->pendingTransitionCount() == 0; }));
    EXPECT_EQ(machine->getCurrentState(), cal::kCalibrating_StepInProgress);
}

// A step function that waits at a gate (a slow sensor manager) and then reports a verdict.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    bool sawCancel = false;

    void waitOpen() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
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

std::shared_ptr<TestMachine> machineWithGatedStep(Gate& gate) {
    return std::make_shared<TestMachine>([&gate](TestMachine& self) {
        CalibrationStateMachine::Hooks hooks;
        hooks.stepInProgressEnter = [&gate, m = &self](auto) {
            m->startStep([&gate, m](const CalibrationStateMachine::StepRun& run) {
                gate.waitOpen();
                gate.sawCancel = run.cancelled();
                m->setStatusAndTransitionAsync(*m->context, cal::kCalibrating_StepCompleted, cal::kCalib_Step_Completed,
                                               "verdict", run.generation);
            });
        };
        hooks.stepInProgressExit = [](std::shared_ptr<StateMachineContext> context) { context->cancelStepTask(); };
        return hooks;
    });
}

TEST(CalibrationStateMachine, LateVerdictAfterCancelLeavesCancelled) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));

    EXPECT_EQ(machine->processEvent(cal::kOnCancel, std::make_shared<EventData>(cal::kOnCancel)), cal::kOk);
    gate.release();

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
    std::weak_ptr<TestMachine> watch = machine;

    const auto started = std::chrono::steady_clock::now();
    machine->retire();
    machine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));

    gate.release();
    ASSERT_TRUE(eventually([&] { return watch.expired(); }));
    EXPECT_TRUE(gate.sawCancel);
}

TEST(CalibrationStateMachine, StepTaskStillRunningRefusesTheNextStep) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));
    machine->startStep([](const CalibrationStateMachine::StepRun&) {});
    EXPECT_EQ(machine->context->getStatus(), cal::kFailed_InternalError);
    EXPECT_EQ(machine->context->getStatusMessage(), "Test step failed: Task is already running.");
    machine->retire();
    gate.release();
    ASSERT_TRUE(eventually([&] { return !machine->context->getStepTask()->isRunning(); }));
}

// The previous task has reported its verdict and is only returning: the next step waits for it.
TEST(CalibrationStateMachine, StepTaskEndingWithinTheGraceLetsTheNextStepStart) {
    Gate gate;
    auto machine = machineWithGatedStep(gate);
    machine->transitionTo(cal::kCalibrating_StepInProgress);
    ASSERT_TRUE(eventually([&] { return gate.hasEntered(); }));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.release();
    });
    std::atomic<bool> ran{false};
    machine->startStep([&](const CalibrationStateMachine::StepRun&) { ran = true; });
    releaser.join();
    EXPECT_NE(machine->context->getStatusMessage(), "Test step failed: Task is already running.");
    EXPECT_TRUE(eventually([&] { return ran.load(); }));
    machine->retire();
}

TEST(RunContext, StatusAndEventLogCopies) {
    TestContext context(nullptr);
    EXPECT_EQ(context.getStatus(), cal::kOk);
    context.setStatus(cal::kFailed_SensorNotFound, "gone");
    context.clearStatus();
    EXPECT_EQ(context.getStatus(), cal::kOk);
    EXPECT_EQ(context.getStatusMessage(), "");
    auto events = context.getEvents();
    events.push_back(std::make_shared<EventData>(cal::kOnCancel));
    EXPECT_TRUE(context.getEvents().empty());
}

struct AdvanceCase {
    std::uint32_t points;
    std::uint32_t cap;
    int calls;
    std::uint32_t index;
    bool allDone;
};

TEST(RunContext, AdvanceStepTable) {
    const AdvanceCase cases[] = {
        {1, 6, 1, 1, true}, {3, 6, 2, 2, false}, {3, 6, 3, 3, true}, {3, 6, 4, 3, true},
        {6, 6, 6, 6, true}, {7, 6, 9, 6, false}, {5, 4, 6, 4, false}, {0, 6, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "points " << c.points << " cap " << c.cap << " calls " << c.calls);
        StepCount count;
        for (int i = 0; i < c.calls; ++i) count = advanceStep(count, c.points, c.cap);
        EXPECT_EQ(count.index, c.index);
        EXPECT_EQ(count.allStepsDone, c.allDone);
    }
}

}  // namespace
}  // namespace korvane::calib::test
