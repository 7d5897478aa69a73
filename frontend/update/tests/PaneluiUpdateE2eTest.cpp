// korvane-panelui offscreen below a root prefix: a stick that appears below the USB base has its
// packages read at once, and a package with an unsafe image name is refused by the scan.
#include <gtest/gtest.h>

#include <unistd.h>
#include <pwd.h>

#include <filesystem>

#include "ProcessOutput.h"
#include "UpdatePackageFactory.h"

using namespace korvane::updatetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(PaneluiUpdate, StickPackagesAreReadAndATraversalPackageIsRefused) {
    const std::string root = makeTempDir("panelui-update");
    SigningKeys keys(root);
    const passwd* user = getpwuid(geteuid());
    const std::string base = root + "/media/" + (user != nullptr ? user->pw_name : "");
    fs::create_directories(base);
    const std::string staged = root + "/staged";
    fs::create_directories(staged);
    makePackage(staged, "good.kupdate", PackageSpec{}, &keys);
    PackageSpec traversal;
    traversal.imageFileName = "../x";
    makePackage(staged, "traversal.kupdate", traversal, &keys);
    {
        TestProcess panelui(KORVANE_PANELUI, {"--config", "/nonexistent/panelui.json"},
                            {{"KORVANE_ROOT", root}, {"QT_QPA_PLATFORM", "offscreen"}, {"QT_QUICK_BACKEND", "software"},
                             {"HOME", getenv("HOME") ? getenv("HOME") : "/tmp"}, {"PATH", getenv("PATH")}},
                            fs::path(KORVANE_PANELUI).parent_path().string());
        ASSERT_TRUE(panelui.waitFor("Starting StorageDevWatcher thread.", 60s)) << panelui.all();
        fs::rename(staged, base + "/stick");
        const std::string stick = base + "/stick";
        EXPECT_TRUE(panelui.waitFor("New Update Image Info prepared: " + stick + "/good.kupdate", 30s)) << panelui.all();
        EXPECT_TRUE(panelui.waitFor(
            "Error >> HelperFnUpdateDevCheck: while parsing/extracting imageInfo: " + stick + "/traversal.kupdate", 30s));
        EXPECT_EQ(panelui.all().find("New Update Image Info prepared: " + stick + "/traversal.kupdate"), std::string::npos);
    }
    fs::remove_all(root);
}
