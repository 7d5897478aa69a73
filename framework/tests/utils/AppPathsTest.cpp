/*
 * Checks the path getters for two kinds of machine, described by Platform values, and then the
 * creation of a configuration directory. An instrument keeps its data in /media/data below the
 * root prefix, a development computer in the home directory; the parts below that are the same.
 * The product name set by AppPaths::configure is shared by the whole process and lasts from one
 * test to the next. Sudo is replaced through ProgramTable by a recorder that notes its arguments
 * and returns a chosen exit status, and log output is captured to compare its text.
 */
#include "StandIn.h"

#include "utils/AppPaths.h"
#include "utils/ProgramTable.h"

#include <cstdlib>
#include <functional>

using korvane::utils::Platform;
using korvane::utils::ProgramTable;

namespace {

using Getter = std::function<QString(const Platform&)>;

struct PathCase {
    const char* name;
    // A std::function carries no default arguments, so the platform has to be passed on every
    // call, even to getters that can be called without one.
    Getter getter;
    QString relative;  // below the data root
};

// The two product directories are right only after AppPaths::configure("korvane-tessaro"); the
// caller has to see to that.
const std::vector<PathCase>& pathCases() {
    static const std::vector<PathCase> cases{
        {"getAppDataDir", AppPaths::getAppDataDir, ""},
        {"getAppConfigDirectory", AppPaths::getAppConfigDirectory, "/.app"},
        {"getProductAppConfigDirectory", AppPaths::getProductAppConfigDirectory, "/.app/korvane-tessaro"},
        {"getProductLocalAppConfigDirectory", AppPaths::getProductLocalAppConfigDirectory,
         "/.app/korvane-tessaro-local"},
        {"getSerialPortConfigDirectory", AppPaths::getSerialPortConfigDirectory, "/.app/spconfig"},
        {"getNetworkShareConfigDirectory", AppPaths::getNetworkShareConfigDirectory, "/.app/nsconfig"},
        {"getTargetSettingDirectory", AppPaths::getTargetSettingDirectory, "/.app/targetSetting"},
        {"getInitFlagDir", AppPaths::getInitFlagDir, "/prod_flags"},
        {"getInitFlagFilePath", AppPaths::getInitFlagFilePath, "/prod_flags/.korvane-db-initialized"},
        {"getDbRestoreFlagFilePath", AppPaths::getDbRestoreFlagFilePath,
         "/prod_flags/.korvane-db-data-restore-needed"},
        {"getTempDbDumpFilePathForDbUpgrade", AppPaths::getTempDbDumpFilePathForDbUpgrade,
         "/.app/korvane-database-temp.dump"},
        {"getExportStoragePath", AppPaths::getExportStoragePath, "/storage_box"},
    };
    return cases;
}

// An empty prefix stands for the real file-system root.
Platform instrument(const QString& prefix) {
    Platform platform;
    platform.targetHardware = true;
    platform.rootPrefix = prefix;
    return platform;
}

// Leaves targetHardware at its default, which selects the home directory as data root.
Platform developmentComputer(const QString& home) {
    Platform platform;
    platform.homeDirectory = home;
    return platform;
}

TEST(AppPathsTest, ProductNamesDefaultAndConfigured) {
    // The default name is visible only until something in the process calls configure(), so this
    // test has to run before those that do.
    EXPECT_EQ(AppPaths::getProductAppConfigDirectory(instrument("")), "/media/data/.app/korvane-trellium");
    EXPECT_EQ(AppPaths::getProductLocalAppConfigDirectory(instrument("")), "/media/data/.app/korvane-trellium-local");
    AppPaths::configure("abc");
    EXPECT_EQ(AppPaths::getProductAppConfigDirectory(instrument("")), "/media/data/.app/abc");
    EXPECT_EQ(AppPaths::getProductLocalAppConfigDirectory(instrument("")), "/media/data/.app/abc-local");
}

TEST(AppPathsTest, PathsOnBothKindsOfMachine) {
    AppPaths::configure("korvane-tessaro");
    // The last two homes show that the path is normalised: "/home//dev/./" becomes "/home/dev",
    // and "/.app" can follow without a doubled slash. Five machines with twelve getters make 60
    // comparisons.
    const std::vector<std::pair<Platform, QString>> machines{
        {instrument(""), "/media/data"},
        {instrument("/tmp/root"), "/tmp/root/media/data"},
        {developmentComputer("/home/dev"), "/home/dev"},
        {developmentComputer("/home/dev/"), "/home/dev"},
        {developmentComputer("/home//dev/./"), "/home/dev"},
    };
    for (const auto& [platform, dataRoot] : machines) {
        for (const PathCase& pathCase : pathCases()) {
            EXPECT_EQ(pathCase.getter(platform), dataRoot + pathCase.relative)
                << pathCase.name << " on " << dataRoot.toStdString();
        }
    }
}

TEST(AppPathsTest, LogAndTemporaryDirectories) {
    // The instrument's directory ends in a slash and the development computer's does not; code
    // that appends a file name has to allow for both.
    EXPECT_EQ(AppPaths::getLogDirectory(instrument("")), "/home/instrument/");
    EXPECT_EQ(AppPaths::getLogDirectory(instrument("/tmp/root")), "/tmp/root/home/instrument/");
    EXPECT_EQ(AppPaths::getLogDirectory(developmentComputer("/home/dev")), "/home/dev");
    EXPECT_EQ(AppPaths::getDebugLogDirectory(), "/tmp/korvane/log");
    ASSERT_EQ(::setenv("KORVANE_ROOT", "/tmp/run", 1), 0);
    // The answer changes within one process, so KORVANE_ROOT is looked up on each call and not
    // remembered.
    EXPECT_EQ(AppPaths::getDebugLogDirectory(), "/tmp/run/tmp/korvane/log");
    ::unsetenv("KORVANE_ROOT");
    EXPECT_EQ(AppPaths::getTempDirDbDumpFilePath(), QDir::tempPath() + "/korvane-database-temp.dump");
    // Both dumps have the same file name, so only their directories keep one from overwriting the
    // other.
    EXPECT_NE(AppPaths::getTempDirDbDumpFilePath(), AppPaths::getTempDbDumpFilePathForDbUpgrade());
    EXPECT_EQ(AppPaths::getSerialPortConfigDirName(), "spconfig");
    EXPECT_EQ(AppPaths::getNetworkShareConfigDirName(), "nsconfig");
    EXPECT_EQ(AppPaths::getTargetSettingDirName(), "targetSetting");
}

TEST(AppPathsTest, GetterLogsTheLinesOfTheGettersItBuildsOn) {
    LogCapture log;
    AppPaths::getDbRestoreFlagFilePath(instrument(""));
    const std::string text = log.text();
    // The line feed in the pattern ends the path, so a longer one would not match.
    const auto dataDir = text.find("AppPaths::getAppDataDir /media/data\n");
    const auto flagDir = text.find("AppPaths::getInitFlagDir /media/data/prod_flags\n");
    const auto own = text.find("AppPaths::getDbRestoreFlagFilePath /media/data/prod_flags/.korvane-db-data-restore-needed");
    // Checked first because npos is the largest value: a missing later line would otherwise pass
    // the order comparisons.
    ASSERT_NE(dataDir, std::string::npos);
    ASSERT_NE(flagDir, std::string::npos);
    ASSERT_NE(own, std::string::npos);
    EXPECT_LT(dataDir, flagDir);
    EXPECT_LT(flagDir, own);
}

class CreateAppConfigDirectoryTest : public testing::Test {
protected:
    void TearDown() override { ProgramTable::clearStandIns(); }
    // Each call replaces the recorder, so a reference from an earlier call must not be used
    // afterwards.
    RecordingStandIn& sudo(int status) {
        standIn = std::make_unique<RecordingStandIn>(temp.path(), "sudo", status);
        ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO, standIn->path());
        return *standIn;
    }
    QTemporaryDir temp;
    // Declared after temp and so destroyed before the directory it was set up in.
    std::unique_ptr<RecordingStandIn> standIn;
};

TEST_F(CreateAppConfigDirectoryTest, InstrumentRunsThePlatformScriptThroughSudo) {
    const Platform platform = instrument(temp.path());
    const QString path = AppPaths::getAppConfigDirectory(platform) + "/vex-sensor";
    RecordingStandIn& recorder = sudo(0);
    EXPECT_TRUE(AppPaths::createAppConfigDirectory(path, "vex-sensor", platform));
    // The script receives only the directory's name, not its path.
    EXPECT_EQ(recorder.arguments(), (QStringList{"kvn_sys_mkconfdir.sh", "vex-sensor"}));

    // The recorder created no directory, so the second call gets as far as sudo again; now the
    // exit status 2 turns the result into false.
    sudo(2);
    LogCapture log;
    EXPECT_FALSE(AppPaths::createAppConfigDirectory(path, "vex-sensor", platform));
    EXPECT_TRUE(contains(log.text(), "app config dir creation failed !"));
}

TEST_F(CreateAppConfigDirectoryTest, ExistingDirectoryNeedsNothing) {
    ASSERT_TRUE(QDir().mkpath(temp.path() + "/media/data/.app/vex-sensor"));
    // The platforms are chosen so that the same existing directory is the configuration path of
    // both.
    for (const Platform& platform : {instrument(temp.path()), developmentComputer(temp.path() + "/media/data")}) {
        RecordingStandIn& recorder = sudo(0);
        LogCapture log;
        EXPECT_TRUE(AppPaths::createAppConfigDirectory(temp.path() + "/media/data/.app/vex-sensor", "vex-sensor",
                                                       platform));
        // An existing directory is reported as success before sudo is run or a line is logged.
        EXPECT_FALSE(recorder.ran());
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(CreateAppConfigDirectoryTest, DevelopmentComputerCreatesDirectly) {
    // The home is the bare temporary directory, so ".app" is missing too and has to be created
    // along the way.
    const Platform platform = developmentComputer(temp.path());
    const QString path = AppPaths::getAppConfigDirectory(platform) + "/vex-sensor";
    {
        LogCapture log;
        EXPECT_TRUE(AppPaths::createAppConfigDirectory(path, "vex-sensor", platform));
        EXPECT_TRUE(contains(log.text(), "vmPath app config : " + path.toStdString()));
    }
    EXPECT_TRUE(QDir(path).exists());

    // A regular file where a parent directory is needed makes creation fail whatever rights the
    // test runs with.
    QFile blocker(temp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    EXPECT_FALSE(AppPaths::createAppConfigDirectory(temp.path() + "/file/below", "below", platform));
    EXPECT_TRUE(contains(log.text(), "app config dir creation failed !"));
}

}  // namespace
