// Where an export may write, against a storage root made for the test.
#include "measurementresults/ExportDestination.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using korvane::vex::measurementresults::exportDestination;

// Builds a root with a reports folder, a sibling folder outside it and a link that leads from
// inside the root to that sibling.
class ExportDestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("export-destination-" + std::to_string(::getpid()));
        root = base / "root";
        fs::create_directories(root / "reports");
        fs::create_directories(base / "outside");
        // By its text this path lies below the root; only resolving the link shows that it leaves
        // it.
        fs::create_directory_symlink(base / "outside", root / "escape");
        ::setenv("KORVANE_STORAGE_ROOT", root.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(base);
    }
    static proto::korvane::ds::measurement::ResultsList request(const std::string& path, const std::string& name) {
        proto::korvane::ds::measurement::ResultsList list;
        list.mutable_resultsavepath()->set_path(path);
        // An empty name leaves the field unset, as in a request that brings none.
        if (!name.empty()) list.set_reportfilename(name);
        return list;
    }
    fs::path base, root;
};

TEST_F(ExportDestinationTest, HostileDestinationsAreRefused) {
    // The first path climbs from root/reports to base/outside, the second is absolute, the third
    // goes through the link, and the last names a folder below the link that does not exist.
    for (const std::string& path : {(root / "reports" / ".." / ".." / "outside").string(), std::string("/etc"),
                                    (root / "escape").string(), (root / "escape" / "deeper").string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(exportDestination(request(path, "report")));
    }
    // The directory is allowed here; the name ".." alone causes the refusal.
    EXPECT_FALSE(exportDestination(request((root / "reports").string(), "..")));
}

TEST_F(ExportDestinationTest, ADestinationInsideARootKeepsOnlyTheFileNamesBase) {
    const auto destination = exportDestination(request((root / "reports" / ".." / "reports").string(), "../../etc/passwd"));
    ASSERT_TRUE(destination);
    // Compared in canonical form, because the temporary directory may itself be reached through a
    // link.
    EXPECT_EQ(destination->directory, fs::canonical(root / "reports").string());
    EXPECT_EQ(destination->fileName, "passwd");
    // A folder that does not exist yet is accepted as long as it lies inside the root.
    const auto unnamed = exportDestination(request((root / "new-folder").string(), ""));
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->fileName.empty());
    // An empty path is not refused: it gives a destination with an empty directory.
    const auto home = exportDestination(request("", "Results_"));
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->directory.empty());
}

}  // namespace
