// korvane-ledgerd as a real process on the private cluster: the first start creates and
// migrates its database, a second start finds it at the target, SIGTERM ends it with 0.
#include "PgTestDatabase.h"
#include "serviceinit/NamedMutex.h"

#include <Poco/File.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

constexpr const char* READY_LOCK = "korvane-ledgerd-ready";

class LedgerdStart : public ::testing::Test {
protected:
    std::string home = Poco::TemporaryFile::tempName();
    std::string databaseName = "t_ledgerd_start_" + std::to_string(::getpid());
    PgServer pg = PgServer::fromEnvironment();

    void SetUp() override {
        // A backend started elsewhere would hold the single-instance lock: the test cannot run.
        ASSERT_FALSE(korvane::serviceinit::isNamedLockHeld("korvane-ledgerd-launch")) << "a backend is running";
        Poco::File(home).createDirectories();
    }
    void TearDown() override {
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        if (Poco::File(home).exists()) Poco::File(home).remove(true);
    }

    // Starts the backend, waits until it is ready, stops it with SIGTERM; returns its exit code.
    int runUntilReady() {
        Poco::Process::Env env{{"HOME", home},
                               {"KORVANE_DB_NAME", databaseName},
                               {"KORVANE_PG_PORT", std::to_string(pg.port)},
                               {"KORVANE_DOCKER_DB_PASSWORD", pg.password.toStdString()}};
        Poco::ProcessHandle handle =
            Poco::Process::launch(KORVANE_LEDGERD_PATH, {}, home, nullptr, nullptr, nullptr, env);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            if (Poco::Process::isRunning(handle) == false) break;
            ready = korvane::serviceinit::isNamedLockHeld(READY_LOCK);
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(handle.id(), SIGTERM);
        const int code = handle.wait();
        return ready ? code : -1000 - code;
    }

    QString schemaVersion() {
        const QString connection = "ledgerd-start-check";
        QString version;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
            db.setHostName(pg.host);
            db.setPort(pg.port);
            db.setUserName(pg.user);
            db.setPassword(pg.password);
            db.setDatabaseName(QString::fromStdString(databaseName));
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare("SELECT property_value FROM t_Trellium_db_info WHERE property_key = :key");
                query.bindValue(":key", "DbSchemaVersion");
                if (query.exec() && query.next()) version = query.value(0).toString();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return version;
    }
};

TEST_F(LedgerdStart, CreatesAndMigratesItsDatabaseThenStartsAgainAtTarget) {
    EXPECT_EQ(runUntilReady(), 0);
    const QString version = schemaVersion();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(runUntilReady(), 0);
    EXPECT_EQ(schemaVersion(), version);
}

}  // namespace

namespace {

// Earlier builds recorded 0.0.17 while the steps 0.0.2 to 0.0.14 and 0.0.16 did not exist: such
// a development database makes the start fail (exit 1, never ready) instead of being taken as
// complete; the first start records only the end of the unbroken chain of steps.
TEST_F(LedgerdStart, RefusesADatabaseRecordedPastStepsThatNeverRan) {
    ASSERT_EQ(runUntilReady(), 0);
    EXPECT_EQ(schemaVersion(), "0.0.1");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "ledgerd-start-stamp");
        db.setHostName(pg.host);
        db.setPort(pg.port);
        db.setUserName(pg.user);
        db.setPassword(pg.password);
        db.setDatabaseName(QString::fromStdString(databaseName));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("UPDATE t_Trellium_db_info SET property_value = '0.0.17' "
                               "WHERE property_key = 'DbSchemaVersion'"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("ledgerd-start-stamp");

    Poco::Process::Env env{{"HOME", home},
                           {"KORVANE_DB_NAME", databaseName},
                           {"KORVANE_PG_PORT", std::to_string(pg.port)},
                           {"KORVANE_DOCKER_DB_PASSWORD", pg.password.toStdString()}};
    Poco::ProcessHandle handle = Poco::Process::launch(KORVANE_LEDGERD_PATH, {}, home, nullptr, nullptr, nullptr, env);
    int status = 0;
    bool everReady = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(handle.id(), &status, WNOHANG) == 0) {
        everReady = everReady || korvane::serviceinit::isNamedLockHeld(READY_LOCK);
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(handle.id(), SIGKILL);
            FAIL() << "korvane-ledgerd did not end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(everReady);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(schemaVersion(), "0.0.17");
}

}  // namespace
