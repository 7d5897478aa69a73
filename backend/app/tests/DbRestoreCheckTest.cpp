/*
 * Runs ledgerd::restoreDatabaseIfRequested against a real PostgreSQL database and checks what a
 * backend start does with a requested restore. The fixture dumps a scratch database while its
 * marker row reads 'dumped' and then sets the row to 'live', so the marker tells afterwards which
 * state the database holds. The tests arrange the flag and dump files in a temporary directory,
 * call the function, then look at the marker, the files and the error text. The last test stands
 * apart: it reads the unit file at KORVANE_LEDGERD_UNIT and holds its restart rules against the
 * exit codes of LedgerdDatabase.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <future>
#include <sstream>
#include <thread>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "app/DbRestoreCheck.h"
#include "app/LedgerdDatabase.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbutils/DbUtils.h"
#include "utils/OS.h"

using namespace korvane;

namespace {

class RestoreCheck : public ::testing::Test {
protected:
    RestoreCheck() : live("restore_check") {}
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        configFactory = std::make_shared<dbtest::ClusterConfigFactory>(live.name);
        // File removal goes through the fixture's own remove(), so a test can make the removal of
        // one chosen path fail without touching file permissions.
        setup = {dir.filePath("prod_flags/.korvane-db-data-restore-needed"), dir.filePath("korvane-database-temp.dump"),
                 configFactory, [this](const std::string& path) { return remove(path); }};
        // QFile does not create missing directories, so touch(setup.flagPath) would fail without
        // this one.
        QDir(dir.path()).mkpath("prod_flags");
        ASSERT_TRUE(exec("CREATE TABLE t_marker (v TEXT); INSERT INTO t_marker VALUES ('dumped')"));
        auto dbUtils = makeUtils();
        // The dump has to be taken between the INSERT and the UPDATE: that order is what makes
        // 'dumped' mean restored and 'live' mean left alone.
        ASSERT_TRUE(dbUtils->exportDatabaseToFile(dir.filePath("good.dump"), QString::fromStdString(live.name)));
        ASSERT_TRUE(exec("UPDATE t_marker SET v = 'live'"));
    }
    std::unique_ptr<utils::DbUtils> makeUtils() {
        return std::make_unique<utils::DbUtils>(configFactory,
                                                std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    }
    // Creates the live database when it is absent, which is how the first call in SetUp gets one.
    // After a test that lost the database, marker() would therefore query a new empty one, fail
    // for want of t_marker and return an empty text, so a comparison with "live" still fails.
    bool exec(const QString& sql, QString* value = nullptr) {
        dbutils::PostgresDbProvider provider(configFactory);
        if (!provider.databaseExists(QString::fromStdString(live.name)) &&
            !provider.createDatabase(QString::fromStdString(live.name))) {
            return false;
        }
        auto c = provider.createConnection("restore_check_" + QUuid::createUuid().toString());
        QSqlQuery q(*c);
        const bool ok = q.exec(sql);
        // The caller's value stays as it was when the statement fails or yields no row.
        if (ok && value && q.next()) *value = q.value(0).toString();
        q.finish();
        // PostgreSQL refuses to rename or drop a database that has open sessions, so the helper
        // must not leave its own behind.
        c->close();
        return ok;
    }
    QString marker() {
        QString v;
        exec("SELECT v FROM t_marker", &v);
        return v;
    }
    bool remove(const std::string& path) {
        if (QString::fromStdString(path) == failRemoving) return false;
        return OS::remove_file_if_exists(path);
    }
    // WriteOnly truncates, so an existing file is replaced. A failed ASSERT_TRUE leaves only this
    // helper; the calling test goes on.
    void touch(const QString& path, const QByteArray& content = {}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // QFile::copy does not overwrite, so the dump path must be free when this is called.
    void placeGoodDump() { ASSERT_TRUE(QFile::copy(dir.filePath("good.dump"), setup.dumpPath)); }

    dbtest::ScratchDatabase live;
    QTemporaryDir dir;
    std::shared_ptr<dbtest::ClusterConfigFactory> configFactory;
    ledgerd::RestoreCheckSetup setup;
    QString failRemoving;
};

TEST_F(RestoreCheck, WithoutFlagNothingHappens) {
    placeGoodDump();
    // A preset text shows that the call leaves error alone, which an empty string could not.
    std::string error = "untouched";
    EXPECT_TRUE(ledgerd::restoreDatabaseIfRequested(error, setup));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(marker(), "live");
    EXPECT_TRUE(QFileInfo::exists(setup.dumpPath));
}

// A restore stopped between its renames: the start puts the previous database back instead of
// letting an empty one be created under the live name.
TEST_F(RestoreCheck, StartPutsBackALiveDatabaseThatAStoppedSwapLeftUnderTheOldName) {
    const QString name = QString::fromStdString(live.name);
    dbutils::PostgresDbProvider provider(configFactory);
    // Builds the state between the two renames: nothing under the live name, and the data, marker
    // row included, under the "_old" name.
    ASSERT_TRUE(provider.renameDatabase(name, name + "_old"));
    std::string error;
    EXPECT_TRUE(ledgerd::restoreDatabaseIfRequested(error, setup)) << error;
    // Asked before marker(), whose exec would create a missing database under the live name and so
    // hide its absence.
    EXPECT_TRUE(provider.databaseExists(name));
    EXPECT_FALSE(provider.databaseExists(name + "_old"));
    EXPECT_EQ(marker(), "live");
}

TEST_F(RestoreCheck, FlagAndDumpRestoreTheDatabaseAndRemoveBothFiles) {
    touch(setup.flagPath);  // any content, even none, requests a restore
    placeGoodDump();
    std::string error;
    ASSERT_TRUE(ledgerd::restoreDatabaseIfRequested(error, setup)) << error;
    EXPECT_EQ(marker(), "dumped");
    EXPECT_FALSE(QFileInfo::exists(setup.flagPath));
    EXPECT_FALSE(QFileInfo::exists(setup.dumpPath));
}

TEST_F(RestoreCheck, FlagWithoutDumpRefusesTheStartAndKeepsTheFlag) {
    touch(setup.flagPath, "x");
    std::string error;
    EXPECT_FALSE(ledgerd::restoreDatabaseIfRequested(error, setup));
    EXPECT_EQ(error, "Restore was requested but the dump file " + setup.dumpPath.toStdString() + " is missing.");
    EXPECT_TRUE(QFileInfo::exists(setup.flagPath));
}

TEST_F(RestoreCheck, CorruptDumpKeepsDatabaseFlagAndDump) {
    touch(setup.flagPath);
    // Starts with the signature of a custom-format pg_dump archive, but no archive follows, so the
    // import itself has to fail.
    touch(setup.dumpPath, "PGDMP garbage");
    std::string error;
    EXPECT_FALSE(ledgerd::restoreDatabaseIfRequested(error, setup));
    EXPECT_EQ(error, "Importing the dump into database '" + live.name + "' failed.");
    EXPECT_EQ(marker(), "live");
    EXPECT_TRUE(QFileInfo::exists(setup.flagPath));
    EXPECT_TRUE(QFileInfo::exists(setup.dumpPath));
}

TEST_F(RestoreCheck, FlagThatCannotBeRemovedDoesNotBlockLaterStarts) {
    touch(setup.flagPath);
    placeGoodDump();
    // The restore goes through and only the removal of the flag fails. If the dump were deleted
    // all the same, the surviving flag would make the next start refuse for a missing dump.
    failRemoving = setup.flagPath;
    std::string error;
    EXPECT_FALSE(ledgerd::restoreDatabaseIfRequested(error, setup));
    EXPECT_EQ(error, "The restore succeeded but the restore flag/dump file could not be removed.");
    EXPECT_TRUE(QFileInfo::exists(setup.dumpPath));  // kept, so the next start can repeat the restore

    // Removal works again from here, and the second call plays the next start, which repeats the
    // whole restore.
    failRemoving.clear();
    error.clear();
    EXPECT_TRUE(ledgerd::restoreDatabaseIfRequested(error, setup)) << error;
    EXPECT_EQ(marker(), "dumped");
    EXPECT_FALSE(QFileInfo::exists(setup.flagPath));
    EXPECT_FALSE(QFileInfo::exists(setup.dumpPath));
}

TEST_F(RestoreCheck, ConfigurationThatThrowsIsReportedAsText) {
    touch(setup.flagPath);
    placeGoodDump();
    struct Throwing : dbconfig::IDbConfigFactory {
        std::shared_ptr<projectconfig::DbConfig> create() override {
            throw std::runtime_error("VM test database requires a VM and test credentials");
        }
    };
    // Only the setup gets the throwing factory; the fixture's own configFactory keeps working.
    setup.configFactory = std::make_shared<Throwing>();
    std::string error;
    EXPECT_FALSE(ledgerd::restoreDatabaseIfRequested(error, setup));
    EXPECT_EQ(error, "Exception during database restore: VM test database requires a VM and test credentials");
}

}  // namespace

namespace {

// A session the backend's role may not end (the cluster's superuser's) holds the live database:
// the restore gives up after its wait, says so, and keeps flag, dump and the live database, so
// that the restarted backend tries again.
TEST_F(RestoreCheck, ASessionThatOutlastsTheWaitKeepsEverythingForTheNextStart) {
    touch(setup.flagPath);
    placeGoodDump();
    const auto pg = korvane::testsupport::PgServer::fromEnvironment();
    // Two signals order the threads: opened tells the test that the session exists, release tells
    // the holder that the restore attempt is over.
    std::promise<bool> opened;
    std::promise<void> release;
    std::thread holder([&] {
        const QString connection = "restore_check_holder";
        {
            // Qt allows a connection to be used only in the thread that created it, so opening,
            // closing and removing all happen here. The inner block destroys db before
            // removeDatabase, which otherwise finds the connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
            db.setHostName(pg.host);
            db.setPort(pg.port);
            db.setUserName("postgres");
            db.setPassword(pg.password);
            db.setDatabaseName(QString::fromStdString(live.name));
            opened.set_value(db.open());
            release.get_future().wait();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    });
    const bool open = opened.get_future().get();
    setup.sessionWaitLimitMs = 300;
    std::string error;
    bool sessionsStillOpen = false;
    const bool restored = open && ledgerd::restoreDatabaseIfRequested(error, setup, &sessionsStillOpen);
    // Releasing and joining come before the first ASSERT: returning from the test with a joinable
    // std::thread would terminate the process.
    release.set_value();
    holder.join();
    ASSERT_TRUE(open);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(sessionsStillOpen);
    EXPECT_NE(error.find("did not end within"), std::string::npos) << error;
    EXPECT_TRUE(QFileInfo::exists(setup.flagPath));
    EXPECT_TRUE(QFileInfo::exists(setup.dumpPath));
    EXPECT_EQ(marker(), "live");

    // Another failure says nothing about sessions.
    QFile::remove(setup.dumpPath);
    // sessionsStillOpen is still true from the first attempt, so the false below shows that the
    // call resets it.
    touch(setup.dumpPath, "not a dump");
    EXPECT_FALSE(ledgerd::restoreDatabaseIfRequested(error, setup, &sessionsStillOpen));
    EXPECT_FALSE(sessionsStillOpen);
}

// The unit restarts the backend on the code of a restore that met a lasting session, and not on
// that of a refused start.
TEST(LedgerdUnit, RestartsOnTheRestoreRetryCodeOnly) {
    std::ifstream unit(KORVANE_LEDGERD_UNIT);
    ASSERT_TRUE(unit) << KORVANE_LEDGERD_UNIT;
    std::set<int> prevented;
    std::set<int> success{0};
    std::string line;
    std::string restart;
    while (std::getline(unit, line)) {
        const auto eq = line.find('=');
        // Section headers such as [Service] have no '=' and drop out here along with blank lines
        // and comments.
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        std::istringstream values(line.substr(eq + 1));
        if (key == "Restart") restart = line.substr(eq + 1);
        // One line may list several codes, and repeated lines add up: "3 4" inserts 3 and 4. Only
        // numbers are understood; a status given by name makes std::stoi throw.
        for (std::string value; values >> value;) {
            if (key == "RestartPreventExitStatus") prevented.insert(std::stoi(value));
            if (key == "SuccessExitStatus") success.insert(std::stoi(value));
        }
    }
    EXPECT_EQ(restart, "on-failure");
    EXPECT_EQ(prevented.count(ledgerd::LedgerdDatabase::EXIT_REFUSED), 1u);
    EXPECT_EQ(prevented.count(ledgerd::LedgerdDatabase::EXIT_RESTORE_RETRY), 0u);
    // on-failure restarts only after an unclean exit, so a retry code listed as a success would
    // keep the backend down just as a prevented one would.
    EXPECT_EQ(success.count(ledgerd::LedgerdDatabase::EXIT_RESTORE_RETRY), 0u);
}

}  // namespace
