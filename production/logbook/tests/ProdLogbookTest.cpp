#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LogbookContext.h"
#include "LogbookParser.h"
#include "LogbookReader.h"
#include "ProdLogbook.h"

using namespace korvane::tools::prod;
namespace fs = std::filesystem;

namespace {

class ProdLogbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/prodlogbook-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/kvn-factorylog.log";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static LogbookRecord record(const std::string& action) {
        return LogbookRecord{"endtest-cli", action, LogbookResult::Passed, {{"exit", "0"}}};
    }

    std::string dir_;
    std::string path_;
};

}  // namespace

TEST_F(ProdLogbookTest, AppendsParsableLinesWithMode0660) {
    ASSERT_TRUE(ProdLogbook(path_, 524288, 1000).Append(record("A")));
    ASSERT_TRUE(ProdLogbook(path_, 524288, 1000).Append(record("B")));
    const auto lines = ReadLogbookLines(path_);
    ASSERT_EQ(lines.size(), 2u);
    const ParsedLogbookLine parsed = ParseLogbookLine(lines[1]);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.action, "B");
    EXPECT_EQ(parsed.pid, getpid());
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms(0660));
    chmod(path_.c_str(), 0600);
    ASSERT_TRUE(ProdLogbook(path_, 524288, 1000).Append(record("C")));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms(0660));
}

TEST_F(ProdLogbookTest, MissingDirectoryIsFalse) {
    EXPECT_FALSE(ProdLogbook(dir_ + "/absent/log", 524288, 1000).Append(record("A")));
}

TEST_F(ProdLogbookTest, RotatesBeforeALineThatWouldPassTheLimit) {
    writeFile(path_ + ".1", "old generation\n");
    writeFile(path_, std::string(524280, 'x') + "\n");
    ASSERT_TRUE(ProdLogbook(path_, 524288, 1000).Append(record("NEW")));
    EXPECT_EQ(fs::file_size(path_ + ".1"), 524281u);
    const auto current = ReadNonEmptyLines(path_);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_TRUE(ParseLogbookLine(current[0]).ok);
    // An empty file takes a line longer than the limit without rotating.
    const std::string small = dir_ + "/small.log";
    ASSERT_TRUE(ProdLogbook(small, 10, 1000).Append(record("LONG")));
    EXPECT_FALSE(fs::exists(small + ".1"));
    ASSERT_TRUE(ProdLogbook(small, 10, 1000).Append(record("NEXT")));
    EXPECT_EQ(ReadNonEmptyLines(small + ".1").size(), 1u);
    EXPECT_EQ(ReadNonEmptyLines(small).size(), 1u);
}

TEST_F(ProdLogbookTest, LockHeldPastTheTimeOutFailsReleasedEarlierSucceeds) {
    const int holder = open(path_.c_str(), O_WRONLY | O_CREAT, 0660);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProdLogbook(path_, 524288, 1000).Append(record("A")));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        close(holder);
    });
    EXPECT_TRUE(ProdLogbook(path_, 524288, 1000).Append(record("B")));
    release.join();
    EXPECT_EQ(ReadNonEmptyLines(path_).size(), 1u);
}

TEST_F(ProdLogbookTest, EightProcessesAppendWholeLinesAcrossRotations) {
    constexpr int kWriters = 8, kLines = 200;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            const ProdLogbook logbook(path_, 65536, 5000);
            bool ok = true;
            for (int i = 0; i < kLines; ++i) {
                LogbookRecord r = record("W" + std::to_string(w));
                r.fields.emplace_back("pad", std::string(100, 'p'));
                ok = logbook.Append(r) && ok;
            }
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Two generations of 64 KiB hold the newest lines; every one is whole.
    const auto lines = ReadLogbookLines(path_);
    EXPECT_GT(lines.size(), 300u);
    for (const auto& line : lines) {
        const ParsedLogbookLine parsed = ParseLogbookLine(line);
        ASSERT_TRUE(parsed.ok) << line;
        ASSERT_EQ(parsed.extra.size(), 2u) << line;
        ASSERT_EQ(parsed.extra[1].second, std::string(100, 'p'));
    }
    EXPECT_LE(fs::file_size(path_), 65536u);
}

TEST_F(ProdLogbookTest, TailSpansBothGenerations) {
    writeFile(path_ + ".1", "r1\nr2\n\nr3\nr4\nr5\n");
    writeFile(path_, "c1\nc2\nc3");
    EXPECT_EQ(ReadLogbookTail(path_, 6), (std::vector<std::string>{"r3", "r4", "r5", "c1", "c2", "c3"}));
    EXPECT_EQ(ReadLogbookTail(path_, 2), (std::vector<std::string>{"c2", "c3"}));
    EXPECT_TRUE(ReadLogbookTail(path_, 0).empty());
    EXPECT_EQ(ReadFirstLine(path_), "c1");
    EXPECT_EQ(ReadFirstLine(dir_ + "/none"), "");
}

TEST(LogbookContext, UserFromSudoUserElseTheEffectiveUser) {
    setenv("SUDO_USER", "alice", 1);
    EXPECT_EQ(GatherLogbookContext().user, "alice");
    setenv("SUDO_USER", "", 1);
    const std::string fallback = GatherLogbookContext().user;
    unsetenv("SUDO_USER");
    EXPECT_EQ(GatherLogbookContext().user, fallback);
    EXPECT_FALSE(fallback.empty());
    const LogbookContext context = GatherLogbookContext();
    EXPECT_EQ(context.boot.size(), 8u);
    EXPECT_GT(context.uptime, 0.0);
}
