/*
 * Exercises the writing, reading and setting aside of record files on a real temporary directory.
 * Writes must replace the target whole or leave it alone, and counting the directory's entries,
 * hidden ones included, shows whether a temporary was left behind. Reads must return promptly with
 * a reason instead of hanging on a pipe or following a link, and files set aside must get a new
 * name each time.
 */
#include "utils/DurableFile.h"
#include "utils/FileReading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using korvane::utils::DurableFile;
using korvane::utils::readRecordFile;
using korvane::utils::RecordFileRead;
using korvane::utils::setAsideFile;
using korvane::utils::writeFileDurably;

namespace {

// A failed read is recorded as a test failure and the test goes on with whatever the string then
// holds.
std::string contentOf(const std::string& path) {
    std::string content;
    EXPECT_TRUE(korvane::utils::readFileToString(path, content)) << path;
    return content;
}

std::size_t entriesIn(const std::string& directory) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace

TEST(DurableFile, ReplacesTheTargetWholeAndLeavesNoTemporary) {
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    const std::string path = dir + "/record.pb";
    ASSERT_EQ(writeFileDurably(path, "first"), "");
    // The length 7 is needed because the content has a zero byte inside; without it the string
    // would end after "se". The mode 0640 is what the permission check below expects: read and
    // write for the owner, read for the group.
    ASSERT_EQ(writeFileDurably(path, std::string("se\0cond", 7), 0640), "");
    EXPECT_EQ(contentOf(path), std::string("se\0cond", 7));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(DurableFile, AWriteThatFailsSaysWhyAndLeavesTheOldContent) {
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    EXPECT_NE(writeFileDurably(dir + "/missing/record.pb", "x").find("No such file or directory"), std::string::npos);

    // A target that cannot be replaced (a folder of that name) keeps what it is, and no
    // temporary stays behind.
    fs::create_directory(dir + "/taken.pb");
    // A folder cannot be replaced by a file, so this fails at a later stage than the missing
    // directory above, which stops the temporary from being created at all.
    EXPECT_NE(writeFileDurably(dir + "/taken.pb", "x"), "");
    EXPECT_TRUE(fs::is_directory(dir + "/taken.pb"));
    EXPECT_EQ(entriesIn(dir), 1u);

    // Content never committed leaves nothing.
    { DurableFile file(dir + "/never.pb"); file.append("abc", 3); }
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(DurableFile, StaleTemporariesGoWhileOneBeingWrittenStays) {
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    std::ofstream(dir + "/.old.pb.abcdef") << "left by a killed writer";
    std::ofstream(dir + "/.hidden") << "no temporary";
    DurableFile live(dir + "/live.pb");
    // The cutoff lies an hour ahead, so every file here is older than it. Age can therefore not be
    // what spares the live temporary, and .hidden stays because its name lacks the form of a
    // temporary.
    DurableFile::removeStaleTemporaries(dir, fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(fs::exists(dir + "/.old.pb.abcdef"));
    EXPECT_TRUE(fs::exists(dir + "/.hidden"));
    EXPECT_EQ(entriesIn(dir), 2u);  // .hidden and the live temporary
}

TEST(DurableFile, ARecordFileIsReadWithoutWaitingOnWhatStandsThere) {
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    std::ofstream(dir + "/plain") << "bytes";
    // One byte more than the limit of 64 passed below. It is reported as unreadable and none of
    // its bytes are returned.
    std::ofstream(dir + "/large") << std::string(65, 'x');
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(dir + "/fifo", dir + "/link-to-fifo");
    // The target is an ordinary file that would be read under its own name, so a refusal can only
    // come from the link itself.
    fs::create_symlink(dir + "/plain", dir + "/link-to-plain");
    fs::create_directory(dir + "/folder");
    using Found = RecordFileRead::Found;
    struct Case { std::string name; Found found; std::string bytes; };
    const std::vector<Case> cases{
        {"plain", Found::kRead, "bytes"},        {"missing", Found::kNothing, ""},
        {"large", Found::kUnreadable, ""},       {"fifo", Found::kNotAFile, ""},
        {"link-to-fifo", Found::kNotAFile, ""},  {"link-to-plain", Found::kNotAFile, ""},
        {"folder", Found::kNotAFile, ""},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const RecordFileRead read = readRecordFile(dir + "/" + c.name, 64);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.name;
        EXPECT_EQ(read.found, c.found) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        // A missing file is an ordinary answer and carries no reason. Only the refusals explain
        // themselves.
        EXPECT_EQ(read.why.empty(), c.found == Found::kRead || c.found == Found::kNothing) << c.name;
    }
}

TEST(DurableFile, SetAsideNeverReplacesWhatWasSetAsideBefore) {
    QTemporaryDir temp;
    const std::string path = temp.path().toStdString() + "/record.pb";
    std::vector<std::string> aside;
    // The file is gone after each round, so the next one creates it anew. The first gets the bare
    // suffix, and later ones count on from .2 because the earlier names are taken.
    for (const char* content : {"one", "two", "three"}) {
        std::ofstream(path) << content;
        aside.push_back(setAsideFile(path, ".set-aside"));
    }
    EXPECT_EQ(aside, (std::vector<std::string>{path + ".set-aside", path + ".set-aside.2", path + ".set-aside.3"}));
    EXPECT_EQ(contentOf(aside[0]), "one");
    EXPECT_EQ(contentOf(aside[2]), "three");
    EXPECT_FALSE(fs::exists(path));

    // Linked aside, the file stays in place, and the next name is still a new one.
    std::ofstream(path) << "four";
    EXPECT_EQ(setAsideFile(path, ".set-aside", nullptr, korvane::utils::SetAside::kLink), path + ".set-aside.4");
    EXPECT_EQ(contentOf(path), "four");
    EXPECT_EQ(contentOf(aside[0]), "one");
    fs::remove(path);

    std::string why;
    // An empty name signals failure, here because the file was just removed, and the reason goes
    // to the string passed in.
    EXPECT_EQ(setAsideFile(path, ".set-aside", &why), "");
    EXPECT_NE(why, "");
    // Points to a regular file, yet is refused, so the link is judged and not its target.
    fs::create_symlink(aside[0], path);
    EXPECT_EQ(setAsideFile(path, ".set-aside", &why), "");
    EXPECT_NE(why.find("no regular file"), std::string::npos);
}
