/*
 * Tests the reboot call without rebooting: ProgramTable is told to use a harmless script in place
 * of sudo, and the script leaves its arguments in a file that the tests read.
 */
#include "systeminfo/Reboot.h"

#include "utils/ProgramTable.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using korvane::systeminfo::rebootIfTargetHardware;
using korvane::systeminfo::test::TestRoot;
using korvane::utils::ProgramTable;

// sudo stands in as a script that records its arguments and exits with the given status.
class Reboot : public ::testing::Test {
protected:
    void TearDown() override { ProgramTable::clearStandIns(); }

    // The script writes its arguments to "calls" in its own directory, so that file exists only if
    // the script has run.
    void standIn(int exitCode) {
        ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO,
                                 root.script("/bin/sudo", "echo \"$@\" > \"$(dirname \"$0\")/calls\"\nexit " +
                                                              std::to_string(exitCode)));
    }

    TestRoot root;
};

TEST_F(Reboot, OnTheInstrumentRunsTheRebootCommandWithoutAShell) {
    standIn(0);
    EXPECT_EQ(rebootIfTargetHardware(true), 0);
    EXPECT_EQ(root.read("/bin/calls"), "systemctl reboot --no-wall\n");
    // A status other than 0 shows that the program's own exit code is handed back.
    standIn(3);
    EXPECT_EQ(rebootIfTargetHardware(true), 3);
}

TEST_F(Reboot, ElsewhereDoesNothing) {
    // Status 3 would show up in the result if the script were run after all.
    standIn(3);
    EXPECT_EQ(rebootIfTargetHardware(false), 0);
    EXPECT_FALSE(std::filesystem::exists(root("/bin/calls")));
}

TEST_F(Reboot, ProgramThatCannotStartIsReported) {
    ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO, root("/bin/no-such-sudo"));
    // -1 cannot be mistaken for an exit status, which lies between 0 and 255.
    EXPECT_EQ(rebootIfTargetHardware(true), -1);
}

}  // namespace
