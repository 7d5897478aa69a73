#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "LogbookParser.h"
#include "utils/ProcessRunner.h"

using namespace korvane::tools::prod;

namespace {

const std::string kUsage =
    "usage: kvn_factorylog [--file <path>] <source> <action> <PASSED|FAILED|ERROR|WARNING|INFO> "
    "[key=value ...]\nAdds one line to the production logbook (/mnt/emmc_config/prod_log/kvn-factorylog.log).\n";

struct Outcome {
    int exitCode;
    std::string standardError;
};

Outcome factorylog(const QStringList& arguments) {
    korvane::utils::ProcessRequest request;
    request.program = KVN_FACTORYLOG;
    request.arguments = arguments;
    request.finishTimeoutMs = 10000;
    const auto outcome = korvane::utils::runProcess(request);
    return {outcome.status(), outcome.standardError.toStdString()};
}

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class FactoryLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.path() + "/kvn-factorylog.log"; }
    QStringList withFile(const QStringList& arguments) const { return QStringList{"--file", file()} + arguments; }
};

}  // namespace

TEST_F(FactoryLog, AppendsOneLineFromItsArguments) {
    const Outcome run = factorylog(withFile({"prodtest", "start", "passed", "lot=7", "empty=", "expr=a=b", "--file=x"}));
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    const auto written = lines(file().toStdString());
    ASSERT_EQ(written.size(), 1u);
    const auto line = ParseLogbookLine(written[0]);
    ASSERT_TRUE(line.ok) << line.error << ": " << written[0];
    EXPECT_EQ(line.src, "prodtest");
    EXPECT_EQ(line.action, "start");
    EXPECT_EQ(line.result, "PASSED");
    const LogbookFields expected{{"lot", "7"}, {"empty", ""}, {"expr", "a=b"}, {"--file", "x"}};
    EXPECT_EQ(line.extra, expected);
}

TEST_F(FactoryLog, ResultWordsInAnyCase) {
    for (const QString word : {"warning", "Warning", "WARNING", "refused", "Info"}) {
        ASSERT_EQ(factorylog(withFile({"src", "act", word})).exitCode, 0) << word.toStdString();
    }
    const auto written = lines(file().toStdString());
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(ParseLogbookLine(written[0]).result, "WARNING");
    EXPECT_EQ(ParseLogbookLine(written[1]).result, "WARNING");
    EXPECT_EQ(ParseLogbookLine(written[3]).result, "REFUSED");
    EXPECT_EQ(ParseLogbookLine(written[4]).result, "INFO");
}

TEST_F(FactoryLog, CommandLineErrorsPrintTheUsageAndWriteNothing) {
    const std::vector<QStringList> refused{
        {},
        {"src"},
        {"src", "act"},
        withFile({}),
        withFile({"src", "act"}),
        withFile({"src", "act", "5"}),
        withFile({"src", "act", "PASS"}),
        withFile({"src", "act", "PASSED", "lot=7", "=x"}),
        withFile({"src", "act", "PASSED", "novalue"}),
    };
    for (const auto& arguments : refused) {
        const Outcome run = factorylog(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.standardError, kUsage) << arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(FactoryLog, FileOptionCountsOnlyAsTheFirstArgument) {
    const Outcome run = factorylog(withFile({"src", "--file", "INFO"}));
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const auto line = ParseLogbookLine(lines(file().toStdString()).at(0));
    EXPECT_EQ(line.src, "src");
    EXPECT_EQ(line.action, "--file");
}

TEST_F(FactoryLog, AnUnwritableFileFailsWithItsPath) {
    const QString missing = dir.path() + "/no-such-dir/log";
    const Outcome run = factorylog({"--file", missing, "src", "act", "ERROR"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, "kvn_factorylog: cannot write " + missing.toStdString() + "\n");
}
