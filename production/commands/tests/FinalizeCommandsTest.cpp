#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>

#include "FactoryProbeFixture.h"
#include "LogbookReader.h"

namespace {
class FinalizeCommands : public FactoryProbeFixture {
protected:
    std::pair<std::string, std::string> outcome(const QStringList& arguments) const {
        const Run run = probe(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
        const std::string status = reply.value("cmd_execution_status").toString().toStdString();
        return {status, reply.value(status == "ERROR" ? "debug_info" : "cmd_result").toString().toStdString()};
    }
    std::string state() const { return root() + "/platform-state"; }
};
using Outcome = std::pair<std::string, std::string>;
}  // namespace

TEST_F(FinalizeCommands, EndtestFlagIsWrittenEmptyAndSynced) {
    const std::string flag = root() + "/mnt/emmc_config/prod_flags/.korvane-endtest-performed";
    EXPECT_EQ(outcome({"FINALIZE_ENDTEST"}), (Outcome{"ERROR", "Failed to setfinalize endtest flag"}))
        << "the flag directory is not created";
    QDir().mkpath(QFileInfo(QString::fromStdString(flag)).path());
    std::ofstream(flag) << "old";
    EXPECT_EQ(outcome({"FINALIZE_ENDTEST", "extra"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(QFileInfo(QString::fromStdString(flag)).size(), 0);
    const auto sudo = korvane::tools::prod::ReadNonEmptyLines(state() + "/sudo.calls");
    ASSERT_FALSE(sudo.empty());
    EXPECT_EQ(sudo.back(), std::string(KORVANE_PLATFORM_BIN_DIR) + "/sync");
}

TEST_F(FinalizeCommands, SensorManagerActions) {
    const std::vector<std::pair<QStringList, Outcome>> cases = {
        {{"CONTROL_SENSORMANAGER"}, {"ERROR", "Expected exactly one action argument <START|STOP>."}},
        {{"CONTROL_SENSORMANAGER", "START", "STOP"}, {"ERROR", "Expected exactly one action argument <START|STOP>."}},
        {{"CONTROL_SENSORMANAGER", "start"}, {"ERROR", "Unrecognized action 'start'. Expected START or STOP."}},
        {{"CONTROL_SENSORMANAGER", "START"}, {"SUCCESSFUL", "PASSED"}},
        {{"CONTROL_SENSORMANAGER", "STOP"}, {"SUCCESSFUL", "PASSED"}},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    auto calls = korvane::tools::prod::ReadNonEmptyLines(state() + "/systemctl.calls");
    ASSERT_EQ(calls.size(), 2u) << "argument errors run nothing";
    EXPECT_EQ(calls[0], "start\tkorvane-probelinkd.service");
    EXPECT_EQ(calls[1], "stop\tkorvane-probelinkd.service");
    std::ofstream(state() + "/systemctl-stop.exit") << "1";
    EXPECT_EQ(outcome({"CONTROL_SENSORMANAGER", "STOP"}), (Outcome{"ERROR", "Failed to STOP korvane-probelinkd"}));
}
