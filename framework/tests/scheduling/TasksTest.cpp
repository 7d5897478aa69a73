#include "utils/RunnableTask.h"
#include "utils/Task.h"
#include "utils/TaskV2.h"

#include <Poco/AutoPtr.h>
#include <Poco/Event.h>
#include <Poco/ThreadPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

using korvane::utils::RunnableTask;
using korvane::utils::Task;
using korvane::utils::TaskV2;

const long WAIT_MS = 5000;

// Lets a test hold work on a pool thread while it looks at the task from outside.
struct Gate {
    Poco::Event entered;
    Poco::Event release{Poco::Event::EVENT_MANUALRESET};
    Poco::Event left;

    void pass(const std::function<void()>& whileHeld = {}) {
        entered.set();
        release.wait(WAIT_MS);
        if (whileHeld) whileHeld();
        left.set();
    }
};

TEST(RunnableTask, FlagFollowsTheRunOnAPoolThread) {
    Gate gate;
    std::atomic<int> runs{0};
    RunnableTask task([&] {
        ++runs;
        gate.pass();
    });
    EXPECT_FALSE(task.isRunning());

    Poco::ThreadPool::defaultPool().start(task);
    ASSERT_TRUE(gate.entered.tryWait(WAIT_MS));
    EXPECT_TRUE(task.isRunning());

    // A copy of a running task has the work but is not running.
    RunnableTask copy(task);
    EXPECT_FALSE(copy.isRunning());

    gate.release.set();
    ASSERT_TRUE(gate.left.tryWait(WAIT_MS));
    Poco::ThreadPool::defaultPool().joinAll();
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(runs, 1);

    // The task runs again after a run has ended; the copy runs the same work.
    task.run();
    copy.run();
    EXPECT_EQ(runs, 3);
}

TEST(RunnableTask, AssignmentCopiesTheWorkOnly) {
    int a = 0;
    int b = 0;
    RunnableTask first([&] { ++a; });
    RunnableTask second([&] { ++b; });
    second = first;
    second.run();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(RunnableTask, FailingWorkLeavesItNotRunning) {
    RunnableTask throwing([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(throwing.run(), std::runtime_error);
    EXPECT_FALSE(throwing.isRunning());

    RunnableTask empty{RunnableTask::Function()};
    EXPECT_THROW(empty.run(), std::bad_function_call);
    EXPECT_FALSE(empty.isRunning());
}

TEST(Task, CancellationQueryTurnsTrueOnCancel) {
    Gate gate;
    bool beforeCancel = true;
    bool afterCancel = false;
    Poco::AutoPtr<Task> task(new Task("step", [&](const Task::CancellationQuery& cancelled) {
        beforeCancel = cancelled();
        gate.pass([&] { afterCancel = cancelled(); });
    }));
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(task->name(), "step");

    Poco::ThreadPool::defaultPool().start(*task);
    ASSERT_TRUE(gate.entered.tryWait(WAIT_MS));
    EXPECT_TRUE(task->isRunning());
    EXPECT_FALSE(beforeCancel);

    task->cancel();
    gate.release.set();
    ASSERT_TRUE(gate.left.tryWait(WAIT_MS));
    Poco::ThreadPool::defaultPool().joinAll();
    EXPECT_TRUE(afterCancel);
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(task->state(), Poco::Task::TASK_FINISHED);
}

TEST(Task, QueryStaysFalseWithoutCancel) {
    int checks = 0;
    Poco::AutoPtr<Task> task(new Task("step", [&](const Task::CancellationQuery& cancelled) {
        for (int i = 0; i < 3; ++i) checks += cancelled() ? 0 : 1;
    }));
    task->run();
    EXPECT_EQ(checks, 3);
}

TEST(Task, FailingWorkIsCaughtByPocoAndLeavesItNotRunning) {
    Poco::AutoPtr<Task> task(new Task("step", [](const Task::CancellationQuery&) { throw std::runtime_error("x"); }));
    EXPECT_NO_THROW(task->run());
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(task->state(), Poco::Task::TASK_FINISHED);
}

TEST(TaskV2, EveryRunStartsReset) {
    TaskV2* self = nullptr;
    int run = 0;
    bool sawResetState = false;
    TaskV2 task(
        [&] {
            ++run;
            sawResetState = !self->getResultFlag() && !self->isCancelRequested() && self->getStatusText().empty() &&
                            self->getProgress() == 0 && self->isRunning();
            self->setResult(true, "done");
            self->setProgress(100);
            self->requestCancel();
        },
        "export");
    self = &task;

    task.run();
    EXPECT_TRUE(sawResetState);
    EXPECT_TRUE(task.getResultFlag());
    EXPECT_EQ(task.getStatusText(), "done");
    EXPECT_EQ(task.getProgress(), 100);
    EXPECT_TRUE(task.isCancelRequested());
    EXPECT_FALSE(task.isRunning());

    sawResetState = false;
    task.run();
    EXPECT_EQ(run, 2);
    EXPECT_TRUE(sawResetState);
}

TEST(TaskV2, OtherThreadsSeeProgressStatusAndCancelRequest) {
    Gate gate;
    TaskV2* self = nullptr;
    bool sawCancel = false;
    TaskV2 task(
        [&] {
            self->setProgress(42);
            self->setStatusText("halfway");
            gate.pass([&] { sawCancel = self->isCancelRequested(); });
            self->setResultFlag(sawCancel);
        },
        "work");
    self = &task;

    Poco::ThreadPool::defaultPool().start(task);
    ASSERT_TRUE(gate.entered.tryWait(WAIT_MS));
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.getProgress(), 42);
    EXPECT_EQ(task.getStatusText(), "halfway");
    task.requestCancel();
    gate.release.set();
    ASSERT_TRUE(gate.left.tryWait(WAIT_MS));
    Poco::ThreadPool::defaultPool().joinAll();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(task.getResultFlag());
    EXPECT_FALSE(task.isRunning());
}

TEST(TaskV2, FailingWorkLeavesItNotRunning) {
    TaskV2 task([] { throw std::runtime_error("x"); }, "work");
    EXPECT_THROW(task.run(), std::runtime_error);
    EXPECT_FALSE(task.isRunning());
}

}  // namespace
