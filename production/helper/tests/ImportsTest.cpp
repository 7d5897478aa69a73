#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Helper.h"

using namespace korvane::tools::prod;
namespace fs = std::filesystem;

namespace {
class Imports : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/prodimports-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir + "/" + name) << text; }
    std::string dir;
};
const std::string kDigest(64, 'a');
}  // namespace

TEST(ImportManifestText, KeysExactLastValueWinsNoTrimming) {
    auto manifest = Helper::ParseImportManifest("cmd=FOO\nsha256=" + kDigest + "\npack=p=q\nsha256=b\nother=1\n\nnoequals\n");
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->cmd, "FOO");
    EXPECT_EQ(manifest->sha256, "b");
    EXPECT_EQ(manifest->pack, "p=q");
    EXPECT_FALSE(Helper::ParseImportManifest("cmd =FOO\nsha256=" + kDigest).has_value());
    EXPECT_EQ(Helper::ParseImportManifest("cmd=FOO\r\nsha256=x\r\n")->cmd, "FOO\r");
    const ImportManifest written{"A", "d", "p", "1", "f"};
    EXPECT_EQ(Helper::FormatImportManifest(written), "cmd=A\nsha256=d\npack=p\nversion=1\nfingerprint=f\n");
    EXPECT_EQ(Helper::ParseImportRequest(Helper::MakeImportRequest("FOO")), "FOO");
    EXPECT_EQ(Helper::ParseImportRequest("do_import_endtest_cmd:"), "");
    EXPECT_FALSE(Helper::ParseImportRequest("do_import_endtest_cmd").has_value());
}

TEST(ImportNames, OnlyUpperCaseDigitsAndUnderscore) {
    for (const char* name : {"FOO", "X_ASYNC", "A_1"}) EXPECT_TRUE(Helper::IsValidImportedCommandName(name)) << name;
    for (const char* name : {"", "foo", "FOO.import", "FOO-1", "X_ASYNC_FOO", "../FOO"}) {
        EXPECT_FALSE(Helper::IsValidImportedCommandName(name)) << name;
    }
}

TEST_F(Imports, FindListAndVerify) {
    write("kvn_prod_endtest_B", "b");
    write("kvn_prod_endtest_A", "a");
    write("unrelated", "x");
    fs::create_directory(dir + "/kvn_prod_endtest_D");
    const std::string digestA = *Helper::FileSha256Hex(dir + "/kvn_prod_endtest_A");
    write("kvn_prod_endtest_A.import", "cmd=A\nsha256=" + digestA + "\nfingerprint=fp\n");
    write("kvn_prod_endtest_B.import", "cmd=BAR\nsha256=" + kDigest + "\n");
    const auto entries = Helper::ListImportedCommands(dir);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_TRUE(entries[0].manifest.has_value());
    EXPECT_EQ(entries[1].name, "B");
    EXPECT_FALSE(entries[1].manifest.has_value());
    EXPECT_FALSE(Helper::FindImportedCommand(dir, "D").has_value());
    EXPECT_TRUE(Helper::VerifyImportedCommand(dir, "A", "fp"));
    EXPECT_FALSE(Helper::VerifyImportedCommand(dir, "A", "other"));
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(Helper::IsImportedCommandTrusted(dir, *Helper::FindImportedCommand(dir, "A")));
    EXPECT_FALSE(Helper::IsImportedCommandTrusted(dir, *Helper::FindImportedCommand(dir, "B")));
    write("kvn_prod_endtest_A", "changed");
    EXPECT_FALSE(Helper::VerifyImportedCommand(dir, "A", "fp"));
    EXPECT_TRUE(Helper::ListImportedCommands(dir + "/none").empty());
}

TEST_F(Imports, ClearDirectoryKeepsTheDirectory) {
    write("file", "x");
    fs::create_directories(dir + "/sub/deeper");
    EXPECT_TRUE(Helper::ClearDirectory(dir).empty());
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(Helper::ClearDirectory(dir + "/none").empty());
}
