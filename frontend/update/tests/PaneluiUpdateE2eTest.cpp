// korvane-panelui offscreen below a root prefix: a stick that appears below the USB base has its
// packages read at once, and a package with an unsafe image name is refused by the scan.
#include <gtest/gtest.h>

#include <unistd.h>
#include <pwd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "ProcessOutput.h"
#include "UpdatePackageFactory.h"

using namespace korvane::updatetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The packages are built in a staging directory first, so that the running program meets a
// complete stick. Its output is the test's only view of the scan.
TEST(PaneluiUpdate, StickPackagesAreReadAndATraversalPackageIsRefused) {
    const std::string root = makeTempDir("panelui-update");
    SigningKeys keys(root);
    const passwd* user = getpwuid(geteuid());
    // The stick has to appear in the media directory of the user who runs the test, as that is the
    // watched base.
    const std::string base = root + "/media/" + (user != nullptr ? user->pw_name : "");
    fs::create_directories(base);
    const std::string staged = root + "/staged";
    fs::create_directories(staged);
    makePackage(staged, "good.kupdate", PackageSpec{}, &keys);
    PackageSpec traversal;
    // An image name that points out of the extraction directory; the package is otherwise built
    // and signed like the good one.
    traversal.imageFileName = "../x";
    makePackage(staged, "traversal.kupdate", traversal, &keys);
    // korvane-panelui runs once per machine: a start beside another one ends at once, and is retried.
    const std::map<std::string, std::string> environment{
        {"KORVANE_ROOT", root}, {"QT_QPA_PLATFORM", "offscreen"}, {"QT_QUICK_BACKEND", "software"},
        {"HOME", getenv("HOME") ? getenv("HOME") : "/tmp"}, {"PATH", getenv("PATH")}};
    std::unique_ptr<TestProcess> panelui;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline) {
        panelui = std::make_unique<TestProcess>(KORVANE_PANELUI, std::vector<std::string>{"--config", "/nonexistent/panelui.json"},
                                                environment, fs::path(KORVANE_PANELUI).parent_path().string());
        // 600 rounds of 100 ms give one start up to 60 s, so the 120 s deadline leaves room for a
        // retry.
        for (int i = 0; i < 600 && !started; ++i) {
            const std::string output = panelui->all();
            if (output.find("is already running") != std::string::npos) break;
            started = output.find("Starting StorageDevWatcher thread.") != std::string::npos;
            if (!started) std::this_thread::sleep_for(100ms);
        }
        if (!started) {
            // Ends the process before the next attempt, so that it cannot block its own successor.
            panelui.reset();
            std::this_thread::sleep_for(1s);
        }
    }
    ASSERT_TRUE(started) << (panelui ? panelui->all() : std::string());
    // A rename below the same root makes the stick appear in one step with both packages complete;
    // copying could show the scan a half-written file.
    fs::rename(staged, base + "/stick");
    const std::string stick = base + "/stick";
    EXPECT_TRUE(panelui->waitFor("[D]: New Update Image Info prepared: " + stick + "/good.kupdate", 30s)) << panelui->all();
    // waitFor searches the whole output so far, so it does not matter which package is read first.
    EXPECT_TRUE(panelui->waitFor(
        "Error >> HelperFnUpdateDevCheck: while parsing/extracting imageInfo: " + stick + "/traversal.kupdate", 30s));
    // Checked after the refusal was waited for, since the absence of a line proves nothing before
    // the package was handled.
    EXPECT_EQ(panelui->all().find("New Update Image Info prepared: " + stick + "/traversal.kupdate"), std::string::npos);
    // The program is stopped before the directory it watches is removed.
    panelui.reset();
    fs::remove_all(root);
}
