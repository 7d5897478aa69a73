#include "systeminfo/Reboot.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using korvane::systeminfo::SystemPrograms;
using korvane::systeminfo::test::TestRoot;

SystemPrograms standIn(const TestRoot& root, int exitCode) {
    SystemPrograms programs;
    programs.reboot.program =
        root.script("/bin/sudo", "echo \"$@\" > \"$(dirname \"$0\")/calls\"\nexit " + std::to_string(exitCode));
    return programs;
}

TEST(Reboot, OnTheInstrumentRunsTheRebootCommandWithoutAShell) {
    TestRoot root;
    EXPECT_EQ(korvane::systeminfo::rebootIfTargetHardware(true, standIn(root, 0)), 0);
    EXPECT_EQ(root.read("/bin/calls"), "systemctl reboot --no-wall\n");
    EXPECT_EQ(korvane::systeminfo::rebootIfTargetHardware(true, standIn(root, 3)), 3);
}

TEST(Reboot, ElsewhereDoesNothing) {
    TestRoot root;
    EXPECT_EQ(korvane::systeminfo::rebootIfTargetHardware(false, standIn(root, 3)), 0);
    EXPECT_FALSE(std::filesystem::exists(root("/bin/calls")));
}

TEST(Reboot, ProgramThatCannotStartIsReported) {
    SystemPrograms programs;
    programs.reboot.program = "/nonexistent/sudo";
    EXPECT_EQ(korvane::systeminfo::rebootIfTargetHardware(true, programs), -2);
}

}  // namespace
