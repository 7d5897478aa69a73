/*
 * Checks the PostgreSQL provider directly against a test cluster: creating, renaming and dropping
 * databases, ending sessions, and preparing the arguments for pg_dump and pg_restore. Expected
 * failures on the server come back as false or a null connection, while a missing configuration
 * throws at construction. Names that break the naming rule must be refused before they can act as
 * SQL, so those tests look at a bystander database afterwards. The waiting test needs a second
 * thread that holds a session open.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <future>
#include <thread>

#include "TestDbConfig.h"
#include "dbutils/DatabaseName.h"
#include "dbcore/DatabaseException.h"
#include "dbutils/PostgresDbProvider.h"

using korvane::dbtest::clusterConfig;
using korvane::dbtest::ScratchDatabase;
using korvane::dbutils::DbOperationContext;
using korvane::dbutils::PostgresDbProvider;

TEST(DatabaseName, AcceptsOnlyPlainLowerCaseIdentifiers) {
    for (const char* good : {"db_base_unit", "_x", "a", "db_base_unit_temp"}) {
        EXPECT_TRUE(korvane::dbutils::isValidDatabaseName(good)) << good;
    }
    // The longest legal name: one leading character plus 62 more. The list below adds one letter
    // to reach 64 and be refused.
    const QString longest(63, 'a');
    EXPECT_TRUE(korvane::dbutils::isValidDatabaseName(longest));
    // "db\n" is here because a pattern ending in $ can also match just before a final newline; the
    // check has to cover the whole string.
    for (const QString& bad : {QString(), QString("1db"), QString("Db"), QString("a-b"), QString("a b"),
                               QString("x\"; DROP DATABASE postgres; --"), QString("a'b"), QString("db\n"),
                               longest + "a"}) {
        EXPECT_FALSE(korvane::dbutils::isValidDatabaseName(bad)) << bad.toStdString();
    }
}

TEST(PostgresDbProvider, CreatesRenamesTerminatesAndDropsDatabases) {
    // ScratchDatabase only supplies a name here; the database does not exist until createDatabase
    // is called, as the first check shows.
    ScratchDatabase first("provider_a");
    ScratchDatabase second("provider_b");
    PostgresDbProvider provider(clusterConfig(first.name));
    const QString a = QString::fromStdString(first.name);
    const QString b = QString::fromStdString(second.name);
    ASSERT_TRUE(provider.isServerReachable());
    EXPECT_FALSE(provider.databaseExists(a));
    ASSERT_TRUE(provider.createDatabase(a));
    EXPECT_TRUE(provider.databaseExists(a));
    EXPECT_FALSE(provider.createDatabase(a));  // already there

    // Connects to the configured database, which is a, and so puts a session in the way of the
    // rename below.
    auto connection = provider.createConnection("provider_test_connection");
    ASSERT_TRUE(connection->isOpen());
    // Has to come before the rename, since PostgreSQL does not rename a database that other
    // sessions are using.
    ASSERT_TRUE(provider.terminateConnections(a));
    ASSERT_TRUE(provider.renameDatabase(a, b));
    QSqlQuery afterTermination(*connection);
    EXPECT_FALSE(afterTermination.exec("SELECT 1"));  // its session was ended
    EXPECT_FALSE(provider.databaseExists(a));
    EXPECT_TRUE(provider.databaseExists(b));
    ASSERT_TRUE(provider.dropDatabase(b));
    EXPECT_FALSE(provider.databaseExists(b));
    connection->close();
}

// A session the provider's role may not end (the cluster's superuser "postgres", which the
// test cluster gives the same password) is waited for, up to the limit, instead of failing at once.
TEST(PostgresDbProvider, WaitsForSessionsItsRoleCannotEnd) {
    ScratchDatabase live("provider_wait");
    const auto pg = korvane::testsupport::PgServer::fromEnvironment();
    const QString name = QString::fromStdString(live.name);
    // runOnMaintenance answers with the error text, so an empty string means success.
    ASSERT_EQ(korvane::testsupport::PgTestDatabase::runOnMaintenance(pg, "CREATE DATABASE \"" + name + "\""), "");

    // A positive value is the time in milliseconds after which the session closes by itself; -1
    // makes it stay until the test releases it.
    for (const int holdMs : {400, -1}) {  // a session that ends by itself, and one that stays
        SCOPED_TRACE(holdMs);
        std::promise<bool> opened;
        std::promise<void> release;
        std::thread holder([&] {  // the superuser's session, in a thread of its own
            const QString connection = "provider_wait_holder";
            {
                // Qt allows a connection to be used only in the thread that created it, so the
                // holder opens, closes and removes it here.
                QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
                db.setHostName(pg.host);
                db.setPort(pg.port);
                db.setUserName("postgres");
                db.setPassword(pg.password);
                db.setDatabaseName(name);
                opened.set_value(db.open());
                auto done = release.get_future();
                if (holdMs > 0) {
                    done.wait_for(std::chrono::milliseconds(holdMs));
                } else {
                    done.wait();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        });
        // Waits until the session is really open; otherwise terminateConnections could find
        // nothing to wait for and succeed at once.
        const bool open = opened.get_future().get();
        PostgresDbProvider provider(clusterConfig(live.name));
        // 10 seconds leave ample room for a session that ends after 400 ms, while 300 ms must run
        // out against the one that stays.
        provider.setSessionWaitLimitMs(holdMs > 0 ? 10000 : 300);
        const auto start = std::chrono::steady_clock::now();
        const bool ended = open && provider.terminateConnections(name);
        const auto waited = std::chrono::steady_clock::now() - start;
        // The holder with -1 waits for this without a limit, so join would hang if it came first.
        release.set_value();
        holder.join();
        // Checked only after the join: a failed ASSERT leaves the function, and destroying a
        // thread that is still joinable ends the whole program.
        ASSERT_TRUE(open);
        EXPECT_EQ(ended, holdMs > 0);
        // The holder starts its 400 ms slightly before the clock here starts, so 350 ms is enough.
        // For the session that stays, the full limit of 300 ms must have passed.
        EXPECT_GE(waited, std::chrono::milliseconds(holdMs > 0 ? holdMs - 50 : 300));
    }
}

TEST(PostgresDbProvider, RefusesHostileDatabaseNames) {
    ScratchDatabase victim("provider_victim");
    PostgresDbProvider provider(clusterConfig(victim.name));
    ASSERT_TRUE(provider.createDatabase(QString::fromStdString(victim.name)));
    // If this text were pasted into a statement unquoted, its second half would drop the victim
    // database.
    const QString hostile = QString("x; DROP DATABASE %1").arg(QString::fromStdString(victim.name));
    EXPECT_FALSE(provider.createDatabase(hostile));
    EXPECT_FALSE(provider.dropDatabase(hostile));
    // The first name is valid and the second is not, so this fails only if both names are checked.
    EXPECT_FALSE(provider.renameDatabase(QString::fromStdString(victim.name), hostile));
    EXPECT_FALSE(provider.terminateConnections("' OR ''='"));
    EXPECT_FALSE(provider.databaseExists("postgres' OR '1'='1"));
    EXPECT_TRUE(provider.databaseExists(QString::fromStdString(victim.name)));
}

namespace {
// A factory that exists but delivers nothing, which is a different case from a null factory.
class NullConfigFactory : public korvane::dbconfig::IDbConfigFactory {
public:
    std::shared_ptr<korvane::projectconfig::DbConfig> create() override { return nullptr; }
};
}  // namespace

TEST(PostgresDbProvider, RefusesAMissingConfigurationAtConstruction) {
    // Compares the whole message and reports a failure when nothing is thrown, since a missing
    // exception would otherwise pass unnoticed.
    const auto expectMessage = [](auto&& make, const char* text) {
        try {
            make();
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    // The empty pointer is written with its type because a bare nullptr would fit both
    // constructors and not compile.
    expectMessage([] { PostgresDbProvider(std::shared_ptr<korvane::projectconfig::DbConfig>()); },
                  "PostgresDbProvider: DbConfig cannot be null");
    expectMessage([] { PostgresDbProvider(std::shared_ptr<korvane::dbconfig::IDbConfigFactory>()); },
                  "PostgresDbProvider: IDbConfigFactory cannot be null");
    EXPECT_THROW(PostgresDbProvider(std::make_shared<NullConfigFactory>()), korvane::utils::DatabaseException);
    expectMessage([] { korvane::dbutils::PostgresDbProviderFactory(std::make_shared<NullConfigFactory>()).create(nullptr); },
                  "Database Error: Failed to create DbConfig from factory");

    // Without a configuration of its own the factory's provider asks the configuration factory.
    ScratchDatabase db("provider_factory");
    auto provider = korvane::dbutils::PostgresDbProviderFactory(
                        std::make_shared<korvane::dbtest::ClusterConfigFactory>(db.name))
                        .create(nullptr);
    // The database must exist before createConnection can open it; creating it works because that
    // runs on the maintenance connection to "postgres".
    ASSERT_TRUE(provider->createDatabase(QString::fromStdString(db.name)));
    auto connection = provider->createConnection("provider_factory_conn");
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->databaseName().toStdString(), db.name);
    connection->close();
}

TEST(PostgresDbProvider, UnreachableServerFailsWithoutThrowing) {
    auto good = clusterConfig("postgres");
    // Host, port and user are the real ones, so the failure tested is a refused login, not a
    // missing server.
    PostgresDbProvider provider(std::make_shared<korvane::projectconfig::DbConfig>("x", good->getUser(), "wrong",
                                                                                   good->getHost(), good->getPort()));
    EXPECT_FALSE(provider.isServerReachable());
    EXPECT_FALSE(provider.databaseExists("x"));
    EXPECT_FALSE(provider.createConnection("provider_unreachable"));
    // A connection that failed to open must also leave Qt's registry, or its name would stay
    // taken.
    EXPECT_FALSE(QSqlDatabase::contains("provider_unreachable"));
}

TEST(PostgresDbProvider, PreparesDumpAndRestoreArgumentVectors) {
    PostgresDbProvider provider(clusterConfig("postgres"));
    DbOperationContext context;
    context.host = "h";
    context.port = 5;
    // An empty user is still passed on, as "-U" followed by an empty argument.
    context.user = QString("");
    context.password = QString("secret");
    context.sourceDatabase = "live";
    context.targetDatabase = "live_temp";
    context.isDump = true;
    QProcess dump;
    // An argument already in the list must survive, which shows that the provider appends and does
    // not replace.
    QStringList dumpArgs{"kept"};
    provider.prepareDumpRestoreProcess(dump, dumpArgs, "/tmp/f.dump", context);
    EXPECT_TRUE(dump.program().endsWith("pg_dump"));
    EXPECT_EQ(dumpArgs, (QStringList{"kept", "-h", "h", "-p", "5", "-U", "", "-d", "live", "-Fc", "-f", "/tmp/f.dump"}));
    EXPECT_EQ(dump.processEnvironment().value("PGPASSWORD"), "secret");
    // value() gives an empty string for an unset variable too, so contains() is needed to show
    // that it is set and empty.
    EXPECT_TRUE(dump.processEnvironment().contains("LD_LIBRARY_PATH"));
    EXPECT_EQ(dump.processEnvironment().value("LD_LIBRARY_PATH"), "");

    // The same context now selects the restore: "-d" takes targetDatabase instead of
    // sourceDatabase, so the live database is not written to, and the file comes last without a
    // flag.
    context.isDump = false;
    context.user = QString("u");
    QProcess restore;
    QStringList restoreArgs;
    provider.prepareDumpRestoreProcess(restore, restoreArgs, "/tmp/f.dump", context);
    EXPECT_TRUE(restore.program().endsWith("pg_restore"));
    EXPECT_EQ(restoreArgs, (QStringList{"-h", "h", "-p", "5", "-d", "live_temp", "-U", "u", "-v", "/tmp/f.dump"}));
}
