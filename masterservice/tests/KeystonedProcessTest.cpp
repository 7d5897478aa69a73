// korvane-keystoned as a process, offscreen, launching its units through the platform's
// systemctl stand-in over a unit directory of recording units.
#include "ServiceProcess.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The expected launch order: start calls are compared with this list element by element, and stop
// calls with its reverse.
const std::vector<std::string> kFixedUnits{"korvane-db-init", "korvane-probelinkd", "korvane-sysgovd",
                                           "korvane-ledgerd", "korvane-panelui",    "korvane-portald"};
const std::vector<std::string> kStorageUnits{"korvane-export-storage", "korvane-usb-mtp-setup", "korvane-export-smb"};

// A file that cannot be opened gives an empty string, so a test that expects no systemctl calls
// also works when no record was ever written.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A trailing newline adds no empty last element: two lines that each end in a newline give exactly
// two strings.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The unit arguments of the recorded systemctl calls of one verb, in call order.
std::vector<std::string> calls(const std::string& state, const std::string& verb) {
    std::vector<std::string> units;
    for (const std::string& line : lines(readFile(state + "/systemctl.calls"))) {
        // The tab belongs to the prefix so that a longer verb beginning with the same letters does
        // not match. The unit is whatever follows the last tab, so fields in between do not
        // matter.
        if (line.rfind(verb + "\t", 0) == 0) units.push_back(line.substr(line.rfind('\t') + 1));
    }
    return units;
}

// Gives each test its own scratch tree for units, platform state and home, and points the process
// at it through environment variables, so that tests do not see each other's files.
class KeystonedProcess : public ::testing::Test {
protected:
    void SetUp() override {
        Poco::File(unitDir).createDirectories();
        Poco::File(state).createDirectories();
        Poco::File(home + "/.app/korvane-tessaro-local").createDirectories();
        for (const std::string& unit : kFixedUnits) {
            // These two units get the "ready" mode; they are the ones the launch test expects the
            // launcher to wait for.
            const bool readyLock = unit == "korvane-sysgovd" || unit == "korvane-ledgerd";
            writeUnit(unit, readyLock ? "ready" : "");
        }
    }
    void TearDown() override { Poco::File(scratch).remove(true); }

    void writeUnit(const std::string& unit, const std::string& mode) {
        // The temporary stream is closed at the end of the statement, so the unit file is
        // completely written before a process is started on it.
        std::ofstream(unitDir + "/" + unit + ".service")
            << "[Service]\nType=simple\nExecStart=" << FAKE_UNIT << " " << unit << " " << mode << "\n";
    }
    void writeSettings(const std::string& text) {
        std::ofstream(home + "/.app/korvane-tessaro-local/local-settings") << text;
    }
    // KORVANE_KEYSTONED_UNITS=launch is the switch that makes the process handle units; the last
    // test builds its environment without it.
    std::unique_ptr<korvane::testsupport::ServiceProcess> start() {
        return std::make_unique<korvane::testsupport::ServiceProcess>(
            KEYSTONED, scratch,
            Poco::Process::Env{{"HOME", home},
                               {"QT_QPA_PLATFORM", "offscreen"},
                               {"QT_QUICK_BACKEND", "software"},
                               {"KORVANE_KEYSTONED_GRPC_PORT", "0"},
                               {"KORVANE_KEYSTONED_UNITS", "launch"},
                               {"KORVANE_PROGRAM_DIR", PROGRAM_DIR},
                               {"KORVANE_UNIT_DIR", unitDir},
                               {"KORVANE_PLATFORM_STATE", state},
                               {"FAKE_UNIT_LOG", scratch + "/units.log"}});
    }
    // Polls the process output every 20 ms and gives up after 30 s, or earlier once the process
    // has ended. The text is searched before either limit is checked, so a marker already printed
    // gives true even if the process has exited since.
    static bool waitFor(korvane::testsupport::ServiceProcess& process, const std::string& marker) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (process.text().find(marker) == std::string::npos) {
            if (!process.running() || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Members are initialised in declaration order, so scratch has to stay first: the three paths
    // below are built from it.
    std::string scratch = Poco::TemporaryFile::tempName();
    std::string unitDir = scratch + "/units";
    std::string state = scratch + "/state";
    std::string home = scratch + "/home";
};

TEST_F(KeystonedProcess, LaunchesInOrderWaitsForReadyLocksAndStopsInReverseOnSigterm) {
    auto keystoned = start();
    // An assertion, not an expectation: the call lists below are complete only once the launcher
    // has finished.
    ASSERT_TRUE(waitFor(*keystoned, "All services are ready. Stopping the launcher.")) << keystoned->text();
    EXPECT_EQ(calls(state, "start"), kFixedUnits);  // each started once: sysgovd and ledgerd waited for
    EXPECT_EQ(lines(readFile(scratch + "/units.log")), kFixedUnits);
    EXPECT_NE(keystoned->text().find("Service Status changed: korvane-sysgovd : kActive"), std::string::npos);
    EXPECT_NE(keystoned->text().find("korvane-keystoned is ready to accept connections."), std::string::npos);

    ::kill(keystoned->pid(), SIGTERM);
    EXPECT_EQ(keystoned->wait(), 0) << keystoned->text();
    // The output is fetched again after wait(), so that it includes what was printed during the
    // shutdown.
    const std::string text = keystoned->text();
    const auto quitting = text.find("Termination requested, closing application.");
    const auto grpcDown = text.find("Shutting down gRPC server...");
    ASSERT_NE(quitting, std::string::npos) << text;
    EXPECT_LT(quitting, grpcDown);
    // The reverse iterators turn the launch order round: korvane-portald, started last, must be
    // stopped first, and korvane-db-init last.
    EXPECT_EQ(calls(state, "stop"), std::vector<std::string>(kFixedUnits.rbegin(), kFixedUnits.rend()));
    for (const std::string& unit : kFixedUnits) {
        EXPECT_NE(text.find("Service: " + unit + " is stopped properly."), std::string::npos) << unit;
    }
}

// Each offered storage-box unit is looked up; only installed ones join the launch, in their order.
TEST_F(KeystonedProcess, StorageBoxUnitsFollowTheLocalSettings) {
    struct Case {
        const char* settings;
        std::vector<std::string> offered;
        const char* protocols;
    };
    // The export-storage unit is expected with either protocol on, the MTP unit only with MTP and
    // the SMB unit only with SMB; with both off nothing is offered.
    const Case cases[] = {
        {"", {"korvane-export-storage", "korvane-usb-mtp-setup"}, "MTP enabled, SMB disabled"},
        {"[storage_box]\nmtp_enabled=false\nsmb_enabled=true\n", {"korvane-export-storage", "korvane-export-smb"},
         "MTP disabled, SMB enabled"},
        {"[storage_box]\nmtp_enabled=false\nsmb_enabled=false\n", {}, "MTP disabled, SMB disabled"},
    };
    writeUnit("korvane-export-storage", "");
    writeUnit("korvane-export-smb", "");  // korvane-usb-mtp-setup is not installed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        // Clears the systemctl calls recorded by the previous case, so each comparison sees one
        // launch only. The unit files lie in another directory and stay for all cases.
        Poco::File(state).remove(true);
        Poco::File(state).createDirectories();
        auto keystoned = start();
        ASSERT_TRUE(waitFor(*keystoned, "All services are ready.")) << keystoned->text();
        std::vector<std::string> looked = calls(state, "show");  // looked up side by side
        std::sort(looked.begin(), looked.end());
        std::vector<std::string> offered = c.offered;
        // Both lists are sorted, so the comparison covers which units were asked for and how
        // often, but not the order.
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(looked, offered);
        std::vector<std::string> launched = kFixedUnits;
        for (const std::string& unit : c.offered) {
            // With MTP on and SMB off, two units are offered but only korvane-export-storage is
            // added, as the seventh start after the six fixed units.
            if (unit != "korvane-usb-mtp-setup") launched.push_back(unit);
        }
        EXPECT_EQ(calls(state, "start"), launched);
        const std::string text = keystoned->text();
        EXPECT_NE(text.find(std::string("Storage box protocols: ") + c.protocols), std::string::npos) << text;
        const bool mtpOffered = std::find(c.offered.begin(), c.offered.end(), "korvane-usb-mtp-setup") != c.offered.end();
        // Comparing two booleans checks both directions: the skip message must appear when the MTP
        // unit was offered and must be absent when it was not.
        EXPECT_EQ(text.find("Storage-box unit not available, skipping: korvane-usb-mtp-setup") != std::string::npos,
                  mtpOffered);
        ::kill(keystoned->pid(), SIGTERM);
        // Waiting here also makes sure this process has ended before the next case removes the
        // state directory.
        EXPECT_EQ(keystoned->wait(), 0);
    }
}

// Off the instrument, without the switch, nothing is launched or stopped.
TEST_F(KeystonedProcess, WithoutTheSwitchNoUnitIsTouched) {
    auto keystoned = std::make_unique<korvane::testsupport::ServiceProcess>(
        KEYSTONED, scratch,
        Poco::Process::Env{{"HOME", home}, {"QT_QPA_PLATFORM", "offscreen"}, {"QT_QUICK_BACKEND", "software"},
                           {"KORVANE_KEYSTONED_GRPC_PORT", "0"}, {"KORVANE_PROGRAM_DIR", PROGRAM_DIR},
                           {"KORVANE_UNIT_DIR", unitDir}, {"KORVANE_PLATFORM_STATE", state}});
    // No launch takes place here, so the test waits for the controllers' own message instead of
    // the launcher's.
    ASSERT_TRUE(waitFor(*keystoned, "Master service controllers initialized successfully")) << keystoned->text();
    ::kill(keystoned->pid(), SIGTERM);
    EXPECT_EQ(keystoned->wait(), 0);
    // Checked after the process has exited, so a start or stop made during the shutdown would be
    // caught as well.
    EXPECT_TRUE(calls(state, "start").empty());
    EXPECT_TRUE(calls(state, "stop").empty());
    EXPECT_NE(keystoned->text().find("Service monitoring disabled (VM mode) - skipping service shutdown."),
              std::string::npos);
    EXPECT_EQ(keystoned->text().find("Failed to load QML file"), std::string::npos);
}

}  // namespace
