#include "CommandsFixture.h"

using FinalizeCommands = CommandsFixture;

TEST_F(FinalizeCommands, EndtestFlagIsWrittenEmptyAndSynced) {
    const std::string flag = root() + "/mnt/emmc_config/prod_flags/.korvane-endtest-performed";
    EXPECT_EQ(outcome({"FINALIZE_ENDTEST"}), (CommandsFixture::Outcome{"ERROR", "Failed to setfinalize endtest flag"}))
        << "the flag directory is not created";
    QDir().mkpath(QFileInfo(QString::fromStdString(flag)).path());
    std::ofstream(flag) << "old";
    EXPECT_EQ(outcome({"FINALIZE_ENDTEST", "extra"}), (CommandsFixture::Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(QFileInfo(QString::fromStdString(flag)).size(), 0);
    const auto sudo = calls("sudo");
    ASSERT_FALSE(sudo.empty());
    EXPECT_EQ(sudo.back(), root() + "/programs/sync");
}

TEST_F(FinalizeCommands, SensorManagerActions) {
    const std::vector<std::pair<QStringList, CommandsFixture::Outcome>> cases = {
        {{"CONTROL_SENSORMANAGER"}, {"ERROR", "Expected exactly one action argument <START|STOP>."}},
        {{"CONTROL_SENSORMANAGER", "START", "STOP"}, {"ERROR", "Expected exactly one action argument <START|STOP>."}},
        {{"CONTROL_SENSORMANAGER", "start"}, {"ERROR", "Unrecognized action 'start'. Expected START or STOP."}},
        {{"CONTROL_SENSORMANAGER", "START"}, {"SUCCESSFUL", "PASSED"}},
        {{"CONTROL_SENSORMANAGER", "STOP"}, {"SUCCESSFUL", "PASSED"}},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    const auto systemctl = calls("systemctl");
    ASSERT_EQ(systemctl.size(), 2u) << "argument errors run nothing";
    EXPECT_EQ(systemctl[0], "start\tkorvane-probelinkd.service");
    EXPECT_EQ(systemctl[1], "stop\tkorvane-probelinkd.service");
    answer("systemctl-stop", "exit", "1");
    EXPECT_EQ(outcome({"CONTROL_SENSORMANAGER", "STOP"}), (CommandsFixture::Outcome{"ERROR", "Failed to STOP korvane-probelinkd"}));
}
