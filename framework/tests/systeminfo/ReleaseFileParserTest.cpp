/*
 * Checks the release-text parsers at two levels: single lines go through tables of cases, and
 * whole files are read from a temporary root. The two line parsers differ in strictness:
 * parseReleaseLine accepts blanks around the equals sign but insists on double quotes, while
 * parseOsReleaseLine accepts bare values but no such blanks. The file-level readers add to an
 * InfoTable passed in by the caller, so those tests also settle which value survives when a key
 * occurs twice.
 */
#include "systeminfo/ReleaseFileParser.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using korvane::systeminfo::InfoEntry;
using korvane::systeminfo::InfoTable;
using korvane::systeminfo::test::TestRoot;

struct LineCase {
    const char* line;
    std::optional<InfoEntry> expected;
};

// GoogleTest uses this operator to print a failing parameter; the brackets make leading blanks and
// an empty line visible.
std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << '[' << c.line << ']'; }

class ReleaseLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReleaseLine, YieldsQuotedPairs) { EXPECT_EQ(korvane::systeminfo::parseReleaseLine(GetParam().line), GetParam().expected); }

// The key is the word directly before the equals sign, so "export A=" gives A and a commented-out
// pair still counts. The value ends at the next double quote: a backslash does not escape it, so
// "a\"b" yields a and the backslash. Only the first pair of a line is returned.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReleaseLine,
    ::testing::Values(LineCase{R"(IMAGE_VERSION = "1.2.3")", InfoEntry{"IMAGE_VERSION", "1.2.3"}},
                      LineCase{R"(IMAGE_VERSION="1.2.3")", InfoEntry{"IMAGE_VERSION", "1.2.3"}},
                      LineCase{"IMAGE_VERSION = 1.2.3", std::nullopt},
                      LineCase{R"(IMAGE_CODE_NAME="")", InfoEntry{"IMAGE_CODE_NAME", ""}},
                      LineCase{R"(  NAME  =  "two words"  )", InfoEntry{"NAME", "two words"}},
                      LineCase{R"(export A="x" B="y")", InfoEntry{"A", "x"}},
                      LineCase{R"(# DISTRO_NAME="commented")", InfoEntry{"DISTRO_NAME", "commented"}},
                      LineCase{R"(ESC="a\"b")", InfoEntry{"ESC", "a\\"}},
                      LineCase{R"(OPEN="unterminated)", std::nullopt},
                      LineCase{"KEY=\"v\"\r", InfoEntry{"KEY", "v"}},
                      LineCase{"", std::nullopt}, LineCase{"# comment", std::nullopt}));

class OsReleaseLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OsReleaseLine, YieldsPairsWithoutEnclosingDoubleQuotes) {
    EXPECT_EQ(korvane::systeminfo::parseOsReleaseLine(GetParam().line), GetParam().expected);
}

// The split is at the first equals sign, so A=B=C gives A and B=C. Double quotes go only as an
// enclosing pair: a lone quote stays in the value, and X="" is an empty value, whereas KEY= is no
// pair at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, OsReleaseLine,
    ::testing::Values(LineCase{R"(NAME="Debian GNU/Linux")", InfoEntry{"NAME", "Debian GNU/Linux"}},
                      LineCase{"ID=debian", InfoEntry{"ID", "debian"}},
                      LineCase{"VERSION_ID='12'", InfoEntry{"VERSION_ID", "'12'"}},
                      LineCase{R"(X=")", InfoEntry{"X", "\""}}, LineCase{R"(X="")", InfoEntry{"X", ""}},
                      LineCase{R"(P="a" b")", InfoEntry{"P", "a\" b"}}, LineCase{"A=B=C", InfoEntry{"A", "B=C"}},
                      LineCase{"KEY = value", std::nullopt}, LineCase{"KEY=", std::nullopt},
                      LineCase{"# comment", std::nullopt}));

TEST(ReleaseDirectory, ReadsMarkedRegularFilesAndLinks) {
    TestRoot root;
    // The last line has no line feed, so this also covers reading an unterminated final line.
    root.write("/rel/korvane_release_image", "IMAGE_NAME = \"kvn-image\"\n# comment\nIMAGE_VERSION=\"2.1.0\"");
    root.write("/rel/os_notes", "HARDWARE_NAME=\"ignored\"\n");
    root.write("/rel/korvane_release_dir/inner", "IMAGE_CODE_NAME=\"ignored\"\n");
    root.write("/elsewhere/target", "HARDWARE_NAME=\"board-x\"\n");
    // The target lies outside the directory under an unmarked name; the link's own name is what
    // qualifies it.
    std::filesystem::create_symlink(root("/elsewhere/target"), root("/rel/korvane_release_link"));
    // A dangling link must be passed over without ending the read.
    std::filesystem::create_symlink(root("/elsewhere/missing"), root("/rel/korvane_release_broken"));

    InfoTable table;
    korvane::systeminfo::readReleaseDirectory(root("/rel"), table);
    EXPECT_EQ(table, (InfoTable{{"IMAGE_NAME", "kvn-image"}, {"IMAGE_VERSION", "2.1.0"}, {"HARDWARE_NAME", "board-x"}}));
}

TEST(ReleaseDirectory, FileListedLaterWins) {
    TestRoot root;
    root.write("/rel/korvane_release_a", "DISTRO_NAME=\"from a\"\n");
    root.write("/rel/korvane_release_b", "DISTRO_NAME=\"from b\"\n");
    std::string last;
    // Directory order is unspecified, so the test finds out itself which file comes last and
    // expects that one's value.
    for (const auto& entry : std::filesystem::directory_iterator(root("/rel"))) last = entry.path().filename().string();

    InfoTable table{{"DISTRO_NAME", "before"}};
    korvane::systeminfo::readReleaseDirectory(root("/rel"), table);
    EXPECT_EQ(table.at("DISTRO_NAME"), last == "korvane_release_a" ? "from a" : "from b");
}

TEST(ReleaseDirectory, MissingDirectoryThrowsFileSystemError) {
    TestRoot root;
    InfoTable table;
    EXPECT_THROW(korvane::systeminfo::readReleaseDirectory(root("/none"), table), std::filesystem::filesystem_error);
}

TEST(OsReleaseFile, ReadsEveryPairAndReportsAMissingFile) {
    TestRoot root;
    root.write("/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\nID=debian2\n");
    InfoTable table;
    EXPECT_TRUE(korvane::systeminfo::readOsReleaseFile(root("/etc/os-release"), table));
    EXPECT_EQ(table, (InfoTable{{"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"}, {"ID", "debian2"}}));
    EXPECT_FALSE(korvane::systeminfo::readOsReleaseFile(root("/etc/none"), table));
}

}  // namespace
