/*
 * Tests the command line tool from outside: each test runs the built program, in most cases after
 * planting small shell scripts as installed commands, and checks its output, exit code and logbook
 * lines. The fixture supplies the root directory, the home directory and the environment, so a
 * test sees the lines of its own runs. Logbook lines are read back through the parser, and
 * lastLine() picks the newest.
 */
#include <QDir>
#include <QThread>

#include <csignal>

#include "FactoryProbeFixture.h"
#include "LogbookParser.h"
#include "LogbookReader.h"
#include "ProcessTree.h"

using namespace korvane::tools::prod;

namespace {
// An empty logbook gives a default line, so a missing entry shows up as a failed comparison and
// not as a read past the end.
ParsedLogbookLine lastLine(const std::vector<std::string>& lines) {
    return lines.empty() ? ParsedLogbookLine{} : ParseLogbookLine(lines.back());
}
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

using EndtestCli = FactoryProbeFixture;

TEST_F(EndtestCli, WithoutCommandReportsAnErrorAndLogsNothing) {
    // An option without a command word is treated like no arguments at all, and --detail adds no
    // detail because nothing ran.
    for (const QStringList& arguments : {QStringList{}, QStringList{"--detail"}}) {
        const Run run = probe(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(contains(run.out, "\"debug_info\": \"No command specified\"")) << run.out;
        EXPECT_TRUE(contains(run.out, "\"cmd_execution_status\": \"ERROR\"")) << run.out;
        EXPECT_FALSE(contains(run.out, "\"detail\""));
    }
    EXPECT_TRUE(logbookLines().empty());
}

TEST_F(EndtestCli, ListingRunsNoCommandAndOpensNoLog) {
    const std::string marker = root() + "/ran";
    // The marker file would appear if the listing also ran the command named after -l.
    plantCommand("TOUCH", "touch " + marker);
    const Run run = probe({"-l", "TOUCH", "x"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(contains(run.out, "\nAsynchronous Command Execution: \n\n"));
    EXPECT_TRUE(contains(run.out, "List of supported commands:\n"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
    // The tool's own log goes to the home directory, as the unknown-word test shows, so an empty
    // directory means that no log was opened.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(logbookLines().empty());

    const Run help = probe({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The parser wraps its help at the terminal's width, where the program's path falls.
    const std::string words = QString::fromStdString(help.out).simplified().toStdString();
    for (const char* text : {"Orvel Trellium Production Support Interface Tool for imx8mm-qmt0391 based device.",
                             "list all integrated commands.", "SET_SERIAL <serial_number>"}) {
        EXPECT_TRUE(contains(words, text)) << help.out;
    }
}

TEST_F(EndtestCli, UnknownWordFailsWithExitOneAndAnErrorLine) {
    // The three words are an unknown name, the start prefix with no command behind it, and a name
    // in lower case.
    for (const QString word : {"NO_SUCH_COMMAND", "X_ASYNC_START_", "no_such"}) {
        const Run run = probe({word});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(contains(run.out, "\"debug_info\": \"Unsupported command\"")) << run.out;
        EXPECT_TRUE(contains(run.out, "\"id\": \"" + word.toStdString() + "\"")) << run.out;
    }
    const auto lines = logbookLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lastLine(lines).result, "ERROR");
    // Without arguments there is no args field, so info comes first.
    EXPECT_EQ(lastLine(lines).extra.at(0), (std::pair<std::string, std::string>{"info", "Unsupported command"}));
    EXPECT_TRUE(QFile::exists(home.path() + "/korvane-korvane-factoryprobe.log"));
}

// Each caller family names the caller in the logbook; the REST server's wins over the other,
// whole, when both are set.
TEST_F(EndtestCli, LogbookNamesTheCallerOfEitherFamily) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const std::vector<std::pair<std::string, std::string>> prod{{"KVN_PROD_LOGBOOK_VIA", "bench"},
                                                                {"KVN_PROD_LOGBOOK_CLIENT", "10.0.0.9"},
                                                                {"KVN_PROD_LOGBOOK_LOCAL", "line-2"},
                                                                {"KVN_PROD_LOGBOOK_WEB_USER", "otto"}};
    // Two of the four variables are left out on purpose: in the "both" case, local and web_user
    // must stay absent and not be filled from the other family.
    const std::vector<std::pair<std::string, std::string>> rest{{"KVN_FACTORYLOG_VIA", "rest"},
                                                                {"KVN_FACTORYLOG_CLIENT", "10.0.0.7"}};
    struct Case {
        const char* name;
        bool prod;
        bool rest;
        Fields caller;
    };
    const Case cases[] = {
        {"none", false, false, {}},
        {"prod", true, false, {{"via", "bench"}, {"client", "10.0.0.9"}, {"local", "line-2"}, {"web_user", "otto"}}},
        {"rest", false, true, {{"via", "rest"}, {"client", "10.0.0.7"}}},
        {"both", true, true, {{"via", "rest"}, {"client", "10.0.0.7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment extra;
        if (c.prod)
            for (const auto& [name, value] : prod) extra.insert(QString::fromStdString(name), QString::fromStdString(value));
        if (c.rest)
            for (const auto& [name, value] : rest) extra.insert(QString::fromStdString(name), QString::fromStdString(value));
        probe({"NO_SUCH_COMMAND"}, extra);
        // The logbook grows from case to case, so the newest line belongs to the run just made.
        const ParsedLogbookLine line = lastLine(logbookLines());
        ASSERT_TRUE(line.ok);
        ASSERT_GE(line.extra.size(), 2u);  // info, ms, then the caller
        EXPECT_EQ(Fields(line.extra.begin() + 2, line.extra.end()), c.caller);
    }
}

TEST_F(EndtestCli, InstalledCommandGetsItsArgumentsWhole) {
    const std::string argsFile = root() + "/args";
    // The script writes each argument in brackets on its own line, which makes spaces and empty
    // arguments visible, and then prints padded text to show the trimming.
    plantCommand("ECHO", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + argsFile +
                             "\nprintf '  text \\n'");
    // The -l stands after the command word, so it belongs to the command and does not ask for the
    // listing.
    const Run run = probe({"ECHO", "-l", "a b", "say \"hi\"", "--x=1", ""});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "text\n");
    EXPECT_EQ(ReadNonEmptyLines(argsFile), (std::vector<std::string>{"[-l]", "[a b]", "[say \"hi\"]", "[--x=1]", "[]"}));
    const ParsedLogbookLine line = lastLine(logbookLines());
    ASSERT_TRUE(line.ok);
    EXPECT_EQ(line.action, "ECHO");
    // The program exits with 0, but its plain text is no readable status, so the run is logged as
    // an error while the text still reaches the caller.
    EXPECT_EQ(line.result, "ERROR");
    // The trailing space comes from the last argument, which is empty: the separator is added
    // before it all the same.
    EXPECT_EQ(line.extra.at(0), (std::pair<std::string, std::string>{"args", "-l a b say \"hi\" --x=1 "}));
    EXPECT_EQ(line.extra.at(1), (std::pair<std::string, std::string>{"info", "reply not readable"}));
}

TEST_F(EndtestCli, RepliesOfInstalledProgramsReachTheLogbook) {
    // One program prints nothing, one adds an unknown field and exits with 2, and one kills itself
    // after printing.
    plantCommand("EMPTY", "exit 3");
    plantCommand("EXTRA", "printf '{\"id\":\"EXTRA\",\"cmd_execution_status\":\"SUCCESSFUL\","
                          "\"cmd_result\":\"FAILED\",\"later\":1}'\nexit 2");
    plantCommand("CRASH", "echo reply\nkill -9 $$");
    Run run = probe({"EMPTY"});
    // The tool itself ends with 0 although the program exited with 3; that code is told in the
    // reply text.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(contains(run.out, "external command exited with code 3 without a reply")) << run.out;
    run = probe({"EXTRA"});
    EXPECT_EQ(run.exitCode, 0);
    // Neither the unknown field nor exit code 2 turns this into an error: the result comes from
    // cmd_result.
    EXPECT_EQ(lastLine(logbookLines()).result, "FAILED");
    run = probe({"--detail", "CRASH"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(contains(run.out, "\"crashed\":true")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"origin\":\"installed\"")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"stdout\":\"reply\"")) << run.out;
    // One line for each of the three runs, the crashed one included.
    EXPECT_EQ(logbookLines().size(), 3u);
}

TEST_F(EndtestCli, SigintStopsTheProgramTreeAndEndsTheToolBySigint) {
    const std::string pids = root() + "/pids";
    // Three processes write down their pids: an inner shell that ignores SIGTERM, its sleep, which
    // inherits that, and a plain sleep. The first two live through the grace time and need
    // SIGKILL.
    plantCommand("TREE", "sh -c 'trap \"\" TERM; sleep 30 & echo $! >> " + pids + "; wait' &\n"
                         "echo $! >> " + pids + "\nsleep 30 &\necho $! >> " + pids + "\nwait");
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(KVN_FACTORYPROBE, {"TREE"});
    ASSERT_TRUE(tool.waitForStarted());
    // The signal may go out once all three pids are written, or part of the tree would go
    // unchecked; the wait is 4 seconds at most.
    for (int i = 0; i < 400 && ReadNonEmptyLines(pids).size() < 3; ++i) QThread::msleep(10);
    ASSERT_EQ(ReadNonEmptyLines(pids).size(), 3u);
    kill(static_cast<pid_t>(tool.processId()), SIGINT);
    // Ten seconds leave ample room for the 1000 ms of grace and the up to 1000 ms of waiting after
    // SIGKILL.
    ASSERT_TRUE(tool.waitForFinished(10000));
    // Qt reports an end by signal as a crash, with the signal number as the exit code.
    EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(tool.exitCode(), SIGINT);
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
    // A killed process lingers until its new parent has reaped it.
    for (const auto& pid : ReadNonEmptyLines(pids)) {
        bool alive = IsProcessAlive(std::stoi(pid));
        for (int i = 0; i < 200 && alive; ++i) {
            QThread::msleep(10);
            alive = IsProcessAlive(std::stoi(pid));
        }
        EXPECT_FALSE(alive) << pid;
    }
    // The tool ends by the signal before it prints a reply or writes a logbook line.
    EXPECT_TRUE(logbookLines().empty());
}

TEST_F(EndtestCli, ListingMatchesTheGoldenTextsAndLookupOrderHolds) {
    QFile golden(COMMAND_LIST_GOLDEN);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(probe({"-l"}).out, golden.readAll().toStdString());
    plantCommand("WHO", "echo bin");
    EXPECT_EQ(probe({"WHO"}).out, "bin\n");
    // Planted second, the program under share is the one that answers, although the first is still
    // there.
    plant("/usr/share/korvane/prod/kvn_prod_endtest_WHO", "echo share");
    EXPECT_EQ(probe({"WHO"}).out, "share\n");
    // Command names are case-sensitive.
    EXPECT_EQ(probe({"who"}).exitCode, 1);
    // A listed row without a handler runs only as an installed program.
    EXPECT_TRUE(contains(probe({"SET_TOUCHTEST"}).out, "Unsupported command"));
}
