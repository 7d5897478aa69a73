// The systemctl stand-in running units of a unit directory: restarts as Restart= says, within the
// start limit systemd keeps (StartLimitBurst starts within StartLimitIntervalSec, else 5 within 10 s).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int lines(const fs::path& path) {
    const std::string text = fileText(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class SystemctlStandin : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(units);
        fs::create_directories(state);
        std::ofstream(root / "end.sh") << "echo run >> \"$1\"\nexit \"$2\"\n";
    }
    void TearDown() override {
        systemctl("stop crashing");
        fs::remove_all(root);
    }
    int systemctl(const std::string& args) {
        const std::string command = "KORVANE_UNIT_DIR=" + units.string() + " KORVANE_PLATFORM_STATE=" + state.string() +
                                    " " KORVANE_PLATFORM_BIN "/systemctl " + args;
        return std::system(command.c_str());
    }
    // A unit whose command ends at once with the status, each run a line in the runs file.
    void writeUnit(const std::string& restart, int status, const std::string& restartSec, const std::string& limits) {
        std::ofstream(units / "crashing.service")
            << "[Unit]\nDescription=ends at once\n" << limits << "\n[Service]\nType=simple\nExecStart=/bin/sh "
            << (root / "end.sh").string() << " " << runs.string() << " " << status << "\nRestart=" << restart
            << "\nRestartSec=" << restartSec << "\n";
    }
    std::string unitState() { return fileText(state / "units/crashing.state"); }

    fs::path root = fs::temp_directory_path() / ("systemctl-standin-" + std::to_string(::getpid()));
    fs::path units = root / "units";
    fs::path state = root / "state";
    fs::path runs = root / "runs";
};

// Starts beyond the burst within the interval are refused and the unit has failed; crashes spread
// over more than the interval are restarted on and on, as are all of them without a limit.
TEST_F(SystemctlStandin, RestartsAUnitWithinItsStartLimit) {
    struct Case {
        const char* name;
        const char* restart;
        int status;
        const char* restartSec;
        const char* limits;
        int runs;  // the runs after which the unit has failed; 0: still restarted after seven
    };
    for (const Case& c : {Case{"the defaults, 5 within 10 s", "on-failure", 1, "0.05", "", 5},
                          Case{"3 within 3 s", "on-failure", 3, "0.05", "StartLimitIntervalSec=3s\nStartLimitBurst=3", 3},
                          Case{"spread over more than 1 s", "on-failure", 3, "0.4", "StartLimitIntervalSec=1s\nStartLimitBurst=3", 0},
                          Case{"no limit", "on-failure", 1, "0.05", "StartLimitIntervalSec=0", 0},
                          Case{"clean ends, Restart=always", "always", 0, "0.05", "", 5}}) {
        SCOPED_TRACE(c.name);
        fs::remove(runs);
        writeUnit(c.restart, c.status, c.restartSec, c.limits);
        ASSERT_EQ(systemctl("start crashing"), 0);
        if (c.runs > 0) {
            EXPECT_TRUE(eventually([&] { return unitState() == "failed\n"; }, std::chrono::seconds(10))) << unitState();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(lines(runs), c.runs);
            EXPECT_EQ(fileText(state / "units/crashing.state.exit"), std::to_string(c.status) + "\n");
            EXPECT_NE(fileText(state / "units/crashing.log").find("start request repeated too quickly"), std::string::npos)
                << fileText(state / "units/crashing.log");
        } else {
            EXPECT_TRUE(eventually([&] { return lines(runs) >= 7; }, std::chrono::seconds(10))) << lines(runs);
            EXPECT_NE(unitState(), "failed\n");
        }
        systemctl("stop crashing");
        EXPECT_EQ(unitState(), "inactive\n");
    }
}

// A unit without Restart= is not started again.
TEST_F(SystemctlStandin, LeavesAUnitWithoutRestartEnded) {
    writeUnit("no", 1, "0.05", "");
    ASSERT_EQ(systemctl("start crashing"), 0);
    EXPECT_TRUE(eventually([&] { return unitState() == "failed\n"; }, std::chrono::seconds(5))) << unitState();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(lines(runs), 1);
}

// A unit whose processes are stopped (SIGSTOP) ends on the stop's TERM, not after the wait for it.
TEST_F(SystemctlStandin, StopsAStoppedUnitAtOnce) {
    std::ofstream(units / "crashing.service") << "[Unit]\nDescription=runs on\n[Service]\nType=simple\nExecStart=/bin/sleep 60\n";
    ASSERT_EQ(systemctl("start crashing"), 0);
    std::string session;
    ASSERT_TRUE(eventually(
        [&] {
            session = fileText(state / "units/crashing.pid");
            session = session.substr(0, session.find_first_not_of("0123456789"));
            return !session.empty() && unitState() == "active\n";
        },
        std::chrono::seconds(5)));
    ASSERT_EQ(std::system(("env kill -s STOP -- -" + session).c_str()), 0);
    const auto start = std::chrono::steady_clock::now();
    systemctl("stop crashing");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(unitState(), "inactive\n");
}

}  // namespace
