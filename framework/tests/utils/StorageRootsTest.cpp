/*
 * Checks which places files may be read from or written to: whether a location lies inside the
 * allowed roots once links and dots are resolved, what remains of a file name, where the USB mount
 * base lies, and whether a location can be used at the moment. The tests work on real directories
 * and links in a temporary tree. Those about the USB base set KORVANE_ROOT, which is read at each
 * call, so it must be set before the paths are asked for and unset afterwards.
 */
#include "utils/StorageRoots.h"
#include "ReadOnlyDirectory.h"
#include "utils/OS.h"
#include "utils/UsbMountBase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using korvane::utils::canonicalInsideRoots;
using korvane::utils::safeBaseName;

namespace {

// A root with a sibling directory outside it and two links: "leak" leads out of the root,
// "inside-link" stays within it. The links are real because resolving them needs the file system.
struct Tree {
    QTemporaryDir dir;
    std::string root() const { return dir.path().toStdString() + "/root"; }
    std::string outside() const { return dir.path().toStdString() + "/outside"; }
    Tree() {
        fs::create_directories(root() + "/usb/reports");
        fs::create_directories(outside());
        fs::create_directory_symlink(outside(), root() + "/usb/leak");
        fs::create_directory_symlink(root() + "/usb/reports", root() + "/inside-link");
    }
};

}  // namespace

TEST(StorageRoots, LocationsInsideTheRootsAreCanonical) {
    Tree tree;
    const std::vector<std::string> roots{tree.root()};
    struct Case { std::string location; std::optional<std::string> expected; };
    // A location need not exist, as usb/new/file.csv shows, and an accepted link is returned as
    // its destination. For usb/../../outside the dots lead to the sibling directory, so it is
    // refused. The row with "x" appended to the root shares its leading text without lying below
    // it, which a plain prefix comparison would miss.
    const std::vector<Case> cases{
        {tree.root() + "/usb/reports", tree.root() + "/usb/reports"},
        {tree.root() + "/usb/./reports/", tree.root() + "/usb/reports"},
        {tree.root() + "/usb/new/file.csv", tree.root() + "/usb/new/file.csv"},
        {tree.root() + "/inside-link", tree.root() + "/usb/reports"},
        {tree.root(), tree.root()},
        {tree.root() + "/usb/../../outside", std::nullopt},
        {tree.root() + "/usb/leak", std::nullopt},
        {tree.root() + "/usb/leak/file.csv", std::nullopt},
        {tree.root() + "x", std::nullopt},
        {tree.outside(), std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(canonicalInsideRoots(c.location, roots), c.expected) << c.location;
}

TEST(StorageRoots, FileNamesAreReducedToASafeBaseName) {
    // Only the part after the last slash counts, so "dir/" gives nothing. In the rm row the
    // characters ; $ ( ) are dropped, while spaces, dashes and dots stay.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"report.csv", "report.csv"}, {"../../etc/passwd", "passwd"}, {"a/b/c d.pdf", "c d.pdf"},
        {"..", ""}, {".", ""}, {"", ""}, {"x;rm -rf $(id).json", "xrm -rf id.json"}, {"dir/", ""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(safeBaseName(name), expected) << name;
}

// Off the instrument the USB mount base lies below KORVANE_ROOT, where the interface's USB
// watcher looks, so that a stick made there is also a root of the backend's exports.
TEST(StorageRoots, TheUsbMountBaseLiesBelowTheRootPrefix) {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    korvane::utils::Platform platform;
    // Points the home directory into the temporary tree, so that the real one has no part in the
    // roots.
    platform.homeDirectory = dir.path() + "/home";
    const std::string base = root + "/media/" + OS::get_loggedin_username();
    ASSERT_EQ(::setenv("KORVANE_ROOT", root.c_str(), 1), 0);
    const auto roots = korvane::utils::storageRoots(platform);
    ::unsetenv("KORVANE_ROOT");
    // rfind with position 0 is a test for a prefix; npos means that the base no longer starts with
    // the temporary root.
    EXPECT_EQ(korvane::utils::usbMountBase().rfind(root + "/media/", 0), std::string::npos)
        << "the environment is read at each call";
    // An assertion that ends the test, because roots[1] is read next.
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[1], base);
    EXPECT_EQ(canonicalInsideRoots(base + "/STICK/Orvel/Exports", roots), base + "/STICK/Orvel/Exports");
    // The same user's directory under the real /media is refused, since these roots were computed
    // with the prefix set.
    EXPECT_EQ(canonicalInsideRoots("/media/" + OS::get_loggedin_username() + "/STICK", roots), std::nullopt);
}

// An export's location is there and writable; not there (a stick pulled, a file in its place, the
// USB mount base itself); or there but not writable, as a write-protected stick is, for root too.
TEST(StorageRoots, LocationsAreAvailableMissingOrNotWritable) {
    using State = korvane::utils::StorageLocationState;
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::setenv("KORVANE_ROOT", root.c_str(), 1), 0);
    const std::string base = korvane::utils::usbMountBase();
    fs::create_directories(base + "/STICK");
    fs::create_directories(base + "/PROTECTED");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // checks.
    std::ofstream(base + "/FILE") << "x";
    korvane::testsupport::ReadOnlyDirectory writeProtected(base + "/PROTECTED");
    const std::vector<std::pair<std::string, State>> cases{
        {base + "/STICK", State::Available}, {base + "/PULLED", State::Missing}, {base + "/FILE", State::Missing},
        {base, State::Missing},              {"", State::Missing},               {base + "/PROTECTED", State::NotWritable},
    };
    for (const auto& [location, state] : cases) {
        // Passes over just the row that needs the protection, so the others are still checked; the
        // skip is reported after the loop.
        if (state == State::NotWritable && !writeProtected.made()) continue;
        EXPECT_EQ(korvane::utils::storageLocationState(location), state) << location;
        EXPECT_EQ(korvane::utils::storageLocationAvailable(location), state == State::Available) << location;
    }
    ::unsetenv("KORVANE_ROOT");
    if (!writeProtected.made()) GTEST_SKIP() << "no directory can be made read-only for root here";
}
