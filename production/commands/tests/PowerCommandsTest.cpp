#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include "CommandsFixture.h"
#include "PowerPidFile.h"

namespace {

using Outcome = std::pair<std::string, std::string>;
const Outcome kPassed{"SUCCESSFUL", "PASSED"};

class PowerCommands : public CommandsFixture {
protected:
    std::string pidFile() const { return root() + "/run/kvn-endtest/power-high.pid"; }
    bool exists(const std::string& path) const { return QFileInfo::exists(QString::fromStdString(path)); }
    // Waits until both loads have started.
    bool loadsRunning() const {
        QElapsedTimer timer;
        timer.start();
        // Each load's pid file shows that it has started. Both are needed before a test interferes
        // with the run, and the ten-second limit turns a load that never starts into a failure
        // rather than a hang.
        while (!(exists(state() + "/stress-ng.pid") && exists(state() + "/glmark2-es2-wayland.pid"))) {
            if (timer.hasExpired(10000)) return false;
            QThread::msleep(20);
        }
        return true;
    }
    std::string lastCall(const std::string& name) const {
        const auto lines = calls(name);
        return lines.empty() ? std::string() : lines.back();
    }
    // Gives the output of a process the test started itself the same form as outcome. The
    // explanation of an error is in debug_info, any other result in cmd_result.
    static Outcome parse(const std::string& out) {
        const QJsonObject status = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
        const std::string execution = text(status, "cmd_execution_status");
        return {execution, text(status, execution == "ERROR" ? "debug_info" : "cmd_result")};
    }
};

// Recorded arguments are joined by tabs, so the expected calls are written the same way.
const std::string kStressBase = "--cpu\t0\t--vm\t2\t--vm-bytes\t90%";
const std::string kGlmarkEnd = "--fullscreen\t--annotate\t";

}  // namespace

TEST_F(PowerCommands, HighPowerStoppedByLowPowerInAnotherProcess) {
    QProcess high;
    high.setProcessEnvironment(environment());
    // Started directly, because the run must still be going while the commands below are issued.
    high.start(KVN_FACTORYPROBE, {"SET_POWER_HIGH", "abc"});
    // Without this wait the second run could take the lock first and the wrong process would be
    // refused.
    ASSERT_TRUE(loadsRunning());
    EXPECT_EQ(outcome({"SET_POWER_HIGH", "5"}), (Outcome{"ERROR", "already running"}));
    const auto holder = korvane::tools::prod::readLockedPid(pidFile());
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(*holder, high.processId()) << "the second run leaves the pid file alone";

    EXPECT_EQ(outcome({"SET_POWER_LOW"}), kPassed);
    ASSERT_TRUE(high.waitForFinished(10000));
    // Being ended by the low-power command is a normal end, so the background run reports success
    // too.
    EXPECT_EQ(parse(high.readAllStandardOutput().toStdString()), kPassed);
    EXPECT_TRUE(exists(pidFile())) << "the file stays behind";
    EXPECT_FALSE(korvane::tools::prod::readLockedPid(pidFile()).has_value());

    EXPECT_EQ(lastCall("stress-ng"), kStressBase) << "an unparsable duration runs without one";
    const std::string glmark = lastCall("glmark2-es2-wayland");
    EXPECT_EQ(glmark, kGlmarkEnd + "--run-forever\t-b\ttexture");
    std::ifstream display(state() + "/glmark2-es2-wayland.env");
    const std::string variables((std::istreambuf_iterator<char>(display)), std::istreambuf_iterator<char>());
    EXPECT_EQ(variables, "WAYLAND_DISPLAY=/run/wayland-0\nXDG_RUNTIME_DIR=/run/\n");
    // The graphics load is the fifth sudo call of this sequence; another sudo call before it would
    // shift the index.
    const std::string sudoGlmark = calls("sudo")[4];
    EXPECT_EQ(sudoGlmark.rfind("-u\tinstrument\tenv\t", 0), 0u) << sudoGlmark;
    EXPECT_NE(sudoGlmark.find("\tQT_QPA_PLATFORM=wayland\t"), std::string::npos) << sudoGlmark;

    // The whole list is compared in order, so an added or moved unit call fails here. With
    // --no-block, systemctl returns without waiting for the unit to stop.
    EXPECT_EQ(calls("systemctl"), (std::vector<std::string>{
                                      "start\tkorvane-probelinkd.service", "start\tweston",
                                      "start\tkorvane-prod-provisioning-manager.service", "start\tkorvane-probelinkd.service",
                                      "stop\t--no-block\tkorvane-prod-provisioning-manager.service",
                                      "stop\t--no-block\tweston"}));
    EXPECT_EQ(calls("kvn_sys_set_lcd_brightness.sh"), (std::vector<std::string>{"7", "0"}));
}

TEST_F(PowerCommands, DurationsReachBothLoads) {
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(outcome({"SET_POWER_HIGH", "1"}), kPassed);
    // The bound leaves room for starting up around the one second asked for, but would expose a
    // run that waits on after its loads are done.
    EXPECT_LT(timer.elapsed(), 8000) << "the loads ending by themselves end the run";
    EXPECT_EQ(lastCall("stress-ng"), kStressBase + "\t--timeout\t1");
    EXPECT_EQ(lastCall("glmark2-es2-wayland"), kGlmarkEnd + "-b\ttexture:duration=1");
    // A leading space, a plus sign and trailing text are tolerated, so \" +2x\" becomes 2, and a
    // negative number is passed on unchanged. 99999999999 exceeds a 32-bit int and is treated as
    // no duration.
    for (const auto& [argument, tail] : std::vector<std::pair<QString, std::string>>{
             {"-5", "\t--timeout\t-5"}, {" +2x", "\t--timeout\t2"}, {"99999999999", ""}}) {
        if (tail.empty()) answer("stress-ng", "exit", "0");  // no duration: a load that ends at once
        EXPECT_EQ(outcome({"SET_POWER_HIGH", argument}), kPassed) << argument.toStdString();
        EXPECT_EQ(lastCall("stress-ng"), kStressBase + tail) << argument.toStdString();
    }
    EXPECT_EQ(outcome({"SET_POWER_NORMAL", "ignored"}), kPassed);
    EXPECT_EQ(lastCall("kvn_sys_set_lcd_brightness.sh"), "7");
}

TEST_F(PowerCommands, ALoadThatFailsByItselfFailsTheRun) {
    answer("stress-ng", "stderr", "stress-ng: out of memory\n");
    answer("stress-ng", "exit", "3");
    const Outcome stress = outcome({"SET_POWER_HIGH"});
    EXPECT_EQ(stress.first, "ERROR");
    EXPECT_EQ(stress.second.rfind("stress-ng ended. ", 0), 0u) << stress.second;
    EXPECT_NE(stress.second.find("out of memory"), std::string::npos) << stress.second;

    // The first load must work again, or its failure would hide that of the second.
    std::filesystem::remove(state() + "/stress-ng.exit");
    answer("glmark2-es2-wayland", "exit", "2");
    const Outcome glmark = outcome({"SET_POWER_HIGH"});
    EXPECT_EQ(glmark.first, "ERROR");
    EXPECT_EQ(glmark.second.rfind("glmark2 ended. ", 0), 0u) << glmark.second;
    // A failed run has to release the lock too, otherwise the next one would be refused as already
    // running.
    EXPECT_FALSE(korvane::tools::prod::readLockedPid(pidFile()).has_value());
}

TEST_F(PowerCommands, LockedPidFilesWithoutAPidSendNoSignal) {
    // Process 1 is init, and 0 makes kill address the caller's own process group, so neither may
    // be signalled; the other two contents hold no number at all.
    for (const std::string content : {"1\n", "0\n", "", "abc\n"}) {
        write("/run/kvn-endtest/power-high.pid", content);
        const int fd = open(pidFile().c_str(), O_RDONLY);
        // The test holds the lock itself, so the command sees what looks like an active run.
        // LOCK_NB makes a lock held elsewhere fail at once instead of blocking.
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(outcome({"SET_POWER_LOW"}), kPassed) << content;
        close(fd);
    }
    EXPECT_EQ(outcome({"SET_POWER_LOW"}), kPassed) << "a stale, unlocked file";
}
