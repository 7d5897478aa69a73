// The reset and import jobs for real: a throw-away database on the private cluster, a home
// directory of the test's own and the platform's stand-ins recording sudo, systemctl and the
// crypt script.
#include <unistd.h>

#include "TestDbConfig.h"
#include "controllers/CutRestore.h"
#include "controllers/DeviceResetController.h"
#include "controllers/MasterServiceController.h"
#include "controllers/SystemImportController.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/InitialSettingsRows.h"
#include "dbschema/Schema_0_0_1.h"
#include "dbutils/DbUtils.h"
#include "settings/SystemImportRestore.h"
#include "dbutils/PostgresDbProvider.h"
#include "utils/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

QString queryOne(const std::string& database, const QString& sql) {
    const auto pg = testsupport::PgServer::fromEnvironment();
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "reset_import_query");
        db.setHostName(pg.host);
        db.setPort(pg.port);
        db.setUserName(pg.user);
        db.setPassword(pg.password);
        db.setDatabaseName(QString::fromStdString(database));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next()) value = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("reset_import_query");
    return value;
}

void createDatabase(const std::string& name, const QString& rows) {
    ASSERT_EQ(testsupport::PgTestDatabase::runOnMaintenance(testsupport::PgServer::fromEnvironment(),
                                                            QString("CREATE DATABASE \"%1\"").arg(name.c_str())),
              "");
    queryOne(name, "CREATE TABLE t_result (id TEXT PRIMARY KEY); INSERT INTO t_result VALUES " + rows);
}

// A database of the schema's settings with the audit trail and user management as asked, and the
// rows given.
void createSettingsDatabase(const std::string& name, bool trailOn, bool managementOn, const QString& rows) {
    createDatabase(name, rows);
    const auto pg = testsupport::PgServer::fromEnvironment();
    {
        auto db = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase("QPSQL", "reset_import_settings"));
        db->setHostName(pg.host);
        db->setPort(pg.port);
        db->setUserName(pg.user);
        db->setPassword(pg.password);
        db->setDatabaseName(QString::fromStdString(name));
        ASSERT_TRUE(db->open());
        QSqlQuery schema(*db);
        ASSERT_TRUE(schema.exec(tessaro::dblayer::kSchema_0_0_1)) << schema.lastError().text().toStdString();
        tessaro::dblayer::writeInitialSettingsRows(*db);
        dblayer::ApplicationSettingsManagement store(std::move(db));
        applicationsettings::SettingsMessages::RequestStatus status;
        applicationsettings::SettingsMessages::AuditTrailSettings trail;
        trail.set_audit_trail_activated(trailOn);
        store.UpdateAuditTrailSettings(trail, &status);
        ASSERT_TRUE(status.successfull()) << status.ShortDebugString();
        applicationsettings::SettingsMessages::UserManagementSettings management;
        management.set_enabled(managementOn);
        store.UpdateUserManagementSettings(management, &status);
        ASSERT_TRUE(status.successfull()) << status.ShortDebugString();
    }
    QSqlDatabase::removeDatabase("reset_import_settings");
}

bool databaseExists(const std::string& name) {
    return queryOne("postgres", QString("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(name.c_str())) ==
           "1";
}

QStringList recorded(const QTemporaryDir& state, const QString& program) {
    QFile file(state.filePath(program + ".calls"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A configuration whose server does not answer.
class UnreachableConfigFactory : public dbconfig::IDbConfigFactory {
public:
    std::shared_ptr<projectconfig::DbConfig> create() override {
        return std::make_shared<projectconfig::DbConfig>("t_nowhere", "nobody", "none", "127.0.0.1", 1);
    }
};

class ResetImportJob : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid() && state.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("KORVANE_PROGRAM_DIR", PROGRAM_DIR);
        qputenv("KORVANE_PLATFORM_STATE", state.path().toUtf8());
    }
    void TearDown() override {
        qunsetenv("KORVANE_PROGRAM_DIR");
        qunsetenv("KORVANE_PLATFORM_STATE");
    }
    // Runs a confirmed reset to its result and returns it.
    bool confirmedReset(DeviceResetController& reset) {
        QSignalSpy asked(&reset, &DeviceResetController::confirmDeviceReset);
        QSignalSpy finished(&reset, &DeviceResetController::resetFinished);
        emit reset.deviceFactorResetRequested();
        EXPECT_EQ(asked.count(), 1);
        emit reset.confirmedDeviceReset(true);
        EXPECT_TRUE(finished.wait(60000));
        return !finished.isEmpty() && finished.at(0).at(0).toBool();
    }

    // Dumps a database where a system import takes its file from.
    void dumpAsTheImportsFile(const std::string& database) {
        ASSERT_TRUE(utils::DbUtils::preparePrivateDumpDirectory());
        const auto pg = testsupport::PgServer::fromEnvironment();
        QProcess pgDump;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", pg.password);
        pgDump.setProcessEnvironment(environment);
        pgDump.start("pg_dump", {"-Fc", "-h", pg.host, "-p", QString::number(pg.port), "-U", pg.user, "-f",
                                 utils::DbUtils::getTempDumpFilePath(), QString::fromStdString(database)});
        ASSERT_TRUE(pgDump.waitForFinished(30000) && pgDump.exitCode() == 0) << pgDump.readAllStandardError().data();
    }
    // The database utilities of the master service, with its restore rule.
    static std::shared_ptr<utils::DbUtils> ruledDbUtils(const std::shared_ptr<dbtest::ClusterConfigFactory>& configFactory,
                                                        const std::shared_ptr<applicationsettings::SystemImportRestore>& rule) {
        return std::make_shared<utils::DbUtils>(configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory),
                                                applicationsettings::SystemImportRestore::ruleOf(rule));
    }

    QTemporaryDir home;
    QTemporaryDir state;
};

TEST_F(ResetImportJob, FactoryResetErasesTheDeviceAndRebootsAfterTheUsersOk) {
    dbtest::ScratchDatabase system("ms_reset");
    createDatabase(system.name, "('a')");
    const QString configDir = AppPaths::getAppConfigDirectory();
    ASSERT_TRUE(QDir().mkpath(configDir + "/korvane-tessaro/nested"));
    QFile(configDir + "/korvane-tessaro/nested/settings.ini").open(QIODevice::WriteOnly);

    // The credential-encryption key of the system service, below a root prefix.
    QTemporaryDir root;
    qputenv("KORVANE_ROOT", root.path().toUtf8());
    const QString key = root.path() + "/mnt/emmc_config/crypt/key.bin";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
    for (const QString& file : {key, key + ".policy.conf"}) QFile(file).open(QIODevice::WriteOnly);

    MasterServiceController master(nullptr, {}, true);
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
    DeviceResetController reset(nullptr, &master, configFactory,
                                std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    const bool resetDone = confirmedReset(reset);
    qunsetenv("KORVANE_ROOT");
    ASSERT_TRUE(resetDone);
    EXPECT_FALSE(QFileInfo::exists(key)) << "destroyed by the crypt script";
    EXPECT_FALSE(QFileInfo::exists(key + ".policy.conf"));
    EXPECT_FALSE(QFileInfo::exists(configDir));
    EXPECT_FALSE(databaseExists(system.name));
    EXPECT_TRUE(recorded(state, "sudo").contains("systemctl\tstop\tkorvane-export-smb.service"));
    EXPECT_TRUE(recorded(state, "sudo").contains("systemctl\tstop\tkorvane-export-storage.service"));
    EXPECT_TRUE(recorded(state, "kvn_sys_crypt.sh").contains("delkey\t-k\t" + key));
    EXPECT_FALSE(recorded(state, "systemctl").contains("reboot\t--no-wall"));

    emit reset.userNotified();
    EXPECT_TRUE(recorded(state, "systemctl").contains("reboot\t--no-wall"));
}

TEST_F(ResetImportJob, UnreachableDatabaseFailsTheReset) {
    ASSERT_TRUE(QDir().mkpath(AppPaths::getAppConfigDirectory()));
    MasterServiceController master(nullptr, {}, false);
    auto configFactory = std::make_shared<UnreachableConfigFactory>();
    DeviceResetController reset(nullptr, &master, configFactory,
                                std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    EXPECT_FALSE(confirmedReset(reset));
    emit reset.userNotified();  // off the instrument: no reboot
    EXPECT_FALSE(recorded(state, "systemctl").contains("reboot\t--no-wall"));
}

TEST_F(ResetImportJob, ImportRestoresTheFixedDumpAndFailsWithoutOne) {
    dbtest::ScratchDatabase system("ms_import");
    dbtest::ScratchDatabase source("ms_import_src");
    createDatabase(system.name, "('a')");
    createDatabase(source.name, "('x'), ('y')");
    ASSERT_TRUE(utils::DbUtils::preparePrivateDumpDirectory());
    const QString dump = utils::DbUtils::getTempDumpFilePath();
    const auto pg = testsupport::PgServer::fromEnvironment();
    QProcess pgDump;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGPASSWORD", pg.password);
    pgDump.setProcessEnvironment(environment);
    pgDump.start("pg_dump", {"-Fc", "-h", pg.host, "-p", QString::number(pg.port), "-U", pg.user, "-f", dump,
                             QString::fromStdString(source.name)});
    ASSERT_TRUE(pgDump.waitForFinished(30000) && pgDump.exitCode() == 0) << pgDump.readAllStandardError().data();

    MasterServiceController master(nullptr, {}, false);
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
    auto dbUtils = std::make_shared<utils::DbUtils>(configFactory,
                                                    std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    SystemImportController import(nullptr, &master, dbUtils, configFactory->create());
    QSignalSpy finished(&import, &SystemImportController::importFinished);
    for (const bool expected : {true, false}) {  // the dump is removed after the first restore
        SCOPED_TRACE(expected);
        finished.clear();
        emit import.systemDatabaseImportRequested();
        emit import.confirmedSystemImport(true);
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_EQ(finished.at(0).at(0).toBool(), expected);
        emit import.userNotified();
    }
    EXPECT_EQ(queryOne(system.name, "SELECT string_agg(id, ',' ORDER BY id) FROM t_result"), "x,y");
}

// An export that would leave user management off beside an audit trail is refused before the
// swap, with the live trail on (after an export made with user management off) and with it off
// (after a factory reset, an export made with the trail on and user management off): the live
// database stays, and the controller names the reason.
TEST_F(ResetImportJob, AnImportTheRestoreRuleRefusesLeavesTheLiveDatabaseAndSaysWhy) {
    struct Case {
        bool liveTrailOn, liveManagementOn, exportTrailOn, exportManagementOn;
        const char* refusal;
    };
    for (const Case& c : {Case{true, true, false, false, applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT},
                          Case{false, false, true, false,
                               applicationsettings::TRAIL_ON_USER_MANAGEMENT_OFF_REFUSAL_TEXT}}) {
        SCOPED_TRACE(c.refusal);
        dbtest::ScratchDatabase system("ms_refused");
        dbtest::ScratchDatabase source("ms_refused_src");
        createSettingsDatabase(system.name, c.liveTrailOn, c.liveManagementOn, "('live')");
        createSettingsDatabase(source.name, c.exportTrailOn, c.exportManagementOn, "('exported')");
        dumpAsTheImportsFile(source.name);
        if (HasFatalFailure()) return;
        MasterServiceController master(nullptr, {}, false);
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
        auto rule = std::make_shared<applicationsettings::SystemImportRestore>();
        SystemImportController import(nullptr, &master, ruledDbUtils(configFactory, rule), configFactory->create(),
                                      rule);
        QSignalSpy finished(&import, &SystemImportController::importFinished);
        emit import.systemDatabaseImportRequested();
        emit import.confirmedSystemImport(true);
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        EXPECT_EQ(import.refusal().toStdString(), c.refusal);
        emit import.userNotified();
        EXPECT_EQ(queryOne(system.name, "SELECT string_agg(id, ',') FROM t_result"), "live");
    }
}

// `count` audit-trail entries numbered from 1, a minute apart from 09:00 of `day`, with ids of
// their own.
void addTrailEntries(const std::string& database, int count, const char* day) {
    queryOne(database, QString("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event) "
                               "SELECT '{' || gen_random_uuid() || '}', n, "
                               "to_char(TIMESTAMP '%1 09:00' + (n || ' minutes')::interval, "
                               "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0100', '%1 ' || n, 'Login' "
                               "FROM generate_series(1, %2) AS n")
                           .arg(day)
                           .arg(count));
}

// After a factory reset and the trail switched on again, an export made before the reset: the
// restored database holds the export's entries, then the live ones, then the import's.
TEST_F(ResetImportJob, AnImportAfterAFactoryResetKeepsBothTrails) {
    dbtest::ScratchDatabase system("ms_both_trails");
    dbtest::ScratchDatabase source("ms_both_trails_src");
    createSettingsDatabase(system.name, true, true, "('live')");
    createSettingsDatabase(source.name, true, true, "('exported')");
    addTrailEntries(system.name, 3, "2027-01-02");
    addTrailEntries(source.name, 21, "2026-12-01");
    ASSERT_EQ(queryOne(source.name, "SELECT COUNT(*) FROM t_audit_trail"), "21");
    const QString liveIds = queryOne(system.name, "SELECT string_agg(Audit_trail_id, ',' ORDER BY audit_trail_unique_id) "
                                                  "FROM t_audit_trail");
    const QString exportedIds = queryOne(
        source.name, "SELECT string_agg(Audit_trail_id, ',' ORDER BY audit_trail_unique_id) FROM t_audit_trail");
    dumpAsTheImportsFile(source.name);
    if (HasFatalFailure()) return;
    MasterServiceController master(nullptr, {}, false);
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
    auto rule = std::make_shared<applicationsettings::SystemImportRestore>();
    SystemImportController import(nullptr, &master, ruledDbUtils(configFactory, rule), configFactory->create(), rule);
    QSignalSpy finished(&import, &SystemImportController::importFinished);
    emit import.systemDatabaseImportRequested();
    emit import.confirmedSystemImport(true);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << import.refusal().toStdString();
    emit import.userNotified();
    EXPECT_EQ(queryOne(system.name, "SELECT string_agg(id, ',') FROM t_result"), "exported");
    EXPECT_EQ(queryOne(system.name, "SELECT COUNT(*) || ' ' || COUNT(DISTINCT Audit_trail_id) || ' ' || "
                                    "MIN(audit_trail_unique_id) || ' ' || MAX(audit_trail_unique_id) FROM t_audit_trail"),
              "25 25 1 25");
    EXPECT_EQ(queryOne(system.name, "SELECT string_agg(Audit_trail_id, ',' ORDER BY audit_trail_unique_id) "
                                    "FROM t_audit_trail WHERE audit_trail_unique_id < 25"),
              exportedIds + "," + liveIds);
    EXPECT_EQ(queryOne(system.name, "SELECT event FROM t_audit_trail WHERE audit_trail_unique_id = 25"),
              "System Imported");
}

// An export whose trail lost its keys and holds two entries of one id and number is refused whole
// with its reason and the live database stays; an export whose entry shares its id with a live
// entry of another content goes live, and the controller names the entry it left out.
TEST_F(ResetImportJob, AnExportWithoutItsKeysIsRefusedAndAnEntryLeftOutIsNamed) {
    const auto run = [this](const std::string& system, bool expected) {
        MasterServiceController master(nullptr, {}, false);
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system);
        auto rule = std::make_shared<applicationsettings::SystemImportRestore>();
        auto import = std::make_unique<SystemImportController>(nullptr, &master, ruledDbUtils(configFactory, rule),
                                                               configFactory->create(), rule);
        QSignalSpy finished(import.get(), &SystemImportController::importFinished);
        emit import->systemDatabaseImportRequested();
        emit import->confirmedSystemImport(true);
        EXPECT_TRUE(finished.wait(60000));
        EXPECT_EQ(!finished.isEmpty() && finished.at(0).at(0).toBool(), expected) << import->refusal().toStdString();
        emit import->userNotified();
        return std::make_pair(import->refusal().toStdString(), import->notice().toStdString());
    };
    const char* const entry = "INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event) "
                              "VALUES ('{00000000-0000-4000-a000-000000980001}', 980001, '2026-12-01T09:00:00Z', '%1', "
                              "'Login')";
    {
        dbtest::ScratchDatabase system("ms_keys");
        dbtest::ScratchDatabase source("ms_keys_src");
        createSettingsDatabase(system.name, true, true, "('live')");
        createSettingsDatabase(source.name, true, true, "('exported')");
        addTrailEntries(system.name, 2, "2027-01-02");
        queryOne(source.name, "ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_pkey; "
                              "ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_audit_trail_unique_id_key");
        for (const char* item : {"First A", "Second A"}) queryOne(source.name, QString(entry).arg(item));
        dumpAsTheImportsFile(source.name);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run(system.name, false).first,
                  "The export's table t_audit_trail holds rows that share or lack audit_trail_id, so it cannot be "
                  "imported.");
        EXPECT_EQ(queryOne(system.name, "SELECT string_agg(id, ',') FROM t_result"), "live");
        EXPECT_EQ(queryOne(system.name, "SELECT COUNT(*) FROM t_audit_trail"), "3") << "its own and the refusal";
        EXPECT_EQ(queryOne(system.name, "SELECT COUNT(*) FROM pg_constraint WHERE conname = 't_audit_trail_pkey'"), "1");
    }
    dbtest::ScratchDatabase system("ms_left_out");
    dbtest::ScratchDatabase source("ms_left_out_src");
    createSettingsDatabase(system.name, true, true, "('live')");
    createSettingsDatabase(source.name, true, true, "('exported')");
    queryOne(system.name, QString(entry).arg("First A"));
    queryOne(source.name, QString(entry).arg("Second A"));
    dumpAsTheImportsFile(source.name);
    if (HasFatalFailure()) return;
    const auto [refusal, notice] = run(system.name, true);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(notice, std::string(applicationsettings::LEFT_OUT_NOTICE_TEXT) + "1 ({00000000-0000-4000-a000-000000980001})");
    EXPECT_EQ(queryOne(system.name, "SELECT string_agg(item, ',' ORDER BY audit_trail_unique_id) FROM t_audit_trail"),
              "First A,Data Import/Export");
}

// A second request while the first awaits its confirmation is refused, and the restore records the
// first one's file.
TEST_F(ResetImportJob, TheRestoreRecordsTheImportItCarriesOut) {
    dbtest::ScratchDatabase system("ms_recorded");
    dbtest::ScratchDatabase source("ms_recorded_src");
    createSettingsDatabase(system.name, true, true, "('live')");
    createSettingsDatabase(source.name, false, true, "('exported')");
    dumpAsTheImportsFile(source.name);
    if (HasFatalFailure()) return;
    MasterServiceController master(nullptr, {}, false);
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
    auto rule = std::make_shared<applicationsettings::SystemImportRestore>();
    SystemImportController import(nullptr, &master, ruledDbUtils(configFactory, rule), configFactory->create(), rule);
    QSignalSpy asked(&import, &SystemImportController::confirmSystemImport);
    QSignalSpy finished(&import, &SystemImportController::importFinished);
    for (const char* file : {"/media/usb/Orvel/Exports/System_first.json", "/media/usb/Orvel/Exports/System_second.json"}) {
        proto::korvane::ds::datatransfer::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation(file);
        import.expectImport(request);
        emit import.systemDatabaseImportRequested();
    }
    EXPECT_EQ(asked.count(), 1);
    emit import.confirmedSystemImport(true);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << import.refusal().toStdString();
    emit import.userNotified();
    EXPECT_EQ(queryOne(system.name, "SELECT string_agg(id, ',') FROM t_result"), "exported");
    EXPECT_EQ(queryOne(system.name, "SELECT event FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1"),
              "System Imported");
    const QString details =
        queryOne(system.name, "SELECT details FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1");
    EXPECT_TRUE(details.contains("System_first.json")) << details.toStdString();
}

// The states a kill of the master service during a restore leaves, built by hand, at its next
// start (or the next restore, when the start could not clean them): a leftover temporary database
// is dropped, the marker removed, and the live trail records the import as cut only where the live
// database is still the one the restore began with.
TEST_F(ResetImportJob, ARestoreCutByAKillIsCleanedAndToldAtTheNextStart) {
    enum class Left { MarkerAndTemporary, MarkerOfALiveThatWasReplaced, TemporaryOnly, UnreadableMarker };
    struct Case {
        const char* name;
        Left left;
        bool told;
        bool byTheNextRestore = false;
        bool stillHeld = false;  // a session of the killed restore still on the temporary database
    };
    for (const Case& c : {Case{"cutBeforeTheSwap", Left::MarkerAndTemporary, true},
                          Case{"cutAfterTheRestoredWentLive", Left::MarkerOfALiveThatWasReplaced, false},
                          Case{"temporaryWithoutMarker", Left::TemporaryOnly, false},
                          Case{"unreadableMarker", Left::UnreadableMarker, false},
                          Case{"toldByTheNextRestore", Left::MarkerAndTemporary, true, true},
                          Case{"heldByTheKilledRestore", Left::MarkerAndTemporary, true, false, true}}) {
        SCOPED_TRACE(c.name);
        dbtest::ScratchDatabase system("ms_cut");
        const std::string temporary = system.name + "_temp";
        const auto dropTemporary = [&temporary] {
            testsupport::PgTestDatabase::runOnMaintenance(
                testsupport::PgServer::fromEnvironment(),
                QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(temporary.c_str()));
        };
        dropTemporary();
        createSettingsDatabase(system.name, true, true, "('live')");
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(system.name);
        const QString markerPath = home.filePath("restore-in-progress.json");
        CutRestore cut(std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory), configFactory->create(),
                       std::make_shared<applicationsettings::SystemImportRestore>(), markerPath);
        proto::korvane::ds::datatransfer::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation("/media/usb/Orvel/Exports/System_cut.json");
        if (c.left != Left::TemporaryOnly) ASSERT_TRUE(cut.begin(request));
        if (c.left == Left::UnreadableMarker) {
            QFile file(markerPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{\"database\": \"");
        }
        if (c.left == Left::MarkerOfALiveThatWasReplaced) {
            system.drop();
            createSettingsDatabase(system.name, true, true, "('restored')");
        } else {
            createDatabase(temporary, "('half restored')");
        }
        const QString entries = queryOne(system.name, "SELECT COUNT(*) FROM t_audit_trail");
        std::optional<QSqlDatabase> holder;
        if (c.stillHeld) {
            holder = testsupport::openConnection(testsupport::PgServer::fromEnvironment(),
                                                 QString::fromStdString(temporary), "ms_cut_holder");
            ASSERT_TRUE(holder->isOpen());
        }

        if (c.byTheNextRestore) {
            EXPECT_TRUE(cut.begin(request));
            cut.end();
        } else {
            EXPECT_TRUE(cut.cleanAtStart());
        }
        if (holder) {
            holder->close();
            holder.reset();
            QSqlDatabase::removeDatabase("ms_cut_holder");
        }
        EXPECT_FALSE(databaseExists(temporary));
        EXPECT_FALSE(QFileInfo::exists(markerPath));
        EXPECT_TRUE(databaseExists(system.name));
        const int added = queryOne(system.name, "SELECT COUNT(*) FROM t_audit_trail").toInt() - entries.toInt();
        EXPECT_EQ(added, c.told ? 1 : 0);
        EXPECT_EQ(cut.importNotDone(), c.told) << "what the screen tells at the start";
        if (c.told) {
            const QString details =
                queryOne(system.name, "SELECT details FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1");
            EXPECT_TRUE(details.contains("System_cut.json")) << details.toStdString();
            EXPECT_TRUE(details.contains(applicationsettings::RESTORE_CUT_TEXT)) << details.toStdString();
        }
        EXPECT_TRUE(cut.cleanAtStart()) << "nothing is left to clean or tell";
        EXPECT_EQ(queryOne(system.name, "SELECT COUNT(*) FROM t_audit_trail").toInt() - entries.toInt(), added);
        dropTemporary();
    }
}

TEST_F(ResetImportJob, ImportWithoutDatabaseUtilitiesFails) {
    MasterServiceController master(nullptr, {}, false);
    SystemImportController import(nullptr, &master, nullptr, nullptr);
    QSignalSpy finished(&import, &SystemImportController::importFinished);
    emit import.systemDatabaseImportRequested();
    emit import.confirmedSystemImport(true);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

}  // namespace
