#include <QThread>

#include <csignal>

#include "ExternalCmdHandler.h"
#include "FactoryProbeFixture.h"
#include "LogbookReader.h"
#include "ProcessTree.h"

using namespace korvane::tools::prod;

using ExternalRun = FactoryProbeFixture;

TEST_F(ExternalRun, OverrunStopsTheWholeTreeAlsoAGrandchildIgnoringSigterm) {
    const std::string pids = root() + "/pids";
    const std::string program = plant("/usr/bin/slow", "sh -c 'trap \"\" TERM; echo $$ >> " + pids +
                                                           "; while :; do sleep 0.05; done' &\nwait");
    ExternalCmdHandler handler("SLOW", "SLOW", program, std::nullopt, 500);
    const std::string reply = handler.Execute({});
    EXPECT_NE(reply.find("\"cmd_execution_status\": \"ERROR\""), std::string::npos) << reply;
    ASSERT_EQ(ReadNonEmptyLines(pids).size(), 1u);
    const int grandchild = std::stoi(ReadNonEmptyLines(pids).front());
    EXPECT_FALSE(IsProcessAlive(grandchild));
    ASSERT_TRUE(handler.GetLastRun().has_value());
    EXPECT_GE(handler.GetLastRun()->duration_ms, 500);
    // The previous signal actions are back.
    struct sigaction action {};
    sigaction(SIGINT, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(ExternalRun, GoesThroughSudoAndTheLauncher) {
    const std::string program = plant("/usr/bin/ok", "echo done");
    ExternalCmdHandler handler("OK", "OK", program, std::nullopt, 5000);
    EXPECT_EQ(handler.Execute({"a b"}), "done");
    const auto sudoCalls = ReadNonEmptyLines(root() + "/platform-state/sudo.calls");
    ASSERT_EQ(sudoCalls.size(), 1u);
    EXPECT_EQ(sudoCalls[0], std::string("-u\tinstrument\t") + KORVANE_PLATFORM_BIN_DIR + "/kvn_qt_launcher\t" +
                                program + "\ta b");
    EXPECT_EQ(ReadNonEmptyLines(root() + "/platform-state/kvn_qt_launcher.calls").size(), 1u);
}
