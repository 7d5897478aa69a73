#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <sys/stat.h>

#include "TestDbConfig.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbutils/DbUtils.h"
#include "utils/ProgramTable.h"

using namespace korvane;
using korvane::utils::DbUtils;

namespace {

// Runs SQL on one database of the cluster.
QString runOn(const std::string& database, const QString& sql, QString* value = nullptr) {
    // Qt keeps connections in a registry shared by the whole process, so a fresh UUID keeps this
    // name from replacing a connection still in use.
    const QString name = "dbutils_test_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The handle and the query stay inside this block because both must be gone before
        // removeDatabase runs; Qt otherwise reports the connection as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        const auto pg = testsupport::PgServer::fromEnvironment();
        db.setHostName(pg.host);
        db.setPort(pg.port);
        db.setUserName(pg.user);
        db.setPassword(pg.password);
        db.setDatabaseName(QString::fromStdString(database));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) error = q.lastError().text();
            // After a failed statement next() is false, so the caller's value keeps what it held.
            // An SQL NULL arrives as an empty string.
            if (value && q.next()) *value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The count is "1" or "0", as database names are unique in a cluster. A failed query leaves the
// string empty and so also reads as "does not exist".
bool exists(const std::string& database) {
    QString found;
    runOn("postgres", QString("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(database.c_str()), &found);
    return found == "1";
}

class DbUtilsPipeline : public ::testing::Test {
protected:
    // The suffixes must match temporaryName and oldName in SwapRecovery.cpp. Both initializers
    // read live.name, so live has to stay declared before temp and old.
    DbUtilsPipeline() : live("dump_live"), temp(live.name + "_temp"), old(live.name + "_old") {}
    void SetUp() override {
        // A test that was cut short may have left these behind. FORCE ends sessions still
        // connected to them, which would otherwise make the drop fail.
        for (const std::string* name : {&temp, &old}) {
            testsupport::PgTestDatabase::runOnMaintenance(
                testsupport::PgServer::fromEnvironment(),
                QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name->c_str()));
        }
        ASSERT_TRUE(runOn("postgres", QString("CREATE DATABASE \"%1\"").arg(live.name.c_str())).isEmpty());
        // The primary key matters to later tests: the row 'after' can be inserted only once until
        // a restore has replaced the table.
        ASSERT_TRUE(runOn(live.name, "CREATE TABLE t_result (id TEXT PRIMARY KEY); "
                                     "INSERT INTO t_result VALUES ('a'), ('b')")
                        .isEmpty());
        ASSERT_TRUE(dir.isValid());
        dumpPath = dir.filePath("live.dump");
    }
    void TearDown() override {
        utils::ProgramTable::clearStandIns();
        for (const std::string* name : {&temp, &old}) {
            testsupport::PgTestDatabase::runOnMaintenance(
                testsupport::PgServer::fromEnvironment(),
                QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name->c_str()));
        }
    }
    // Builds a new DbUtils each time, so no test depends on what an earlier instance remembers.
    // The default empty functions mean a restore without a rule and without a failure callback.
    std::unique_ptr<DbUtils> utilsFor(dbutils::RestoreRule rule = {}, dbutils::RestoreFailure failed = {}) {
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(live.name);
        return std::make_unique<DbUtils>(configFactory,
                                         std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory),
                                         std::move(rule), std::move(failed));
    }
    // Sorting by id makes the answer comparable as one string: a, after and b give "a,after,b". An
    // empty or a missing table gives an empty string.
    QString rows() {
        QString value;
        runOn(live.name, "SELECT string_agg(id, ',' ORDER BY id) FROM t_result", &value);
        return value;
    }
    QString liveName() const { return QString::fromStdString(live.name); }

    // Declared first, so it is also destroyed after the strings derived from its name.
    dbtest::ScratchDatabase live;
    std::string temp;
    std::string old;
    QTemporaryDir dir;
    QString dumpPath;
};

// The leftover _old must not be mistaken for an interrupted swap: the live name exists, so
// recoverInterruptedSwap changes nothing and the import itself has to clear both names.
TEST_F(DbUtilsPipeline, RestoresADumpIntoTheLiveNameClearingLeftoversFirst) {
    auto dbUtils = utilsFor();
    ASSERT_TRUE(dbUtils->exportDatabaseToFile(dumpPath, liveName()));
    // Written after the dump, so this row must vanish if the restore really replaced the data.
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    // Leftovers of an earlier failed attempt.
    ASSERT_TRUE(runOn("postgres", QString("CREATE DATABASE \"%1\"").arg(temp.c_str())).isEmpty());
    ASSERT_TRUE(runOn("postgres", QString("CREATE DATABASE \"%1\"").arg(old.c_str())).isEmpty());
    // A table of the same name but without the key makes the leftover differ from the dump;
    // restoring on top of it would collide with this table.
    ASSERT_TRUE(runOn(temp, "CREATE TABLE t_result (id TEXT)").isEmpty());

    ASSERT_TRUE(dbUtils->importDatabaseFromFile(dumpPath, liveName()));
    EXPECT_EQ(rows(), "a,b");
    EXPECT_FALSE(exists(temp));
    EXPECT_FALSE(exists(old));
    EXPECT_TRUE(QFileInfo::exists(dumpPath));  // the caller's file stays
}

// The rule reads the live and the restored database before the swap; the restored one goes live
// with what the rule added, or not at all when the rule refuses it.
TEST_F(DbUtilsPipeline, ARestoreRuleSeesBothDatabasesAndDecidesWhetherTheRestoredOneGoesLive) {
    ASSERT_TRUE(utilsFor()->exportDatabaseToFile(dumpPath, liveName()));
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    // Problems come back as text rather than as an assertion, so a missing connection or a failed
    // query shows up in the comparisons below.
    const auto rowsOf = [](QSqlDatabase* db) {
        if (!db) return QString("no connection");
        QSqlQuery q(*db);
        return q.exec("SELECT string_agg(id, ',' ORDER BY id) FROM t_result") && q.next() ? q.value(0).toString()
                                                                                        : q.lastError().text();
    };
    // The refusal has to come first. It leaves a,after,b live, which the accepted round expects to
    // see; the other way round, the second round would start from a,amended,b.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        QString seenLive, seenRestored;
        auto dbUtils = utilsFor([&](std::unique_ptr<QSqlDatabase> liveDb, std::unique_ptr<QSqlDatabase> restoredDb) {
            seenLive = rowsOf(liveDb.get());
            seenRestored = rowsOf(restoredDb.get());
            // Written only to the restored database, so finding 'amended' under the live name
            // proves that the very database the rule worked on was swapped in.
            if (restoredDb) QSqlQuery(*restoredDb).exec("INSERT INTO t_result VALUES ('amended')");
            return accepted;
        });
        EXPECT_EQ(dbUtils->importDatabaseFromFile(dumpPath, liveName()), accepted);
        EXPECT_EQ(seenLive, "a,after,b");
        EXPECT_EQ(seenRestored, "a,b");
        EXPECT_EQ(rows(), accepted ? "a,amended,b" : "a,after,b");
        EXPECT_FALSE(exists(old));
        EXPECT_FALSE(exists(temp)) << "a refused database is dropped";
    }
}

// A session the rule leaves on the live database blocks the swap: the live database stays live and
// is told, on a connection of its own; a swap that succeeds, or a refused database, tells nothing.
TEST_F(DbUtilsPipeline, ARestoreTheRuleLetThroughThatFailsLaterTellsTheLiveDatabase) {
    ASSERT_TRUE(utilsFor()->exportDatabaseToFile(dumpPath, liveName()));
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    // The callback is due only when the rule said yes and the swap then failed, hence 1 for the
    // first case alone. The successful swap stands last because it removes the row 'after' that
    // the other cases expect.
    const struct {
        const char* name;
        bool accepted, blocked;
        int told;
    } cases[] = {{"blocked swap", true, true, 1}, {"refused", false, true, 0}, {"swapped", true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString blocker = "swap-blocker";
        int told = 0;
        QString toldRows;
        auto dbUtils = utilsFor(
            [&](std::unique_ptr<QSqlDatabase> liveDb, std::unique_ptr<QSqlDatabase>) {
                if (c.blocked) {
                    // The clone is a separate connection registered under its own name, so it
                    // stays open when the rule's liveDb ends. PostgreSQL refuses to rename a
                    // database while another session is connected to it.
                    EXPECT_TRUE(QSqlDatabase::cloneDatabase(*liveDb, blocker).open());
                }
                return c.accepted;
            },
            [&](std::unique_ptr<QSqlDatabase> liveDb) {
                ++told;
                QSqlQuery q(*liveDb);
                if (q.exec("SELECT string_agg(id, ',' ORDER BY id) FROM t_result") && q.next())
                    toldRows = q.value(0).toString();
            });
        EXPECT_EQ(dbUtils->importDatabaseFromFile(dumpPath, liveName()), c.accepted && !c.blocked);
        // Ends the blocking session and frees its name for the next round. In the round without a
        // blocker the name is unknown and the call does nothing.
        QSqlDatabase::removeDatabase(blocker);
        EXPECT_EQ(told, c.told);
        if (c.told) {
            // The row 'after' shows that the callback was connected to the previous data and not
            // to the restored copy.
            EXPECT_EQ(toldRows, "a,after,b");
        }
        EXPECT_EQ(rows(), c.accepted && !c.blocked ? "a,b" : "a,after,b");
    }
}

// Covers two failures, an unreadable dump and a missing one; neither may reach the point where the
// live database is renamed.
TEST_F(DbUtilsPipeline, FailingRestoreLeavesTheLiveDatabaseUntouched) {
    QFile corrupt(dumpPath);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // The first five bytes are the mark of a custom-format archive, but what follows is no valid
    // header, so pg_restore starts and then fails.
    corrupt.write("PGDMP this is not a dump");
    corrupt.close();
    EXPECT_FALSE(utilsFor()->importDatabaseFromFile(dumpPath, liveName()));
    EXPECT_EQ(rows(), "a,b");
    // No _old database means that the first rename was never made, or was undone.
    EXPECT_FALSE(exists(old));
    EXPECT_TRUE(QFileInfo::exists(dumpPath));
    EXPECT_FALSE(utilsFor()->importDatabaseFromFile(dir.filePath("missing.dump"), liveName()));
    EXPECT_EQ(rows(), "a,b");
}

TEST_F(DbUtilsPipeline, Base64ExportUsesAPrivateDumpFileAndRemovesIt) {
    // A marker value: a failed export must leave the caller's string as it was rather than empty
    // or half filled.
    std::string base64 = "unchanged";
    // The name passes the naming rule, so the failure comes from the database not existing and not
    // from the name check.
    EXPECT_FALSE(utilsFor()->exportDatabase(base64, "t_no_such_database_here"));
    EXPECT_EQ(base64, "unchanged");

    ASSERT_TRUE(utilsFor()->exportDatabase(base64, liveName()));
    // Decoding and finding the archive mark shows that the string holds a real pg_dump file in
    // custom format.
    EXPECT_TRUE(QByteArray::fromBase64(QByteArray::fromStdString(base64)).startsWith("PGDMP"));
    const QString path = DbUtils::getTempDumpFilePath();
    EXPECT_FALSE(QFileInfo::exists(path));
    struct stat info {};
    ASSERT_EQ(::stat(QFileInfo(path).absolutePath().toStdString().c_str(), &info), 0);
    // The mask drops the file type bits that stat also reports, leaving the permissions: 0700
    // gives access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Replaces pg_restore with a script that writes down what it was started with. Arguments can be
// read by other users in a process listing, so the password may appear only in the recorded
// environment.
TEST_F(DbUtilsPipeline, ProgramsComeFromTheProgramTableWithThePasswordOnlyInTheEnvironment) {
    const QString record = dir.filePath("argv");
    const QString standIn = dir.filePath("pg_restore_stand_in");
    QFile script(standIn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes one argument per line, then adds the password variable as a last line. Both %1 become
    // the record path, while %s is no place marker for QString::arg and reaches the shell
    // unchanged. The exit code 0 makes the restore count as successful.
    script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\necho \"pw=$PGPASSWORD\" >> '%1'\nexit 0\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    utils::ProgramTable::setStandIn("pg_restore", standIn.toStdString());
    // No dump was written to dumpPath in this test; the script only records the path and never
    // opens it.
    ASSERT_TRUE(utilsFor()->importDatabaseFromFile(dumpPath, liveName()));  // restores "nothing"
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The final newline would otherwise yield an empty last element and spoil the exact
    // comparison.
    const QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    const auto pg = testsupport::PgServer::fromEnvironment();
    EXPECT_EQ(lines, (QStringList{"-h", pg.host, "-p", QString::number(pg.port), "-d", liveName() + "_temp", "-U",
                                  pg.user, "-v", dumpPath, "pw=" + pg.password}));
    QString count;
    runOn(live.name, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'", &count);
    // The script restored nothing, so t_result is gone: the swap went by the exit code of the
    // program, not by the content of the database.
    EXPECT_EQ(count, "0");  // the empty temporary database is live now
}

// A provider that fails one operation, to reach the paths the real server rarely takes.
class FailingDropProvider : public dbutils::PostgresDbProvider {
public:
    using PostgresDbProvider::PostgresDbProvider;
    // Refuses only names ending in "_old" and never asks the server, so that database really
    // stays. Dropping a _temp database still works.
    bool dropDatabase(const QString& name) override {
        if (name.endsWith("_old")) return false;
        return PostgresDbProvider::dropDatabase(name);
    }
};

// Hands DbUtils the failing provider in place of the normal one; the configuration passed in is
// used as it is.
class FailingDropFactory : public dbprovider::IDBProviderFactory {
public:
    std::unique_ptr<dbutils::IDBProvider> create(std::shared_ptr<projectconfig::DbConfig> config) override {
        return std::make_unique<FailingDropProvider>(std::move(config));
    }
};

TEST_F(DbUtilsPipeline, FailedDropOfTheOldDatabaseAfterTheSwapIsNoFailedRestore) {
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(live.name);
    ASSERT_TRUE(utilsFor()->exportDatabaseToFile(dumpPath, liveName()));
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    DbUtils failing(configFactory, std::make_shared<FailingDropFactory>());
    // By the time the drop fails the restored data already has the live name, so reporting failure
    // would be misleading. The leftover costs only disk space.
    EXPECT_TRUE(failing.importDatabaseFromFile(dumpPath, liveName()));
    EXPECT_EQ(rows(), "a,b");
    EXPECT_TRUE(exists(old));  // left for the next restore, which clears it first
    // An ordinary provider is used this time, so the leftover _old can be dropped before its name
    // is needed again.
    ASSERT_TRUE(utilsFor()->importDatabaseFromFile(dumpPath, liveName()));
    EXPECT_FALSE(exists(old));
}

// Stands for a process that dies after a number of changes to the server: from then on
// nothing it asks for happens, so no step can undo what came before.
class CrashingProvider : public dbutils::PostgresDbProvider {
public:
    CrashingProvider(std::shared_ptr<projectconfig::DbConfig> config, int changesBeforeCrash)
        : PostgresDbProvider(std::move(config)), left(changesBeforeCrash) {}
    // Zero left means that the allowance is used up but nothing has been refused yet; only a
    // refused change makes the count negative.
    bool crashed() const { return left < 0; }

    // change() stands first so that the attempt is counted and, once the allowance is spent, the
    // server is not touched at all.
    bool createDatabase(const QString& n) override { return change() && PostgresDbProvider::createDatabase(n); }
    bool renameDatabase(const QString& f, const QString& t) override {
        return change() && PostgresDbProvider::renameDatabase(f, t);
    }
    bool dropDatabase(const QString& n) override { return change() && PostgresDbProvider::dropDatabase(n); }
    bool markRestoreComplete(const QString& n) override {
        return change() && PostgresDbProvider::markRestoreComplete(n);
    }
    // Not counted, since it changes no database, but it too must fail after the crash or the
    // restore could carry on.
    bool terminateConnections(const QString& n) override {
        return !crashed() && PostgresDbProvider::terminateConnections(n);
    }
    // After the crash the answer is false for every name, so cleanup code finds nothing to work
    // on, just as if the process were gone.
    bool databaseExists(const QString& n) override { return !crashed() && PostgresDbProvider::databaseExists(n); }
    void prepareDumpRestoreProcess(QProcess& process, QStringList& arguments, const QString& file,
                                   const dbutils::DbOperationContext& context) override {
        PostgresDbProvider::prepareDumpRestoreProcess(process, arguments, file, context);
        // The restore program counts as one change. The arguments are already prepared; only the
        // program is exchanged for one that starts and exits with failure.
        if (!change()) process.setProgram("/bin/false");  // killed before pg_restore could finish
    }

private:
    // With an allowance of 2 the count goes 1, 0, -1: two changes pass and the third is refused.
    // Later calls only go further below zero, so a crash is final.
    bool change() { return --left >= 0; }
    int left;
};

class CrashingFactory : public dbprovider::IDBProviderFactory {
public:
    explicit CrashingFactory(int changes) : changes(changes) {}
    std::unique_ptr<dbutils::IDBProvider> create(std::shared_ptr<projectconfig::DbConfig> config) override {
        auto provider = std::make_unique<CrashingProvider>(std::move(config), changes);
        // A plain pointer without ownership, valid only while the returned provider lives. A
        // further create() would point it to the newer provider, which starts with the full
        // allowance.
        last = provider.get();
        return provider;
    }
    CrashingProvider* last = nullptr;

private:
    int changes;
};

// The restore stopped after each of its changes to the server in turn (create the temporary
// database, pg_restore, mark it complete, the first rename, the second rename, drop the old
// one); the next start then holds the old or the new data whole, and a new restore succeeds.
TEST_F(DbUtilsPipeline, ARestoreStoppedAtAnyPointLosesNoData) {
    ASSERT_TRUE(utilsFor()->exportDatabaseToFile(dumpPath, liveName()));  // holds a,b
    const QString before = "a,after,b";
    const QString restored = "a,b";
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(live.name);
    bool finished = false;
    // The first round allows no change. With 6 allowed the restore runs to its end without a
    // refusal, which sets finished; the limit of 10 only keeps a faulty restore from looping
    // forever.
    for (int changes = 0; !finished && changes < 10; ++changes) {
        SCOPED_TRACE("stopped after " + std::to_string(changes) + " changes");
        auto crashing = std::make_shared<CrashingFactory>(changes);
        bool ok = false;
        {
            DbUtils utils(configFactory, crashing);
            ok = utils.importDatabaseFromFile(dumpPath, liveName());
            finished = !crashing->last->crashed();  // while the provider still lives
        }
        // The fifth change is the second rename, which gives the restored database the live name.
        // With 4 the live name is still missing when the crash comes, so the import reports
        // failure.
        EXPECT_EQ(ok, changes >= 5);  // once swapped, a failed drop of the old database is no failure

        // With 3 changes the live name still exists and nothing needs repair. With 4 it is missing
        // while _temp is marked complete, so recovery finishes the swap and the new data appears.
        ASSERT_TRUE(utilsFor()->recoverInterruptedRestore(liveName()));  // the next start
        ASSERT_TRUE(exists(live.name));
        const QString data = rows();
        // The new data once the first rename followed the mark of completion, the old before.
        EXPECT_EQ(data, changes >= 4 ? restored : before);
        // In the other rounds the row 'after' is still there, and a second insert would violate
        // the primary key.
        if (data == restored) {  // back to the old data for the next round
            ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
        }
        ASSERT_TRUE(utilsFor()->importDatabaseFromFile(dumpPath, liveName()));  // a later restore works
        EXPECT_EQ(rows(), restored);
        EXPECT_FALSE(exists(old));
        EXPECT_FALSE(exists(temp));
        // Brings the live database back to a,after,b, the state that the next round starts from.
        ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    }
    // Fails if no round got through without a crash, in which case the last steps of the restore
    // would not have been tested.
    EXPECT_TRUE(finished);
}

// Between the renames the live name is missing: neither the repair nor a new restore drops the
// old database, the only copy of the data.
TEST_F(DbUtilsPipeline, ALiveDatabaseMissingBetweenTheRenamesIsPutBack) {
    ASSERT_TRUE(utilsFor()->exportDatabaseToFile(dumpPath, liveName()));
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    // Without the mark of completion this _temp must not be taken for restored data, although it
    // exists; the repair has to choose _old.
    ASSERT_TRUE(runOn("postgres", QString("CREATE DATABASE \"%1\"").arg(temp.c_str())).isEmpty());  // not complete
    // Recreates by hand the state after the first rename: the live name is free and the data
    // stands under _old alone.
    ASSERT_TRUE(runOn("postgres", QString("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(live.name.c_str(), old.c_str()))
                    .isEmpty());
    ASSERT_TRUE(utilsFor()->importDatabaseFromFile(dumpPath, liveName()));  // repairs first, then restores
    EXPECT_EQ(rows(), "a,b");

    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    ASSERT_TRUE(runOn("postgres", QString("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(live.name.c_str(), old.c_str()))
                    .isEmpty());
    // This time no _temp exists, because the import above turned it into the live database. The
    // repair therefore renames _old back, and the row 'after' survives.
    ASSERT_TRUE(utilsFor()->recoverInterruptedRestore(liveName()));
    EXPECT_EQ(rows(), "a,after,b");
    EXPECT_FALSE(exists(old));
}

}  // namespace

namespace {

TEST_F(DbUtilsPipeline, DumpFileIsCreatedAfreshInsideAPrivateDirectoryOnly) {
    // The directory must exist before the link below can be placed in it.
    ASSERT_TRUE(DbUtils::preparePrivateDumpDirectory());
    const QString path = DbUtils::getTempDumpFilePath();
    const QString victim = dir.filePath("victim");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // QFile::link fails when something already stands at the path.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(victim, path));  // planted where the dump goes
    std::string base64;
    ASSERT_TRUE(utilsFor()->exportDatabase(base64, liveName()));
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An export that followed the link would have overwritten this content with the dump.
    EXPECT_EQ(f.readAll(), "keep");
    EXPECT_FALSE(QFileInfo(path).isSymLink());

    const std::string directory = QFileInfo(path).absolutePath().toStdString();
    // Opens the directory to group and others for reading; from then on export and import must
    // both refuse to use it.
    ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
    EXPECT_FALSE(utilsFor()->exportDatabase(base64, liveName()));
    EXPECT_FALSE(utilsFor()->importDatabase(liveName()));
    // The directory is not part of the fixture and outlasts this test, so its permissions have to
    // be put back for later users.
    ASSERT_EQ(::chmod(directory.c_str(), 0700), 0);
    EXPECT_EQ(rows(), "a,b");
}

// The fixed dump of a system import stays for another try after a failed restore and goes
// after a successful one.
TEST_F(DbUtilsPipeline, FixedDumpIsRemovedOnlyAfterASuccessfulRestore) {
    ASSERT_TRUE(DbUtils::preparePrivateDumpDirectory());
    const QString path = DbUtils::getTempDumpFilePath();
    QFile::remove(path);
    {
        // The inner block closes the file, so its bytes are on disk before pg_restore reads it.
        QFile corrupt(path);
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("PGDMP this is not a dump");
    }
    EXPECT_FALSE(utilsFor()->importDatabase(liveName()));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(rows(), "a,b");

    ASSERT_TRUE(QFile::remove(path));
    auto dbUtils = utilsFor();
    // Written through the export to a named file, which leaves the dump in place, unlike the
    // Base64 export, which removes it.
    ASSERT_TRUE(dbUtils->exportDatabaseToFile(path, liveName()));
    ASSERT_TRUE(runOn(live.name, "INSERT INTO t_result VALUES ('after')").isEmpty());
    ASSERT_TRUE(dbUtils->importDatabase(liveName()));
    EXPECT_EQ(rows(), "a,b");
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
