/*
 * Exercises the file, directory, command and user-name helpers of OS inside a temporary directory
 * that plays the root of the file system. Calls that would go through sudo reach a recording
 * script instead, so the tests can compare the exact arguments and nothing runs with raised
 * rights. A Platform value selects between instrument and development behaviour. Log texts are
 * captured from standard error, and tests that alter environment variables put them back through a
 * guard.
 */
#include "StandIn.h"

#include "utils/OS.h"
#include "utils/ProgramTable.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using korvane::utils::Platform;
using korvane::utils::ProgramTable;
namespace fs = std::filesystem;

namespace {

class OSTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = temp.path().toStdString();
        target.targetHardware = true;
        target.rootPrefix = temp.path();
        fs::create_directories(root + "/media/data/.app");
    }
    void TearDown() override { ProgramTable::clearStandIns(); }

    // Makes a sudo script that exits with the given status and registers it. A second call
    // destroys the earlier object, so a reference from the first call must not be used after it.
    // The record file on disk is not removed, so ran() can still be true from an earlier run in
    // the same test.
    RecordingStandIn& sudo(int status) {
        standIn = std::make_unique<RecordingStandIn>(temp.path(), "sudo", status);
        ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO, standIn->path());
        return *standIn;
    }

    QTemporaryDir temp;
    std::string root;
    Platform target;
    std::unique_ptr<RecordingStandIn> standIn;
};

TEST_F(OSTest, CommandRunsWithArgumentVectorAndReportsStatus) {
    RecordingStandIn ok(temp.path(), "ok", 0);
    EXPECT_TRUE(OS::execute_linux_command({ok.path(), "a b", "; rm -rf /", "$HOME"}));
    // The arguments arrive unsplit and $HOME unexpanded, which shows that no shell interprets the
    // command.
    EXPECT_EQ(ok.arguments(), (QStringList{"a b", "; rm -rf /", "$HOME"}));

    RecordingStandIn failing(temp.path(), "failing", 3);
    LogCapture log;
    EXPECT_FALSE(OS::execute_linux_command({failing.path()}));
    EXPECT_FALSE(OS::execute_linux_command({root + "/no-such-program"}));
    EXPECT_FALSE(OS::execute_linux_command({}));
    // Reading the text ends the capture, so it has to come after all the calls whose messages are
    // wanted.
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "OS::execute_linux_command failed, return code: 3"));
    EXPECT_TRUE(contains(text, "OS::execute_linux_command failed, return code: -1"));
}

TEST_F(OSTest, RemovalOnTheInstrumentGoesThroughSudoWithSeparatedPath) {
    const std::string flag = root + "/media/data/prod_flags/-r flag";
    RecordingStandIn& recorder = sudo(0);
    EXPECT_TRUE(OS::remove_file_auto(flag, target));
    EXPECT_EQ(recorder.arguments(), (QStringList{"rm", "-r", "--", QString::fromStdString(flag)}));

    sudo(1);  // rm fails on a missing path
    LogCapture log;
    EXPECT_FALSE(OS::remove_file_auto(flag, target));
    EXPECT_TRUE(contains(log.text(), "OS::removewithsudo error for path: " + flag));
}

TEST_F(OSTest, SudoRemovalOutsideTheApplicationTreeIsRefused) {
    fs::create_directories(root + "/outside");
    fs::create_symlink(root + "/outside", root + "/media/data/link");
    // The rows cover the data directory itself with and without a slash, a climb out through "..",
    // a sibling that merely shares the leading text (/media/database), a way out through a
    // symbolic link, and relative and empty paths.
    for (const std::string& path : {root + "/etc/passwd", root + "/media/data", root + "/media/data/",
                                    root + "/media/data/../../outside", root + "/media/database",
                                    root + "/media/data/link/file", std::string("relative/file"), std::string("")}) {
        RecordingStandIn& recorder = sudo(0);
        LogCapture log;
        EXPECT_FALSE(OS::removewithsudo(path, target)) << path;
        EXPECT_FALSE(recorder.ran()) << path;
        EXPECT_TRUE(contains(log.text(), "OS::removewithsudo refused")) << path;
    }
}

TEST_F(OSTest, RemovalOnADevelopmentComputer) {
    Platform dev;
    const std::string dir = root + "/full";
    fs::create_directories(dir + "/sub");
    // A missing path counts as removed here, whereas on the instrument the status of rm decides.
    EXPECT_TRUE(OS::remove_file_auto(root + "/missing", dev));
    {
        LogCapture log;
        // The directory still holds "sub", and this call does not remove recursively, so it fails
        // and leaves the tree for remove_all_if_exists.
        EXPECT_FALSE(OS::remove_file_if_exists(dir));
        EXPECT_TRUE(contains(log.text(), "OS::remove_file_if_exists error "));
    }
    EXPECT_TRUE(OS::remove_all_if_exists(dir));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(OS::remove_all_if_exists(dir));
}

TEST_F(OSTest, CreateDirsSetsRightsAndFailsBelowAFile) {
    Platform onTarget = target;
    const std::string dir = root + "/a/b/c";
    EXPECT_TRUE(OS::create_dirs(dir, onTarget));
    // Narrows the rights so that the second create_dirs has something to correct: an existing
    // directory must come back to 0755 too.
    fs::permissions(dir, fs::perms(0700), fs::perm_options::replace);
    EXPECT_TRUE(OS::create_dirs(dir, onTarget));
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms(0755));

    ASSERT_TRUE(OS::create_file(root + "/plain", "x"));
    LogCapture log;
    // A plain file in the parent's place stops the creation even for the super-user, so the test
    // does not depend on who runs it.
    EXPECT_FALSE(OS::create_dirs(root + "/plain/below", onTarget));
    // create_dir makes a single level and does not supply the missing parent.
    EXPECT_FALSE(OS::create_dir(root + "/missing/below"));
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "OS::create_dirs " + root + "/plain/below"));
    EXPECT_FALSE(contains(text, "error"));
}

TEST_F(OSTest, CreateFileWritesAndTruncates) {
    const std::string file = root + "/f.txt";
    EXPECT_TRUE(OS::create_file(file, "first line\nsecond"));
    EXPECT_TRUE(OS::create_file(file, "new"));
    // The first text has 17 bytes; without truncation the size would stay 17 instead of dropping
    // to 3.
    EXPECT_EQ(fs::file_size(file), 3u);
    EXPECT_FALSE(OS::create_file(root + "/missing/f.txt", "x"));
}

// Saves the named environment variables and restores them on destruction, also when a failed
// assertion leaves the test early. An empty optional records that a variable was unset, which is
// different from being set to an empty text.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(OSTest, LoginNamePrefersTheSudoUser) {
    EnvironmentGuard guard({"SUDO_USER", "USER", "LOGNAME"});
    setenv("SUDO_USER", "dev", 1);
    setenv("USER", "root", 1);
    EXPECT_EQ(OS::get_loggedin_username(), "dev");
    unsetenv("SUDO_USER");
    // An empty USER is passed over like an unset one, so LOGNAME supplies the name.
    setenv("USER", "", 1);
    setenv("LOGNAME", "logname", 1);
    EXPECT_EQ(OS::get_loggedin_username(), "logname");
    unsetenv("USER");
    unsetenv("LOGNAME");
    EXPECT_FALSE(OS::get_loggedin_username().empty());  // from the user database
}

TEST_F(OSTest, CreateDirsHandsTheAppDirectoryBackToTheSudoUser) {
    // Giving a directory to another user needs super-user rights, so the test is skipped without
    // them.
    if (geteuid() != 0) GTEST_SKIP() << "needs the super-user";
    EnvironmentGuard guard({"SUDO_USER", "SUDO_UID", "SUDO_GID"});
    setenv("SUDO_USER", "dev", 1);
    setenv("SUDO_UID", "4321", 1);
    setenv("SUDO_GID", "4322", 1);
    Platform dev;
    dev.rootPrefix = temp.path();
    const std::string appDir = root + "/home/dev/.app";
    EXPECT_TRUE(OS::create_dirs(appDir + "/vex-sensor", dev));
    struct stat status {};
    // The owner is checked on .app, the parent of the directory asked for, because that is the
    // level handed back.
    ASSERT_EQ(::stat(appDir.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);

    LogCapture log;  // already owned: nothing changes
    EXPECT_TRUE(OS::create_dirs(appDir + "/other", dev));
    EXPECT_TRUE(contains(log.text(), "File already owned by target user. No change needed."));
}

}  // namespace
