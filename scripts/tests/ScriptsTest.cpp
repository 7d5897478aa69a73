// The development scripts as a developer runs them: scripts/test.sh selecting single cases and
// scripts/run.sh ending a run whose backend cannot start. Each run uses its own PostgreSQL port,
// never the suite's own cluster, and builds nothing (KORVANE_NO_BUILD=1).
#include <Poco/File.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <csignal>
#include <istream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

struct ScriptRun {
    int code;
    std::string output;  // standard output and error, interleaved
};

std::string freePort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return std::to_string(socket.address().port());
}

// A script started with env on top of this process's environment, its output on out.
Poco::ProcessHandle startScript(const std::string& script, const std::vector<std::string>& args,
                                Poco::Process::Env env, Poco::Pipe& out) {
    env["KORVANE_NO_BUILD"] = "1";
    env["PG_PORT"] = freePort();
    std::vector<std::string> argv{std::string(KORVANE_SOURCE_DIR) + "/scripts/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    return Poco::Process::launch("bash", argv, KORVANE_SOURCE_DIR, nullptr, &out, &out, env);
}

ScriptRun runScript(const std::string& script, const std::vector<std::string>& args, const Poco::Process::Env& env) {
    Poco::Pipe out;
    Poco::ProcessHandle handle = startScript(script, args, env, out);
    Poco::PipeInputStream stream(out);
    ScriptRun run{0, {}};
    Poco::StreamCopier::copyToString(stream, run.output);
    run.code = handle.wait();
    return run;
}

// Reads lines into text until one contains marker; false at the end of the output.
bool readUntil(std::istream& in, const std::string& marker, std::string& text) {
    std::string line;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (line.find(marker) != std::string::npos) return true;
    }
    return false;
}

class Scripts : public ::testing::Test {
protected:
    void TearDown() override {
        if (Poco::File(scratch).exists()) Poco::File(scratch).remove(true);
    }
    // run.sh read up to its ready line. The gateway's fixed port lies in the ephemeral range,
    // where another test's client socket can hold it for a while: a run in which a service could
    // not listen is started again. The other services listen on free ports.
    struct ReadyRun {
        ReadyRun(const Poco::Process::Env& env) : handle(startScript("run.sh", {}, env, out)), stream(out) {
            ready = readUntil(stream, "Press Ctrl-C to stop.", text);
        }
        Poco::Pipe out;
        Poco::ProcessHandle handle;
        Poco::PipeInputStream stream;
        std::string text;
        bool ready = false;
    };
    std::unique_ptr<ReadyRun> startReadyRun() {
        for (int attempt = 1;; ++attempt) {
            auto run = std::make_unique<ReadyRun>(runEnv());
            const bool portTaken = run->text.find("cannot listen on") != std::string::npos ||
                                   run->text.find("korvane-portald fatal error: Net Exception") != std::string::npos;
            if (run->ready || attempt == 3 || !portTaken) return run;
            Poco::StreamCopier::copyToString(run->stream, run->text);
            run->handle.wait();
        }
    }

    // The cases of scripts/tests/selection, built in their own tree.
    static void buildSelectionCases(const std::string& build) {
        const std::vector<std::string> configure{"-S", std::string(KORVANE_SOURCE_DIR) + "/scripts/tests/selection",
                                                 "-B", build, "-G", "Ninja",
                                                 "-DKORVANE_ROOT=" + std::string(KORVANE_SOURCE_DIR)};
        ASSERT_EQ(Poco::Process::launch("cmake", configure).wait(), 0);
        ASSERT_EQ(Poco::Process::launch("cmake", {"--build", build}).wait(), 0);
    }

    std::string scratch = Poco::TemporaryFile::tempName();
    std::string httpPort = freePort();
    Poco::Process::Env runEnv() {
        Poco::File(scratch).createDirectories();
        return {{"KORVANE_BUILD_DIR", KORVANE_BUILD_DIR},
                {"HOME", scratch},
                {"KORVANE_DB_NAME", "t_scripts_run"},
                {"KORVANE_PROBELINKD_HTTP_PORT", httpPort},
                {"KORVANE_KEYSTONED_GRPC_PORT", freePort()},
                {"KORVANE_SYSGOVD_GRPC_PORT", freePort()},
                {"KORVANE_LEDGERD_GRPC_PORT", "0"}};
    }
};

TEST_F(Scripts, TestScriptRunsTheOneCaseAFilterNamesAndFailsWhenNoneMatches) {
    const std::string build = scratch + "/build";
    ASSERT_NO_FATAL_FAILURE(buildSelectionCases(build));

    const ScriptRun picked = runScript("test.sh", {"-R", "^selection_test\\.Selection\\.Picked$"}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_EQ(picked.code, 0) << picked.output;
    EXPECT_NE(picked.output.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << picked.output;

    const ScriptRun none = runScript("test.sh", {"-R", "^selection_test\\.NoSuchCase$"}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_NE(none.code, 0) << none.output;
    EXPECT_NE(none.output.find("No tests were found"), std::string::npos) << none.output;
}

// Under CI a failing case runs once more and is named when it passes then; elsewhere it fails the run.
TEST_F(Scripts, TestScriptRunsAFailingCaseOnceMoreOnlyUnderCi) {
    const std::string build = scratch + "/build";
    ASSERT_NO_FATAL_FAILURE(buildSelectionCases(build));
    const std::vector<std::string> failsOnce{"-R", "^selection_test\\.Selection\\.FailsOnce$"};

    for (const bool ci : {false, true}) {
        SCOPED_TRACE(ci ? "CI=true" : "CI unset");
        const std::string marker = scratch + (ci ? "/marker-ci" : "/marker");
        const ScriptRun run = runScript("test.sh", failsOnce,
                                        {{"KORVANE_BUILD_DIR", build}, {"KORVANE_SELECTION_MARKER", marker},
                                         {"CI", ci ? "true" : ""}});
        EXPECT_EQ(run.code == 0, ci) << run.output;
        EXPECT_NE(run.output.find("first run"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("test.sh: passed only when run again:\nselection_test.Selection.FailsOnce\n")
                      != std::string::npos, ci) << run.output;
    }
}

TEST_F(Scripts, RunEndsWithTheBackendsLastLinesWhenTheBackendCannotStart) {
    Poco::Process::Env env = runEnv();
    env["KORVANE_DB_NAME"] = "template0";  // accepts no connections: the backend's database start fails
    const ScriptRun run = runScript("run.sh", {}, env);
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("run.sh: korvane-ledgerd exited with status 1; its last output:"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Database initialization failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("run.sh: stopping"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Press Ctrl-C"), std::string::npos) << run.output;
    std::smatch runDir;
    ASSERT_TRUE(std::regex_search(run.output, runDir, std::regex("(/tmp/korvane-run\\.\\w+)/"))) << run.output;
    EXPECT_FALSE(Poco::File(runDir[1].str()).exists()) << "the run directory is removed at the end";
}

// Once every service is ready, SIGTERM ends the run with 0; a service that exits ends it with 1.
TEST_F(Scripts, RunStopsOnSigtermAndEndsWhenAServiceExits) {
    for (const bool serviceDies : {false, true}) {
        SCOPED_TRACE(serviceDies ? "a service exits" : "SIGTERM");
        auto run = startReadyRun();
        ASSERT_TRUE(run->ready) << run->text;
        std::string& text = run->text;
        EXPECT_NE(text.find("korvane-probelinkd: HTTP on 127.0.0.1:" + httpPort + ","), std::string::npos) << text;
        EXPECT_NE(text.find("korvane-ledgerd: ready;"), std::string::npos) << text;
        std::smatch probelinkd;
        ASSERT_TRUE(std::regex_search(text, probelinkd, std::regex("started korvane-probelinkd \\(pid (\\d+)\\)")));
        ::kill(serviceDies ? std::stoi(probelinkd[1].str()) : run->handle.id(), SIGTERM);
        Poco::StreamCopier::copyToString(run->stream, text);
        EXPECT_EQ(run->handle.wait(), serviceDies ? 1 : 0) << text;
        EXPECT_NE(text.find("run.sh: stopping"), std::string::npos) << text;
        EXPECT_EQ(text.find("run.sh: korvane-probelinkd exited with status") != std::string::npos, serviceDies) << text;
    }
}

TEST_F(Scripts, RunRefusesABackendConfiguredForAnotherDatabasePort) {
    const ScriptRun run = runScript("run.sh", {}, {{"KORVANE_BUILD_DIR", KORVANE_BUILD_DIR}, {"KORVANE_VM_TEST_DB", "1"}});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("korvane-ledgerd's configuration uses port 5444"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("started"), std::string::npos) << run.output;
}

}  // namespace
