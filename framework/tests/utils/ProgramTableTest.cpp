#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

#include "StandIn.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using korvane::utils::ProgramTable;

class ProgramTableTest : public testing::Test {
protected:
    void TearDown() override {
        ProgramTable::clearStandIns();
        unsetenv(ProgramTable::PROGRAM_DIR_VARIABLE);
    }
    QTemporaryDir directory;
};

TEST_F(ProgramTableTest, ProgramDirectoryHoldsStandInsOfTheSameBaseName) {
    RecordingStandIn timedatectl(directory.path(), "timedatectl");
    RecordingStandIn script(directory.path(), "kvn_sys_crypt.sh");
    EXPECT_EQ(ProgramTable::resolve("timedatectl"), "timedatectl");
    setenv(ProgramTable::PROGRAM_DIR_VARIABLE, directory.path().toUtf8().constData(), 1);
    EXPECT_EQ(ProgramTable::resolve("timedatectl"), timedatectl.path());
    // Only the base name is looked up in the directory, so a program given by full path can be
    // replaced too.
    EXPECT_EQ(ProgramTable::resolve("/usr/bin/kvn_sys_crypt.sh"), script.path());
    EXPECT_EQ(ProgramTable::resolve("networkctl"), "networkctl");  // absent: the name itself
    EXPECT_EQ(ProgramTable::resolve("/usr/bin/absent.sh"), "/usr/bin/absent.sh");
    ProgramTable::setStandIn("timedatectl", "/bin/true");  // a stand-in set by a test wins
    EXPECT_EQ(ProgramTable::resolve("timedatectl"), "/bin/true");
}

TEST(ProcessRunner, StandardInputAndBothOutputsAreCarried) {
    korvane::utils::ProcessRequest request;
    request.program = "/bin/sh";
    // cat ends before echo starts, which fixes the order of the merged text below: "in put"
    // followed by "err\n".
    request.arguments = QStringList{"-c", "cat; echo err >&2"};
    request.standardInput = "in put";
    auto outcome = korvane::utils::runProcess(request);
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(outcome.standardOutput, QByteArray("in put"));
    EXPECT_EQ(outcome.standardError, QByteArray("err\n"));
    request.mergeStandardError = true;
    outcome = korvane::utils::runProcess(request);
    EXPECT_EQ(outcome.standardOutput, QByteArray("in puterr\n"));
}
