// The screens as installed end-test commands: kvn_factoryprobe starts each in a real X window
// (a private Xvfb of the instrument's size), xdotool taps it, and the verdict is the reply.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <google/protobuf/util/json_util.h>

#include "korvane_datastructures_common.pb.h"

namespace {

// Each test gets its own X server and its own root folder, so no state passes from one test to the
// next. SetUp must have the display number before startCommand runs, because environment() hands
// it to the probe and to xdotool alike.
class ScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // With -displayfd the server picks a free display number itself and writes it to
        // descriptor 1, its standard output, so tests running side by side do not compete for a
        // fixed number.
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x600x24", "-nolisten", "tcp"});
        ASSERT_TRUE(xvfb.waitForStarted(10000));
        // At most 250 waits of 40 ms, about ten seconds. A printed "99" ends the loop and becomes
        // ":99" below, the form DISPLAY needs.
        for (int i = 0; i < 250 && display.isEmpty(); ++i) {
            xvfb.waitForReadyRead(40);
            display = QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed();
        }
        ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display";
        display.prepend(':');
        QDir().mkpath(root.path() + "/usr/bin");
        install("DISPLAY_PIXEL_TEST", KVN_PIXELCHECK);
        install("SET_TOUCHTEST", KVN_TOUCHCHECK);
    }
    void TearDown() override {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    // The installed program; on the instrument it runs on Wayland, here on the X server.
    void install(const QString& command, const QString& program) {
        const QString path = root.path() + "/usr/bin/kvn_prod_endtest_" + command;
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // exec replaces the shell, so the exit code and output the probe sees are those of the
        // program itself. The single quotes keep a path with spaces in one piece.
        script.write(QString("#!/bin/sh\nQT_QPA_PLATFORM=xcb exec '%1' \"$@\"\n").arg(program).toUtf8());
        script.close();
        // A newly written file is not executable, and without this bit the command could not be
        // started.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        environment.insert("HOME", root.path());
        environment.insert("KORVANE_ROOT", root.path());
        environment.insert("KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN_DIR);
        environment.insert("KORVANE_PLATFORM_STATE", root.path() + "/platform");
        // The software renderer needs no OpenGL, which a virtual X server may not offer.
        environment.insert("QT_QUICK_BACKEND", "software");
        return environment;
    }

    void xdotool(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start("xdotool", arguments);
        ASSERT_TRUE(tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    void tap(int x, int y) const {
        xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"});
        QThread::msleep(400);  // as an operator does: the next page has settled
    }

    // ASSERT_ macros only compile in functions returning void, so this one and reply() use EXPECT_
    // and carry on after a failure.
    std::unique_ptr<QProcess> startCommand(const QString& command, const QString& windowTitle) {
        auto probe = std::make_unique<QProcess>();
        probe->setProcessEnvironment(environment());
        probe->start(KVN_FACTORYPROBE, {command});
        EXPECT_TRUE(probe->waitForStarted(10000));
        // --sync blocks until a visible window with this title exists. A wrong title therefore
        // shows as a time-out of xdotool after 20 seconds.
        xdotool({"search", "--sync", "--onlyvisible", "--name", windowTitle});
        QThread::msleep(500);
        return probe;
    }

    static proto::korvane::ds::common::CmdExeStatus reply(QProcess& probe) {
        EXPECT_TRUE(probe.waitForFinished(30000));
        // The whole standard output must be one JSON message; any extra text there makes the parse
        // fail.
        const std::string text = probe.readAllStandardOutput().toStdString();
        proto::korvane::ds::common::CmdExeStatus status;
        EXPECT_TRUE(google::protobuf::util::JsonStringToMessage(text, &status).ok()) << text;
        return status;
    }

    QProcess xvfb;
    QString display;
    QTemporaryDir root;
};

}  // namespace

TEST_F(ScreenWindow, PixelTestTappedThroughItsPagesPasses) {
    auto probe = startCommand("DISPLAY_PIXEL_TEST", "START_DISPLAY_PIXEL_TEST");
    for (int page = 0; page < 5; ++page) tap(900, 100);
    tap(900, 100);  // the verdict page ignores taps beside its buttons
    EXPECT_EQ(probe->state(), QProcess::Running);
    // x is 348, left of the middle (512) of the 1024 pixel wide screen.
    tap(512 - 64 - 100, 300);  // "Passed"
    const auto status = reply(*probe);
    EXPECT_EQ(status.id(), "DISPLAY_PIXEL_TEST");
    EXPECT_EQ(status.cmd_execution_status(), "SUCCESSFUL");
    EXPECT_EQ(status.cmd_result(), "PASSED");
    EXPECT_EQ(probe->exitCode(), 0);
}

TEST_F(ScreenWindow, TouchTestFailsOnTheFourthMissedTap) {
    auto probe = startCommand("SET_TOUCHTEST", "TOUCH_SCREEN_TEST");
    for (int miss = 0; miss < 3; ++miss) tap(200, 450);
    EXPECT_EQ(probe->state(), QProcess::Running);
    tap(200, 450);
    // The wait for the program's end is the real check of the fourth tap: with no verdict it would
    // run out after 30 seconds.
    const auto status = reply(*probe);
    // The reply carries the screen's own id, not the command word SET_TOUCHTEST it was started
    // with.
    EXPECT_EQ(status.id(), "TOUCH_SCREEN_TEST");
    EXPECT_EQ(status.cmd_result(), "FAILED");
}
