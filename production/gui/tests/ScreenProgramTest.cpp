// The screen programs as the end-test command line starts them: help, signals, the one-run lock,
// a document that does not load, and the verdict record.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <string>

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <functional>

#include "ExternalCmdGuiController.h"
#include "korvane_datastructures_common.pb.h"

namespace {

struct Program {
    std::string path;
    std::string command;
    std::string help;
};

const std::vector<Program> kPrograms{
    {KVN_TONECHECK, "SET_SOUNDTEST", "SET_SOUNDTEST                To start the sound output test."},
    {KVN_TOUCHCHECK, "TOUCH_SCREEN_TEST", "TOUCH_SCREEN_TEST           To start the screen test."},
    {KVN_PIXELCHECK, "DISPLAY_PIXEL_TEST", "DISPLAY_PIXEL_TEST           To start the display pixel test."},
};

class ScreenProgram : public ::testing::Test {
protected:
    QTemporaryDir home;

    std::unique_ptr<QProcess> start(const std::string& program, const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN_DIR);
        environment.insert("KORVANE_PLATFORM_STATE", home.path() + "/platform");
        process->setProcessEnvironment(environment);
        process->start(QString::fromStdString(program), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // Every log line the programs wrote into the home directory.
    QString logText() const {
        QString text;
        for (const auto& entry : QDir(home.path()).entryInfoList({"*.log"}, QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    void clearLogs() const {
        for (const auto& entry : QDir(home.path()).entryInfoList({"*.log"}, QDir::Files)) QFile::remove(entry.filePath());
    }

    // Waits until the program logged its start, so it holds its lock and its signals are caught.
    bool waitForStartLine(const std::string& command) {
        const QString line = QString::fromStdString("prod-endtest-cli command " + command + " started");
        for (int i = 0; i < 500; ++i) {
            if (logText().contains(line)) return true;
            QThread::msleep(20);
        }
        return false;
    }
};

}  // namespace

TEST_F(ScreenProgram, HelpOptionPrintsTheHelpTextAndOpensNoWindow) {
    for (const auto& program : kPrograms) {
        auto process = start(program.path, {"-u"});
        ASSERT_TRUE(process->waitForFinished(20000)) << program.command;
        EXPECT_EQ(process->exitCode(), 0) << program.command;
        EXPECT_EQ(process->readAllStandardOutput().toStdString(), program.help + "\n");
        EXPECT_TRUE(logText().contains(QString::fromStdString("prod-endtest-cli command " + program.command +
                                                               " started with parameters: " + program.path + " -u ")))
            << logText().toStdString();
    }
}

// The loudspeaker test sets its volume through sudo only for the screen: help, version and the
// command text run nothing.
TEST_F(ScreenProgram, HelpAndVersionRunNoProgram) {
    for (const char* option : {"--help", "-h", "--version", "-u"}) {
        auto process = start(KVN_TONECHECK, {option});
        ASSERT_TRUE(process->waitForFinished(20000)) << option;
        EXPECT_EQ(process->exitCode(), 0) << option;
        EXPECT_FALSE(process->readAllStandardOutput().isEmpty()) << option;
        EXPECT_FALSE(QFile::exists(home.path() + "/platform/sudo.calls")) << option;
    }
}

TEST_F(ScreenProgram, StopSignalsEndTheScreenWithZeroAndNoRecord) {
    for (const int signal : {SIGTERM, SIGINT}) {
        for (const auto& program : kPrograms) {
            auto process = start(program.path);
            ASSERT_TRUE(waitForStartLine(program.command)) << program.command;
            ::kill(static_cast<pid_t>(process->processId()), signal);
            ASSERT_TRUE(process->waitForFinished(20000)) << program.command;
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << program.command;
            EXPECT_EQ(process->exitCode(), 0) << program.command;
            EXPECT_EQ(process->readAllStandardOutput().toStdString(), "") << program.command;
            clearLogs();
        }
    }
}

TEST_F(ScreenProgram, OneRunOfACommandAtATime) {
    auto first = start(KVN_PIXELCHECK);
    ASSERT_TRUE(waitForStartLine("DISPLAY_PIXEL_TEST"));
    auto other = start(KVN_TOUCHCHECK, {"-u"});
    EXPECT_TRUE(other->waitForFinished(20000)) << "another test program is not held up";
    auto second = start(KVN_PIXELCHECK, {"-u"});
    EXPECT_FALSE(second->waitForFinished(1500)) << "the second run waits for the first";
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(20000));
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput().toStdString(), kPrograms[2].help + "\n");
}

TEST_F(ScreenProgram, ADocumentThatDoesNotLoadEndsWithMinusOneAndNoRecord) {
    auto process = start(BROKEN_DOCUMENT_PROGRAM);
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 255);
    EXPECT_EQ(process->readAllStandardOutput().toStdString(), "");
}

TEST(ExternalCmdGuiController, EachVerdictPrintsOneRecordAndEndsTheLoopWithZero) {
    struct Case {
        std::function<void(korvane::tools::prod::ExternalCmdGuiController&)> verdict;
        std::string result;
    };
    const std::vector<Case> cases{
        {[](auto& c) { c.exitPASSED(); },
         "PASSED"},
        {[](auto& c) { c.exitFAILED(); },
         "FAILED"},
        {[](auto& c) { c.exitRESULT("12.5"); },
         "12.5"},
    };
    for (const auto& c : cases) {
        korvane::tools::prod::ExternalCmdGuiController controller("TOUCH_SCREEN_TEST", nullptr);
        QTimer::singleShot(0, [&] { c.verdict(controller); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        testing::internal::CaptureStdout();
        const int result = QCoreApplication::exec();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        proto::korvane::ds::common::CmdExeStatus record;
        ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(printed, &record).ok()) << printed;
        EXPECT_EQ(record.id(), "TOUCH_SCREEN_TEST");
        EXPECT_EQ(record.cmd_execution_status(), "SUCCESSFUL");
        EXPECT_EQ(record.cmd_result(), c.result);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '{'), 1) << "one record";
    }
}
