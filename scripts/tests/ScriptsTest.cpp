// The development scripts as a developer runs them: scripts/test.sh selecting single cases and
// naming the tests that are not built, scripts/bench.sh naming missed targets and refusing a name
// that is no benchmark, and scripts/run.sh: ending a run whose backend cannot start or whose
// gateway cannot listen, serving its stick, gateway and updater to every service, following its
// units through restarts, reboots and the master service's screen, whatever an edit of the script
// does meanwhile, stopping when run.sh is killed and running one at a time.
// Each run uses its own PostgreSQL port, never the suite's own cluster, and builds nothing
// (KORVANE_NO_BUILD=1).
#include "korvane_datatransfer_service.grpc.pb.h"
#include "korvane_devicereset_service.grpc.pb.h"
#include "systeminfo/SystemInfoFactory.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <Poco/File.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <istream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct ScriptRun {
    int code;
    std::string output;  // standard output and error, interleaved
};

// A port nothing holds now, below the kernel's range of outgoing ports, as run.sh picks its own:
// a port of that range (what a bind to port 0 gives) may be taken by any test's connection before
// the run reserves it and its service listens there.
std::string freePort() {
    int outgoingLow = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> outgoingLow;
    const int first = 20000, last = std::max(first + 2000, std::min(outgoingLow, 32768)) - 1;
    static std::mt19937 random(std::random_device{}());
    for (;;) {
        const int port = std::uniform_int_distribution<int>(first, last)(random);
        try {
            Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
            return std::to_string(port);
        } catch (const Poco::Net::NetException&) {
        }
    }
}

// A script of the tree at source started with env on top of this process's environment, its
// output on out; with ownSession in a session of its own, whose process group has the script's
// process id (as a terminal's foreground job has a group of its own).
Poco::ProcessHandle startScript(const std::string& script, const std::vector<std::string>& args,
                                Poco::Process::Env env, Poco::Pipe& out,
                                const std::string& source = KORVANE_SOURCE_DIR, bool ownSession = false) {
    env.emplace("KORVANE_NO_BUILD", "1");  // builds nothing unless the test asks
    env["PG_PORT"] = freePort();
    std::vector<std::string> argv{source + "/scripts/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    if (ownSession) argv.insert(argv.begin(), "bash");  // setsid execs bash in the same process
    return Poco::Process::launch(ownSession ? "setsid" : "bash", argv, source, nullptr, &out, &out, env);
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

// The text of the first match of pattern's group 1 in text, "" when none.
std::string firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits up to timeout for condition.
template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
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
        ReadyRun(const Poco::Process::Env& env, bool ownSession)
            : handle(startScript("run.sh", {}, env, out, KORVANE_SOURCE_DIR, ownSession)), stream(out) {
            ready = readUntil(stream, "Press Ctrl-C to stop.", text);
        }
        Poco::Pipe out;
        Poco::ProcessHandle handle;
        Poco::PipeInputStream stream;
        std::string text;
        bool ready = false;
    };
    // A service of another stack on this machine held its single-instance lock (exit 75) or its
    // ready lock.
    static bool heldByAnotherStack(const std::string& text) {
        return text.find("exited with status 75") != std::string::npos ||
               text.find("on this machine holds its ready lock") != std::string::npos;
    }
    // Such a run is started again for up to three minutes.
    std::unique_ptr<ReadyRun> startReadyRun(bool ownSession = false) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        for (int attempt = 1;; ++attempt) {
            auto run = std::make_unique<ReadyRun>(runEnv(), ownSession);
            const bool portTaken = run->text.find("cannot listen on") != std::string::npos ||
                                   run->text.find("korvane-portald fatal error: Net Exception") != std::string::npos;
            const bool lockTaken = heldByAnotherStack(run->text);
            if (lockTaken && !run->ready && std::chrono::steady_clock::now() < deadline) {
                Poco::StreamCopier::copyToString(run->stream, run->text);
                run->handle.wait();
                std::this_thread::sleep_for(std::chrono::seconds(2));
                continue;
            }
            if (run->ready || attempt == 3 || !portTaken) return run;
            Poco::StreamCopier::copyToString(run->stream, run->text);
            run->handle.wait();
        }
    }
    // run.sh run to its end, again for up to three minutes while another stack held it up.
    ScriptRun runToItsEnd(const Poco::Process::Env& env) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        for (;;) {
            ScriptRun run = runScript("run.sh", {}, env);
            if (!heldByAnotherStack(run.output) || std::chrono::steady_clock::now() >= deadline) return run;
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
    }

    // The cases of scripts/tests/selection (a GoogleTest and a QtTest program), configured in
    // their own tree, and built.
    // With the build type the scripts configure for, they take it as configured.
    static void configureSelectionCases(const std::string& build) {
        const std::vector<std::string> configure{"-S", std::string(KORVANE_SOURCE_DIR) + "/scripts/tests/selection",
                                                 "-B", build, "-G", "Ninja",
                                                 "-DKORVANE_ROOT=" + std::string(KORVANE_SOURCE_DIR),
                                                 "-DCMAKE_BUILD_TYPE=RelWithDebInfo"};
        ASSERT_EQ(Poco::Process::launch("cmake", configure).wait(), 0);
    }
    static void buildSelectionCases(const std::string& build) {
        ASSERT_NO_FATAL_FAILURE(configureSelectionCases(build));
        ASSERT_EQ(Poco::Process::launch("cmake", {"--build", build}).wait(), 0);
    }

    std::string scratch = Poco::TemporaryFile::tempName();
    std::string httpPort = freePort();
    std::string updaterPort = freePort();
    Poco::Process::Env runEnv() {
        Poco::File(scratch).createDirectories();
        return {{"KORVANE_BUILD_DIR", KORVANE_BUILD_DIR},
                {"HOME", scratch},
                {"KORVANE_DB_NAME", "t_scripts_run"},
                {"KORVANE_PROBELINKD_HTTP_PORT", httpPort},
                {"KORVANE_KEYSTONED_GRPC_PORT", freePort()},
                {"KORVANE_SYSGOVD_GRPC_PORT", freePort()},
                {"KORVANE_UPDATER_PORT", updaterPort},
                {"KORVANE_LEDGERD_GRPC_PORT", "0"}};
    }
};

TEST_F(Scripts, TestScriptRunsTheOneCaseAFilterNamesAndFailsWhenNoneMatches) {
    const std::string build = scratch + "/build";
    ASSERT_NO_FATAL_FAILURE(buildSelectionCases(build));

    const ScriptRun picked = runScript("test.sh", {"-R", "^selection_test\\.Selection\\.Picked$"}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_EQ(picked.code, 0) << picked.output;
    EXPECT_NE(picked.output.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << picked.output;

    // A test whose command names a file of the build tree runs once its program is built.
    const ScriptRun replay = runScript("test.sh", {"-R", "^selection_replay_check$"}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << replay.output;

    const ScriptRun none = runScript("test.sh", {"-R", "^selection_test\\.NoSuchCase$"}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_NE(none.code, 0) << none.output;
    EXPECT_NE(none.output.find("No tests were found"), std::string::npos) << none.output;
}

// In a tree built in part (KORVANE_NO_BUILD=1 after building only some targets), a filter or a
// label is matched against the cases every program's sources declare, built or not: a selection
// that holds one whose program is not built is refused before anything runs, naming only the
// targets it needs; one of built cases runs. No CMake error stands for a QtTest program's missing
// case list. A listing (-N) and the usage need no cluster.
TEST_F(Scripts, TestScriptNamesTheTargetsASelectionNeedsInATreeBuiltInPart) {
    const std::string build = scratch + "/build";
    ASSERT_NO_FATAL_FAILURE(configureSelectionCases(build));
    ASSERT_EQ(Poco::Process::launch("cmake", {"--build", build, "--target", "selection_test"}).wait(), 0);
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
        std::set<std::string> named;  // of the targets not built
    };
    const std::string refused = "test.sh: the tests are not built: ";
    const std::set<std::string> unbuilt{"selection_qt_test_cases", "selection_db_test", "selection_replay"};
    for (const Case& c : {Case{{"-R", "^selection_test\\.Selection\\.Picked$"}, 0, "100% tests passed, 0 tests failed out of 1", {}},
                          Case{{"-R", "^selection_db_test\\."}, 1, "", {"selection_db_test"}},
                          Case{{"-R", "^selection_qt_test\\.listed$"}, 1, "", {"selection_qt_test_cases"}},
                          Case{{"-R", "selection_db"}, 1, "", {"selection_db_test"}},
                          Case{{"-L", "db"}, 1, "", {"selection_db_test"}},
                          Case{{"-L", "unit"}, 1, "", {"selection_qt_test_cases", "selection_replay"}},
                          Case{{"-R", "selection"}, 1, "", unbuilt},
                          Case{{"-R", "Ends/Replace$"}, 1, "", {"selection_db_test"}},
                          Case{{"-R", "Counts/2$"}, 1, "", {"selection_db_test"}},
                          Case{{"-R", "^selection_test\\.NoSuchCase$"}, 1,
                               "test.sh: no test matches, neither a built one nor one that the 2 test programs not built declare", {}},
                          Case{{"-N"}, 0, "Total Tests: 11 (7 declared by programs not built)", {}},
                          Case{{"-N", "-R", "Replace"}, 0, "selection_db_test.Runs/SelectionEnd.Ends/Replace   [selection_db_test]", {}},
                          Case{{"--help"}, 0, "usage: scripts/test.sh", {}}}) {
        SCOPED_TRACE(c.args.back());
        const ScriptRun run = runScript("test.sh", c.args, {{"KORVANE_BUILD_DIR", build}});
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.named.empty() ? c.says : refused.c_str()), std::string::npos) << run.output;
        const std::string named = firstMatch(run.output, refused + "([^\\n]*)");
        std::istringstream words(named);
        std::set<std::string> targets{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        EXPECT_EQ(targets, c.named) << run.output;
        if (!c.named.empty()) {
            EXPECT_NE(run.output.find("\nbash scripts/build.sh " + named + "\n"), std::string::npos) << run.output;
        }
        EXPECT_EQ(run.output.find("CMake Error"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Could not find executable"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Not Run"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("pgcluster:") != std::string::npos, c.code == 0 && c.args[0] == "-R")
            << "a cluster only for a run of tests\n" << run.output;
    }
}

// Without KORVANE_NO_BUILD a listing builds nothing and a selection builds only the programs its
// cases need.
TEST_F(Scripts, TestScriptBuildsOnlyWhatASelectionRuns) {
    const std::string build = scratch + "/build";
    ASSERT_NO_FATAL_FAILURE(configureSelectionCases(build));
    const Poco::Process::Env env{{"KORVANE_BUILD_DIR", build}, {"KORVANE_NO_BUILD", "0"}, {"KORVANE_JOBS", "2"}};
    const auto built = [&](const char* program) { return Poco::File(build + "/" + program).exists(); };

    const ScriptRun listed = runScript("test.sh", {"-N"}, env);
    EXPECT_EQ(listed.code, 0) << listed.output;
    EXPECT_NE(listed.output.find("selection_test.Selection.Picked   [selection_test]"), std::string::npos) << listed.output;
    for (const char* program : {"selection_test", "selection_db_test", "selection_qt_test", "selection_replay"})
        EXPECT_FALSE(built(program)) << program << " built for a listing\n" << listed.output;

    const ScriptRun picked = runScript("test.sh", {"-R", "^selection_test\\.Selection\\.Picked$"}, env);
    EXPECT_EQ(picked.code, 0) << picked.output;
    EXPECT_NE(picked.output.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << picked.output;
    EXPECT_TRUE(built("selection_test")) << picked.output;
    for (const char* program : {"selection_db_test", "selection_qt_test", "selection_replay"})
        EXPECT_FALSE(built(program)) << program << " built for another program's case\n" << picked.output;

    const ScriptRun replay = runScript("test.sh", {"-R", "^selection_replay_check$"}, env);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_TRUE(built("selection_replay")) << replay.output;
    EXPECT_FALSE(built("selection_db_test")) << replay.output;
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
    env["DISPLAY"] = ":971";                // names no X server (a stale one): the interface runs offscreen
    const ScriptRun run = runToItsEnd(env);
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("run.sh: no X server answers on DISPLAY=:971; the interface runs offscreen"), std::string::npos)
        << run.output;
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
        EXPECT_NE(text.find("korvane-probelinkd: HTTP on localhost:" + httpPort + ","), std::string::npos) << text;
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

// Ctrl-C, SIGINT to the run's whole process group as a terminal sends it, stops the stack with 0
// every time and names no service as failed: no process of the stack is in that group. The second
// run is started with SIGINT ignored, as a shell hands it to a job it starts in the background.
TEST_F(Scripts, RunStopsCleanlyOnCtrlC) {
    for (int stop = 1; stop <= 3; ++stop) {
        SCOPED_TRACE("Ctrl-C " + std::to_string(stop));
        if (stop == 2) std::signal(SIGINT, SIG_IGN);
        auto run = startReadyRun(true);
        if (stop == 2) std::signal(SIGINT, SIG_DFL);
        ASSERT_TRUE(run->ready) << run->text;
        ASSERT_EQ(::getpgid(run->handle.id()), run->handle.id());
        const std::regex started("started (korvane-sim|korvane-updater-sim|korvane-keystoned) \\(pid (\\d+)\\)");
        for (std::sregex_iterator it(run->text.begin(), run->text.end(), started), end; it != end; ++it)
            EXPECT_NE(::getpgid(std::stoi((*it)[2].str())), run->handle.id()) << (*it)[1].str();
        ::kill(-run->handle.id(), SIGINT);
        std::string& text = run->text;
        Poco::StreamCopier::copyToString(run->stream, text);
        EXPECT_EQ(run->handle.wait(), 0) << text;
        EXPECT_NE(text.find("run.sh: stopping"), std::string::npos) << text;
        for (const char* failure : {"exited with status", "trap:", "unexpected EOF", "syntax error", "cat: "})
            EXPECT_EQ(text.find(failure), std::string::npos) << failure << "\n" << text;
    }
}

// An editor that rewrites run.sh in place while a run starts changes nothing the run does.
TEST_F(Scripts, RunIsUnchangedByAnEditOfItsScriptWhileItRuns) {
    namespace fs = std::filesystem;
    const fs::path tree = scratch + "/tree";
    fs::create_directories(tree);
    fs::copy(fs::path(KORVANE_SOURCE_DIR) / "scripts", tree / "scripts", fs::copy_options::recursive);
    for (const char* unit : {"sensormanager/korvane-probelinkd.service", "backend/korvane-ledgerd.service",
                             "system/korvane-sysgovd.service", "gateway/korvane-portald.service"}) {
        fs::create_directories((tree / unit).parent_path());
        fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / unit, tree / unit);
    }
    const std::string script = (tree / "scripts/run.sh").string();
    for (int attempt = 1;; ++attempt) {
        const std::string original = fileText(script);
        Poco::Pipe out;
        Poco::ProcessHandle handle = startScript("run.sh", {}, runEnv(), out, tree.string());
        Poco::PipeInputStream stream(out);
        std::string text;
        ASSERT_TRUE(readUntil(stream, "started korvane-keystoned", text)) << text;
        std::ofstream(script, std::ios::trunc) << "# edited while it runs\n" << original;  // same file, new offsets
        const bool ready = readUntil(stream, "Press Ctrl-C to stop.", text);
        if (ready) ::kill(handle.id(), SIGTERM);
        Poco::StreamCopier::copyToString(stream, text);
        const int code = handle.wait();
        const bool portTaken = text.find("cannot listen on") != std::string::npos ||
                               text.find("exited with status 75") != std::string::npos ||
                               text.find("on this machine holds its ready lock") != std::string::npos;
        if (!ready && portTaken && attempt < 3) continue;
        ASSERT_TRUE(ready) << text;
        EXPECT_EQ(code, 0) << text;
        EXPECT_EQ(text.find("command not found"), std::string::npos) << text;
        EXPECT_EQ(text.find("syntax error"), std::string::npos) << text;
        EXPECT_NE(text.find("run.sh: stopping"), std::string::npos) << text;
        return;
    }
}

TEST_F(Scripts, RunPrintsItsUsageAndStartsNothing) {
    const ScriptRun run = runScript("run.sh", {"--help"}, {{"KORVANE_BUILD_DIR", KORVANE_BUILD_DIR}});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.rfind("usage: scripts/run.sh", 0), 0u) << run.output;
    for (const char* step : {"started", "pgcluster:", "run.sh: "})
        EXPECT_EQ(run.output.find(step), std::string::npos) << step << "\n" << run.output;
}

// A port another program listens on ends the run before anything starts, naming the setting
// that moves it.
TEST_F(Scripts, RunRefusesAPortAnotherProgramListensOnBeforeItStartsAnything) {
    Poco::Net::ServerSocket other(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::string port = std::to_string(other.address().port());
    Poco::Process::Env env = runEnv();
    env["KORVANE_PROBELINKD_HTTP_PORT"] = port;
    const ScriptRun run = runScript("run.sh", {}, env);
    EXPECT_EQ(run.code, 1) << run.output;
    for (const std::string line : {"run.sh: port " + port + " is taken by another program:",
                                   std::string("run.sh: stop that program, or set KORVANE_PROBELINKD_HTTP_PORT to another port")})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    for (const char* step : {"started", "pgcluster: PostgreSQL"})
        EXPECT_EQ(run.output.find(step), std::string::npos) << step << "\n" << run.output;
}

TEST_F(Scripts, RunRefusesABackendConfiguredForAnotherDatabasePort) {
    const ScriptRun run = runScript("run.sh", {}, {{"KORVANE_BUILD_DIR", KORVANE_BUILD_DIR}, {"KORVANE_VM_TEST_DB", "1"}});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("korvane-ledgerd's configuration uses port 5444"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("started"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// Reads the run's output in the background, so that a test can wait for a line while it acts.
class RunOutput {
public:
    explicit RunOutput(std::istream& in, std::string initial) : text(std::move(initial)) {
        reader = std::thread([this, &in] {
            std::string line;
            while (std::getline(in, line)) {
                std::lock_guard<std::mutex> guard(lock);
                text += line + "\n";
            }
        });
    }
    ~RunOutput() { reader.join(); }
    std::string all() const {
        std::lock_guard<std::mutex> guard(lock);
        return text;
    }
    bool waitFor(const std::string& marker, std::chrono::seconds timeout, std::size_t from = 0) const {
        return eventually([&] { return all().find(marker, from) != std::string::npos; }, timeout);
    }

private:
    mutable std::mutex lock;
    std::string text;
    std::thread reader;
};

ScriptRun runBash(const std::string& commandLine) {
    Poco::Pipe out;
    Poco::ProcessHandle handle = Poco::Process::launch("bash", {"-c", commandLine}, nullptr, &out, &out);
    Poco::PipeInputStream stream(out);
    ScriptRun run{0, {}};
    Poco::StreamCopier::copyToString(stream, run.output);
    run.code = handle.wait();
    return run;
}

// The line of text that starts with prefix (leading blanks skipped), "" when none.
std::string printedLine(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0) return line.substr(start);
    }
    return {};
}

// Sends the run SIGTERM once, at stop() or at the end of the scope.
struct RunStopper {
    int pid;
    bool stopped = false;
    void stop() {
        if (!stopped) ::kill(pid, SIGTERM);
        stopped = true;
    }
    ~RunStopper() { stop(); }
};

// A private X server for a run's windows, 1024 x 600 as the instrument's screen; display is ""
// when it did not start.
class XServer {
public:
    XServer() {
        handle = std::make_unique<Poco::ProcessHandle>(Poco::Process::launch(
            "bash", {"-c", "exec Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>" + numberFile}));
        if (eventually([&] { return !fileText(numberFile).empty(); }, std::chrono::seconds(20)))
            display = ":" + firstMatch(fileText(numberFile), "(\\d+)");
    }
    ~XServer() {
        Poco::Process::kill(*handle);
        handle->wait();
        std::filesystem::remove(numberFile);
    }
    std::string display;

private:
    std::string numberFile = Poco::TemporaryFile::tempName();
    std::unique_ptr<Poco::ProcessHandle> handle;
};

// The X server's screen, saved as a test picture below the build tree's artifacts.
QImage grabScreen(const std::string& name) {
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const std::filesystem::path folder = KORVANE_BUILD_DIR "/test-artifacts/ui/scripts";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    return image;
}

// A popup's highlighted button (filled with the accent colour) centred at the point.
bool buttonShownAt(const QImage& image, int x, int y) {
    const QColor accent("#0085AD");
    int filled = 0;
    for (int row = y - 12; row <= y + 12; ++row)
        for (int column = x - 50; column <= x + 50; ++column) {
            const QColor c = image.pixelColor(column, row);
            filled += std::abs(c.red() - accent.red()) < 30 && std::abs(c.green() - accent.green()) < 30 &&
                      std::abs(c.blue() - accent.blue()) < 30;
        }
    return filled > 1500;
}

}  // namespace

// One stack for every case that needs it: the ports each setting names reach every client, the
// printed gateway log-in works, a system export lands on the run's stick, a signed package made by
// the packing script is listed by the interface, the image's version reaches device information, a
// killed backend is restarted by the unit stand-in, the cluster keeps what it acknowledged, and a
// factory reset and a system import asked of the backend and agreed to on the master service's
// screen leave a running stack whose backend answers again.
TEST_F(Scripts, RunServesEveryServiceOneRootAndFollowsItsUnits) {
    XServer screen;
    ASSERT_FALSE(screen.display.empty()) << "Xvfb did not start";
    qputenv("DISPLAY", screen.display.c_str());
    int qtArgc = 3;
    char name[] = "scripts_e2e_test", platformOption[] = "-platform", platform[] = "xcb";
    char* qtArgv[] = {name, platformOption, platform, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    auto run = startReadyRun();
    ASSERT_TRUE(run->ready) << run->text;
    RunOutput output(run->stream, run->text);
    RunStopper stopper{run->handle.id()};  // a failed assertion ends the run, and so its output
    const std::string ready = output.all();

    // Ports: the one asked for, and a free one for 0 (printed with the port in use).
    EXPECT_NE(ready.find("korvane-probelinkd: HTTP on localhost:" + httpPort + ","), std::string::npos) << ready;
    EXPECT_NE(ready.find("sensor manager on port " + httpPort + ")"), std::string::npos) << ready;
    EXPECT_NE(ready.find("korvane-updater-sim: HTTP on localhost:" + updaterPort), std::string::npos) << ready;
    const std::string reflection = printedLine(ready, KORVANE_BUILD_DIR "/framework/grpcserver/korvane-grpc-services");
    const std::string grpcPort = firstMatch(reflection, "localhost:(\\d+)");
    ASSERT_FALSE(grpcPort.empty()) << ready;
    EXPECT_NE(grpcPort, "0");
    const std::string backend = "localhost:" + grpcPort;
    auto backendAnswers = [&] {
        return runBash(KORVANE_BUILD_DIR "/framework/grpcserver/korvane-grpc-services " + backend).output.find(
                   "grpc.korvane.datatransfer.DataTransferService") != std::string::npos;
    };
    EXPECT_TRUE(backendAnswers()) << reflection;

    {
        SCOPED_TRACE("the printed gateway log-in and read");
        const std::string login = printedLine(ready, "ANSWER=$(curl");
        const std::string read = printedLine(ready, "curl -s -H");
        const std::string values = printedLine(ready, "curl -s -H \"Authorization: Bearer $TOKEN\" http://127.0.0.1:55000/api/v1/sensors/");
        ASSERT_FALSE(login.empty() || read.empty() || values.empty()) << ready;
        for (const std::string& line : {read, values}) {
            const ScriptRun reply = runBash(login + " && " + line + " -o /dev/null -w '%{http_code}'");
            EXPECT_EQ(reply.output, "200") << login << "\n" << line;
        }
        // A refused log-in leaves no token and says so, with the gateway's answer.
        const std::string secret = firstMatch(login, "\"api_access\":\"([^\"]+)\"");
        ASSERT_FALSE(secret.empty()) << login;
        std::string wrong = login;
        wrong.replace(wrong.find(secret), secret.size(), "not-a-secret");
        const ScriptRun refused = runBash(wrong + "; printf 'token=[%s]' \"$TOKEN\"");
        EXPECT_NE(refused.output.find("log-in refused: "), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find("token=[]"), std::string::npos) << refused.output;
    }

    const std::string runDir = firstMatch(ready, "(/tmp/korvane-run\\.\\w+)/");
    const std::string stick = firstMatch(ready, "USB stick: (\\S+) ");
    ASSERT_FALSE(runDir.empty() || stick.empty()) << ready;
    EXPECT_EQ(stick.rfind(runDir + "/root/media/", 0), 0u) << stick;
    auto channel = grpc::CreateChannel(backend, grpc::InsecureChannelCredentials());
    {
        SCOPED_TRACE("a system export onto the run's stick");
        proto::korvane::ds::datatransfer::DataExportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation(stick);
        request.set_useruuid("dddddddd-0000-1000-a000-000000000000");
        proto::korvane::ds::datatransfer::DataTransferResponse response;
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
        ASSERT_TRUE(grpc::korvane::datatransfer::DataTransferService::NewStub(channel)
                        ->ExportData(&context, request, &response).ok());
        EXPECT_EQ(response.statustype(), proto::korvane::ds::common::kNoError) << response.DebugString();
        const auto exports = std::filesystem::path(stick) / "Orvel/Exports";
        EXPECT_TRUE(std::filesystem::is_directory(exports) && !std::filesystem::is_empty(exports)) << exports;
    }
    {
        SCOPED_TRACE("a package made with the printed line is listed by the interface");
        std::string pack = printedLine(ready, KORVANE_SOURCE_DIR "/scripts/make-update-package.sh");
        ASSERT_FALSE(pack.empty()) << ready;
        const std::string image = scratch + "/rootfs.swu";
        std::ofstream(image) << std::string(4096, 'i');
        pack.replace(pack.find("<image file>"), std::string("<image file>").size(), image);
        const ScriptRun packed = runBash(pack);
        ASSERT_EQ(packed.code, 0) << pack << "\n" << packed.output;
        const std::string log = runDir + "/platform/units/korvane-panelui.log";  // its console
        EXPECT_TRUE(eventually([&] { return fileText(log).find("New Update Image Info prepared: " + stick.substr(0, stick.rfind('/')) +
                                                                   "/UPDATE/update.kupdate") != std::string::npos; },
                               std::chrono::seconds(30)))
            << fileText(log).substr(0, 4000);
    }
    {
        SCOPED_TRACE("the run's image version, read as device information reads it");
        const std::string source = KORVANE_SOURCE_DIR;
        const std::string git = "git -c safe.directory=" + source + " -C " + source + " describe --tags ";
        std::string version = runBash(git + "--abbrev=0 2>/dev/null || " + git + "--always").output;
        version.erase(version.find_last_not_of('\n') + 1);
        ASSERT_FALSE(version.empty());
        // Every service of the run sees its root as KORVANE_ROOT.
        qputenv("KORVANE_ROOT", (runDir + "/root").c_str());
        const auto info = korvane::systeminfo::SystemInfoFactory().create();
        qunsetenv("KORVANE_ROOT");
        EXPECT_EQ(info->getImageVersion(), version);
    }
    {
        SCOPED_TRACE("the run's cluster keeps PostgreSQL's durable settings");
        const std::string cluster = firstMatch(ready, "pgcluster: PostgreSQL 15 on [^ ]+ \\(role dbuser\\), data in (\\S+)");
        const std::string port = firstMatch(ready, "pgcluster: PostgreSQL 15 on [^:]+:(\\d+)");
        ASSERT_FALSE(cluster.empty() || port.empty()) << ready;
        const ScriptRun settings = runBash("/usr/lib/postgresql/15/bin/psql -h " + cluster + " -p " + port +
                                           " -U postgres -d postgres -At -c 'SHOW fsync' -c 'SHOW synchronous_commit'"
                                           " -c 'SHOW full_page_writes'");
        EXPECT_EQ(settings.output, "on\non\non\n");
    }
    {
        SCOPED_TRACE("a killed backend is started again by its unit");
        const std::string pid = firstMatch(ready, "started korvane-ledgerd \\(pid (\\d+)\\)");
        ASSERT_FALSE(pid.empty()) << ready;
        const std::size_t mark = output.all().size();
        ::kill(std::stoi(pid), SIGKILL);
        EXPECT_TRUE(output.waitFor("run.sh: korvane-ledgerd runs again (pid", std::chrono::seconds(30), mark)) << output.all();
        EXPECT_TRUE(eventually(backendAnswers, std::chrono::seconds(60)));
    }
    {
        SCOPED_TRACE("a killed or stopped interface is started again by its unit");
        const std::size_t start = output.all().size();
        std::string pid = firstMatch(ready, "started korvane-panelui \\(pid (\\d+)\\)");
        for (const int signal : {SIGKILL, SIGTERM}) {
            SCOPED_TRACE(signal);
            ASSERT_FALSE(pid.empty()) << output.all();
            const std::size_t mark = output.all().size();
            ::kill(std::stoi(pid), signal);
            ASSERT_TRUE(output.waitFor("run.sh: korvane-panelui runs again (pid", std::chrono::seconds(30), mark))
                << output.all().substr(mark);
            pid = firstMatch(output.all().substr(mark), "korvane-panelui runs again \\(pid (\\d+)\\)");
        }
        EXPECT_EQ(output.all().find("exited with status", start), std::string::npos) << output.all().substr(start);
    }
    // The master service stops every unit and asks on its screen; Agree runs the job, whose OK
    // reboots (the reset) or starts the units again (the import). The run follows both.
    const std::string exports = stick + "/Orvel/Exports";
    std::string systemExport;
    for (const auto& entry : std::filesystem::directory_iterator(exports))
        if (entry.path().extension() == ".json") systemExport = entry.path().string();
    ASSERT_FALSE(systemExport.empty()) << exports;
    const std::string keystonedLog = runDir + "/korvane-keystoned.out";
    const std::string ledgerdState = runDir + "/platform/units/korvane-ledgerd.state";
    const std::string dbInitState = runDir + "/platform/units/korvane-db-init.state";
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "a factory reset" : "a system import");
        const std::string what = reset ? "reset" : "import";
        const std::size_t mark = output.all().size();
        const std::size_t logMark = fileText(keystonedLog).size();
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
        // A channel with connections of its own: gRPC shares a process's connections between
        // channels to one address, and the one to the killed backend may not be seen closed yet.
        grpc::ChannelArguments ownConnections;
        ownConnections.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
        const auto backendChannel =
            grpc::CreateCustomChannel(backend, grpc::InsecureChannelCredentials(), ownConnections);
        grpc::Status status;
        // The master service stops every unit, the backend too, as soon as it has the request:
        // the backend's answer may be cut off on its way (UNAVAILABLE); what follows shows it arrived.
        const auto answered = [&status](bool noError) {
            return status.ok() ? noError : status.error_code() == grpc::StatusCode::UNAVAILABLE;
        };
        if (reset) {
            proto::korvane::ds::devicereset::DeviceResetRequest request;
            request.set_resettype(proto::korvane::ds::devicereset::kFactoryReset);
            request.set_useruuid("dddddddd-0000-1000-a000-000000000000");
            proto::korvane::ds::devicereset::DeviceResetResponse response;
            status = grpc::korvane::devicereset::DeviceResetService::NewStub(backendChannel)->FactoryReset(&context, request, &response);
            ASSERT_TRUE(answered(response.statustype() == proto::korvane::ds::devicereset::kNoError))
                << status.error_code() << " " << status.error_message() << " " << response.DebugString();
        } else {
            proto::korvane::ds::datatransfer::DataImportRequest request;
            request.set_datatype(proto::korvane::ds::common::kSystem);
            request.set_datalocation(systemExport);
            request.set_useruuid("dddddddd-0000-1000-a000-000000000000");
            proto::korvane::ds::datatransfer::DataTransferResponse response;
            status = grpc::korvane::datatransfer::DataTransferService::NewStub(backendChannel)->ImportData(&context, request, &response);
            ASSERT_TRUE(answered(response.statustype() == proto::korvane::ds::common::kNoError))
                << status.error_code() << " " << status.error_message() << " " << response.DebugString();
        }
        // Every unit stopped, the one-shot database unit last; the confirmation's Agree shows.
        EXPECT_TRUE(eventually([&] { return fileText(ledgerdState) == "inactive\n" && fileText(dbInitState) == "inactive\n"; },
                               std::chrono::seconds(60)));
        EXPECT_TRUE(eventually([&] { return buttonShownAt(grabScreen("master-" + what + "-agree"), 422, 474); },
                               std::chrono::seconds(30)));
        runBash("DISPLAY=" + screen.display + " xdotool mousemove 422 474 click 1");
        const std::string done = reset ? "DeviceResetController: Device reset successful" : "System database restore status:true";
        EXPECT_TRUE(eventually([&] { return fileText(keystonedLog).find(done, logMark) != std::string::npos; },
                               std::chrono::seconds(120)))
            << fileText(keystonedLog).substr(logMark);
        EXPECT_TRUE(eventually([&] { return buttonShownAt(grabScreen("master-" + what + "-result"), 512, 474); },
                               std::chrono::seconds(30)));
        // Still running: the stopped units, the one-shot database unit among them, are no end.
        EXPECT_EQ(output.all().find("exited with status", mark), std::string::npos) << output.all().substr(mark);
        runBash("DISPLAY=" + screen.display + " xdotool mousemove 512 474 click 1");
        const std::string again = reset ? "run.sh: the run's units are ready again" : "run.sh: korvane-ledgerd runs again (pid";
        EXPECT_TRUE(output.waitFor(again, std::chrono::seconds(180), mark)) << output.all().substr(mark);
        EXPECT_TRUE(eventually(backendAnswers, std::chrono::seconds(60)));
        EXPECT_EQ(output.all().find("run.sh: stopping", mark), std::string::npos) << output.all().substr(mark);
    }

    stopper.stop();
    EXPECT_EQ(run->handle.wait(), 0) << output.all();
}

// The run's cluster (durable) keeps every write it answered through a crash: single-row commits,
// each acknowledged before the next, then an immediate stop and a start on the same data.
TEST_F(Scripts, DurableClusterKeepsEveryAcknowledgedWriteThroughAnImmediateStop) {
    const std::string script = R"sh(set -e
export PG_PORT
source "$SOURCE/scripts/lib/pgcluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start durable >/dev/null
sql() { pg_as_owner "$PG_BIN/psql" -h "$PG_DIR" -p "$PG_PORT" -U postgres -d postgres -v ON_ERROR_STOP=1 -qAt "$@"; }
sql -c 'CREATE TABLE kept (n int)'
for n in $(seq 1 300); do echo "INSERT INTO kept VALUES ($n);"; done | sql
pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null
pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
  -o "-h $PG_HOST -p $PG_PORT -k $PG_DIR" start >/dev/null
echo "kept $(sql -c 'SELECT count(*) FROM kept')"
)sh";
    const ScriptRun run = runBash("SOURCE=" KORVANE_SOURCE_DIR " PG_PORT=" + freePort() + "\n" + script);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("kept 300\n"), std::string::npos) << run.output;
}

// A benchmark that prints "TARGET MISSED" is named at the end and fails the run.
TEST_F(Scripts, BenchNamesTheBenchmarksThatMissedTheirTarget) {
    const std::string build = scratch + "/build";
    std::filesystem::create_directories(build + "/bench/a");
    const std::string missing = build + "/bench/a/missing_bench";
    const std::string met = build + "/bench/a/met_bench";
    std::ofstream(missing) << "#!/bin/sh\necho '  rate 10/s: TARGET MISSED'\n";
    std::ofstream(met) << "#!/bin/sh\necho '  rate 99/s: target met'\n";
    for (const auto& program : {missing, met})
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const ScriptRun run = runScript("bench.sh", {}, {{"KORVANE_BUILD_DIR", build}});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("bench.sh: targets missed:\n  missing_bench:   rate 10/s: TARGET MISSED\n"),
              std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("  met_bench:"), std::string::npos) << run.output;
}

// A name that is no benchmark fails before anything runs, and --help prints the usage.
TEST_F(Scripts, BenchRefusesANameThatIsNoBenchmarkAndPrintsItsUsage) {
    const std::string build = scratch + "/build";
    std::filesystem::create_directories(build + "/bench/a");
    const std::string met = build + "/bench/a/met_bench";
    std::ofstream(met) << "#!/bin/sh\necho 'met_bench ran'\n";
    std::filesystem::permissions(met, std::filesystem::perms::owner_all);
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    for (const Case& c : {Case{{"no_such_bench"}, 1, "bench.sh: no benchmark named no_such_bench; the benchmarks: met_bench\n"},
                          Case{{"met_bench", "no_such_bench"}, 1, "bench.sh: no benchmark named no_such_bench;"},
                          Case{{"--help"}, 0, "usage: scripts/bench.sh [NAME...]"}}) {
        SCOPED_TRACE(c.args.back());
        const ScriptRun run = runScript("bench.sh", c.args, {{"KORVANE_BUILD_DIR", build}});
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("met_bench ran"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("pgcluster:"), std::string::npos) << run.output;
    }
}

// A name is checked against the benchmarks the tree defines, built or not, before anything is
// built (a build of this made-up tree would fail at once); a defined one not built is named with
// the target to build.
TEST_F(Scripts, BenchChecksANameAgainstTheTreesBenchmarksBeforeItBuilds) {
    const std::string build = scratch + "/build";
    std::filesystem::create_directories(build + "/bench/a");
    std::ofstream(build + "/CMakeCache.txt") << "CMAKE_BUILD_TYPE:STRING=" << "RelWithDebInfo\n";
    std::ofstream(build + "/build.ninja")
        << "build bench/a/linked_bench: CXX_EXECUTABLE_LINKER__linked_bench_RelWithDebInfo bench/a/CMakeFiles/linked_bench.dir/L.cpp.o\n";
    const std::string met = build + "/bench/a/met_bench";
    std::ofstream(met) << "#!/bin/sh\necho 'met_bench ran'\n";
    std::filesystem::permissions(met, std::filesystem::perms::owner_all);
    struct Case {
        std::vector<std::string> args;
        const char* noBuild;
        const char* says;
    };
    for (const Case& c : {Case{{"no_such_bench"}, "0", "bench.sh: no benchmark named no_such_bench; the benchmarks: linked_bench met_bench\n"},
                          Case{{"linked_bench"}, "1", "bench.sh: not built: linked_bench; build them (bash scripts/build.sh linked_bench)"}}) {
        SCOPED_TRACE(c.args.back());
        const ScriptRun run = runScript("bench.sh", c.args, {{"KORVANE_BUILD_DIR", build}, {"KORVANE_NO_BUILD", c.noBuild},
                                                            {"KORVANE_BUILD_TYPE", "RelWithDebInfo"}});
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        for (const char* step : {"ninja", "configuring", "met_bench ran", "pgcluster:"})
            EXPECT_EQ(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    }
}

namespace {

// Whether the process still runs (a zombie has ended).
bool alive(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto name = text.rfind(')');
    return name != std::string::npos && text.size() > name + 2 && text[name + 2] != 'Z';
}

// The kernel's reserved local ports, from its list of ranges ("a-b,c").
std::set<int> reservedPorts() {
    std::set<int> ports;
    std::stringstream list(fileText("/proc/sys/net/ipv4/ip_local_reserved_ports"));
    std::string range;
    while (std::getline(list, range, ',')) {
        if (range.find_first_of("0123456789") == std::string::npos) continue;
        const auto dash = range.find('-');
        const int first = std::stoi(range);
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int port = first; port <= last; ++port) ports.insert(port);
    }
    return ports;
}

// The processes run.sh names as "started NAME (pid N)": the three it starts and the units.
std::vector<int> startedProcesses(const std::string& text) {
    std::vector<int> pids;
    const std::regex started("started [\\w-]+ \\(pid (\\d+)\\)");
    for (std::sregex_iterator it(text.begin(), text.end(), started), end; it != end; ++it)
        pids.push_back(std::stoi((*it)[1].str()));
    return pids;
}

}  // namespace

// A connection held on the gateway's port, as one of the stack's own PostgreSQL sessions once held
// it: the gateway cannot listen (its unit restarts it every 2 s, within its start limit), and
// run.sh ends before it says the stack is ready, naming the address, the reason and the socket
// that holds the port.
TEST_F(Scripts, RunEndsBeforeReadyWhileAConnectionHoldsTheGatewaysPort) {
    Poco::Net::ServerSocket peer(Poco::Net::SocketAddress("127.0.0.1", 0));
    Poco::Net::StreamSocket held(Poco::Net::SocketAddress::IPv4);
    try {
        held.impl()->bind(Poco::Net::SocketAddress("127.0.0.1", 55000), false);
        held.connect(peer.address());
    } catch (const Poco::Exception& e) {
        GTEST_SKIP() << "the gateway's port is in use on this machine: " << e.displayText();
    }
    Poco::Net::StreamSocket accepted = peer.acceptConnection();

    const ScriptRun run = runToItsEnd(runEnv());
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_EQ(run.output.find("korvane-portald: ready"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Press Ctrl-C"), std::string::npos) << run.output;
    for (const char* line : {"run.sh: korvane-portald does not listen on port 55000 after 60 s; its last output:",
                             "systemctl: korvane-portald ended with status 70; restarting in 2 s",
                             "korvane-portald fatal error: Net Exception: Address already in use: 127.0.0.1:55000",
                             "run.sh: port 55000 is held by:", "run.sh: stopping"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// SIGKILL to run.sh's process group (a terminal closed hard) stops the whole stack, none of whose
// processes is in that group. A second run.sh started meanwhile waits, and follows once the first
// run's last process has ended. While a run lasts the gateway's port is reserved from the
// outgoing range (where the run may set that), and it is free again after.
TEST_F(Scripts, RunStopsWhenRunShIsKilledAndASecondRunFollowsIt) {
    const bool reservedBefore = reservedPorts().count(55000) > 0;
    auto first = startReadyRun(true);
    ASSERT_TRUE(first->ready) << first->text;
    RunStopper firstStopper{first->handle.id()};
    if (!reservedBefore) {
        if (first->text.find("reserved from the outgoing range") != std::string::npos) {
            EXPECT_EQ(reservedPorts().count(55000), 1u) << first->text;
        } else {
            EXPECT_NE(first->text.find("could not be reserved"), std::string::npos) << first->text;
        }
    }
    const std::vector<int> processes = startedProcesses(first->text);
    EXPECT_EQ(processes.size(), 8u) << first->text;
    const std::string runDir = firstMatch(first->text, "(/tmp/korvane-run\\.\\w+)/");
    const std::string pgPort = firstMatch(first->text, "pgcluster: PostgreSQL 15 on [^:]+:(\\d+)");
    ASSERT_FALSE(runDir.empty() || pgPort.empty()) << first->text;

    Poco::Pipe secondOut;
    Poco::ProcessHandle second = startScript("run.sh", {}, runEnv(), secondOut, KORVANE_SOURCE_DIR, true);
    RunStopper secondStopper{second.id()};
    Poco::PipeInputStream secondStream(secondOut);
    std::string secondText;
    ASSERT_TRUE(readUntil(secondStream, "run.sh: ", secondText));
    EXPECT_EQ(secondText, "run.sh: another run.sh runs on this machine; waiting for it to end\n");
    {
        SCOPED_TRACE("Ctrl-C of a run that waits");
        Poco::Pipe out;
        Poco::ProcessHandle waiting = startScript("run.sh", {}, runEnv(), out, KORVANE_SOURCE_DIR, true);
        Poco::PipeInputStream stream(out);
        std::string text;
        ASSERT_TRUE(readUntil(stream, "waiting for it to end", text)) << text;
        ::kill(-waiting.id(), SIGINT);
        Poco::StreamCopier::copyToString(stream, text);
        EXPECT_EQ(waiting.wait(), 0) << text;
        EXPECT_NE(text.find("run.sh: stopping; nothing of this run had started\n"), std::string::npos) << text;
    }

    ::kill(-first->handle.id(), SIGKILL);
    const bool secondReady = readUntil(secondStream, "Press Ctrl-C to stop.", secondText);
    for (const int pid : processes) EXPECT_FALSE(alive(pid)) << pid << " of the first run still runs";
    EXPECT_FALSE(Poco::File(runDir).exists()) << runDir;
    EXPECT_NE(runBash("/usr/lib/postgresql/15/bin/pg_isready -q -h 127.0.0.1 -p " + pgPort).code, 0);
    Poco::StreamCopier::copyToString(first->stream, first->text);
    first->handle.wait();
    EXPECT_NE(first->text.find("run.sh: run.sh was killed; stopping the stack"), std::string::npos) << first->text;
    EXPECT_NE(first->text.find("run.sh: stopping"), std::string::npos) << first->text;

    ASSERT_TRUE(secondReady) << secondText;
    secondStopper.stop();
    Poco::StreamCopier::copyToString(secondStream, secondText);
    EXPECT_EQ(second.wait(), 0) << secondText;
    if (!reservedBefore) {
        EXPECT_EQ(reservedPorts().count(55000), 0u);
    }
}

// SIGKILL to run.sh and to the stack's shell at once leaves the run's cluster running and its
// port reservations made: the next run stops that cluster (one of run.sh's own, by its folder) and
// takes the reservations back before it starts its own.
TEST_F(Scripts, RunStopsTheClusterAndTakesBackThePortsOfARunKilledOutright) {
    const bool reservedBefore = reservedPorts().count(55000) > 0;
    auto first = startReadyRun(true);
    ASSERT_TRUE(first->ready) << first->text;
    const std::string pgPort = firstMatch(first->text, "pgcluster: PostgreSQL 15 on [^:]+:(\\d+)");
    const std::string cluster = firstMatch(first->text, "pgcluster: PostgreSQL 15 on [^ ]+ \\(role dbuser\\), data in (\\S+)");
    const std::string runDir = firstMatch(first->text, "(/tmp/korvane-run\\.\\w+)/");
    ASSERT_FALSE(pgPort.empty() || cluster.empty() || runDir.empty()) << first->text;
    const bool reserved = first->text.find("reserved from the outgoing range") != std::string::npos;
    // The stack's shell is run.sh's one child.
    const std::string stack = firstMatch(fileText("/proc/" + std::to_string(first->handle.id()) + "/task/" +
                                                  std::to_string(first->handle.id()) + "/children"), "(\\d+)");
    ASSERT_FALSE(stack.empty());
    ::kill(std::stoi(stack), SIGKILL);
    ::kill(first->handle.id(), SIGKILL);
    first->handle.wait();
    const std::string isReady = "/usr/lib/postgresql/15/bin/pg_isready -q -h 127.0.0.1 -p " + pgPort;
    EXPECT_EQ(runBash(isReady).code, 0) << "the killed run's cluster stays";

    auto second = startReadyRun();
    RunStopper stopper{second->handle.id()};
    EXPECT_NE(second->text.find("run.sh: stopped the PostgreSQL server on port " + pgPort +
                                " that a run killed outright left (data in " + cluster + ")"),
              std::string::npos) << second->text;
    EXPECT_EQ(second->text.find("is already served by a PostgreSQL server"), std::string::npos) << second->text;
    EXPECT_EQ(second->text.find("taking back the ports") != std::string::npos, reserved) << second->text;
    EXPECT_TRUE(second->ready) << second->text;
    EXPECT_NE(runBash(isReady).code, 0);
    EXPECT_FALSE(std::filesystem::exists(cluster));
    stopper.stop();
    Poco::StreamCopier::copyToString(second->stream, second->text);
    EXPECT_EQ(second->handle.wait(), 0) << second->text;
    if (reserved && !reservedBefore) {
        EXPECT_EQ(reservedPorts().count(55000), 0u);
    }
    std::filesystem::remove_all(runDir);  // what such a run leaves besides
}
