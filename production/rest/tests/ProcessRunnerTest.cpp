// The runner of the end-test command line on real child processes.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "EndtestProcessRunner.h"
#include "utils/ProcStat.h"

using namespace korvane::tools::prod::rest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The grace period goes to the runner's constructor and the timeout to run(), both in
// milliseconds. RUNNER_TEST is the variable the environment test reads back in its script.
ProcessResult shell(const std::string& script, std::uint64_t timeoutMs, std::uint64_t graceMs = 300) {
    PocoProcessRunner runner(graceMs);
    return runner.run("/bin/sh", {"-c", script}, {{"RUNNER_TEST", "yes"}}, timeoutMs);
}

// Exists and is no zombie (a reparented zombie may wait for a reaper that never comes).
bool processExists(pid_t pid) {
    // An empty result, when no stat could be read, counts as a process that is gone.
    const auto stat = korvane::utils::readProcStat(pid);
    return stat && stat->state != 'Z';
}

}  // namespace

TEST(ProcessRunner, CollectsBothOutputsTheExitCodeAndTheEnvironment) {
    // Neither printf ends in a newline, so the comparisons are exact, and 3 can't be mistaken for
    // the -1 of a failed run.
    const auto result = shell("printf 'out:%s' \"$RUNNER_TEST\"; printf 'err' >&2; exit 3", 5000);
    EXPECT_EQ(result.out, "out:yes");
    EXPECT_EQ(result.err, "err");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.startFailed);
}

TEST(ProcessRunner, OutputBeyondOneMebibyteIsDroppedWithoutBlockingTheChild) {
    // head writes 2 MiB, twice the limit. A runner that stopped reading at the limit would leave
    // head blocked on a full pipe, and the echo after it would never run.
    const auto result = shell("head -c 2097152 /dev/zero; echo done >&2", 10000);
    EXPECT_EQ(result.out.size(), OUTPUT_LIMIT);
    EXPECT_EQ(result.err, "done\n");
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ProcessRunner, AProgramThatCannotStart) {
    PocoProcessRunner runner(300);
    const auto result = runner.run("/no/such/program", {}, {}, 1000);
    EXPECT_TRUE(result.startFailed);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_NE(result.err.find("/no/such/program"), std::string::npos);
}

TEST(ProcessRunner, ATimedOutRunEndsWholeGrandchildrenIncluded) {
    const std::string pidFile = ::testing::TempDir() + "/runner-grandchild.pid";
    const auto started = Clock::now();
    // The single quotes leave $$ to the inner shell, so the file holds the grandchild's pid. It
    // ignores SIGTERM, which leaves SIGKILL as the only way to end it early.
    const auto result = shell("sh -c 'trap \"\" TERM; echo $$ > " + pidFile + "; sleep 30' & wait", 300, 300);
    const auto took = Clock::now() - started;
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    // 300 ms timeout plus 300 ms grace make 600 ms, less 50 ms of tolerance.
    EXPECT_GE(took, 550ms) << "SIGKILL only after the grace";
    EXPECT_LT(took, 3s);
    std::ifstream in(pidFile);
    pid_t grandchild = 0;
    ASSERT_TRUE(in >> grandchild);
    // Waits up to 50 times 10 ms, as a killed process may take a moment to disappear.
    for (int i = 0; i < 50 && processExists(grandchild); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(processExists(grandchild)) << "nothing of the run outlives it";
}

TEST(ProcessRunner, AChildEndingOnSigtermKeepsExitCodeMinusOne) {
    // The short sleep matters: a shell runs its trap only after the foreground command ends. The
    // trap's exit code 0 must not hide the timeout.
    const auto result = shell("trap 'exit 0' TERM; while :; do sleep 0.05; done", 200);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(ProcessRunner, ABackgroundWriterDelaysTheReturnByHalfASecondAtMost) {
    const auto started = Clock::now();
    // The background loop inherits stdout and holds the pipe open after the shell has exited; $!
    // is its pid.
    const auto result = shell("(while :; do echo tick; sleep 0.05; done) & echo started $!", 5000);
    const auto took = Clock::now() - started;
    EXPECT_EQ(result.exitCode, 0);
    // rfind at position 0 is a prefix test. The pid starts after the 8 characters of "started ",
    // and stoi stops at the newline, before later ticks.
    ASSERT_EQ(result.out.rfind("started ", 0), 0u);
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 2s);
    // Only this test's writer: runs beside it may have their own.
    ::kill(std::stoi(result.out.substr(8)), SIGKILL);
}
