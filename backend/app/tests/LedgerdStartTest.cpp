// korvane-ledgerd as a real process on the private cluster: the first start creates and
// migrates its database, a second start finds it at the target, it serves its gRPC services
// on loopback only, a busy port refuses its start, SIGTERM ends it with 0.
#include "LedgerdEnvironment.h"
#include "LedgerdUserSetup.h"
#include "EmptyRequestCall.h"
#include "KeystoneCalls.h"
#include "KeystoneSim.h"
#include "LedgerdServiceReads.h"
#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "StoredSettingPayload.h"
#include "ReflectionClient.h"
#include "SysgovSim.h"
#include "TestDbConfig.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_audittrail_service.grpc.pb.h"
#include "korvane_datatransfer_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"
#include "constants/UserManagementDefaults.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/DbUtils.h"
#include "dbutils/PostgresDbProvider.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "korvane_measurementlog_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_masterservice.pb.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"
#include "serviceinit/NamedMutex.h"
#include "settings/AuditTrailStaysOn.h"
#include "settings/StoredSettingsCheck.h"
#include "settings/SystemImportRestore.h"
#include "utils/AppPaths.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <Poco/File.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

namespace {

using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

// Tells that a start has finished; the fixture's SetUp checks a different lock, the launch lock.
// The name is fixed and not tied to a process, so a second backend on the machine would make
// waitUntilReady answer for the wrong one.
constexpr const char* READY_LOCK = "korvane-ledgerd-ready";

// The outcome of one typed read: transport failure, or the reply's own status.
template <typename Stub, typename Request, typename Response>
std::string readOutcome(Stub& stub, ::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Response*),
                        const Request& request = Request()) {
    ::grpc::ClientContext context;
    // Without a deadline a backend that accepts the call but never answers would block the test
    // for good; with it the call ends as "transport failure" after 5 s.
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(5));
    Response reply;
    if (!(stub.*rpc)(&context, request, &reply).ok()) return "transport failure";
    // The refusal's text is part of the outcome, so two outcomes are equal only when the reasons
    // are equal too. The session test relies on this when it compares reads before and after the
    // break.
    return reply.status().successfull() ? "successfull" : "refused: " + reply.status().error().text();
}

// Runs the backend as a child process with its own home directory and database. The settings held
// here (moreEnvironment, masterPort, systemPort) are read by start(), so a test has to fill them
// before it starts a backend; a running one does not see later changes.
class LedgerdStart : public ::testing::Test {
protected:
    std::string home = Poco::TemporaryFile::tempName();
    // The process id keeps test processes that run side by side apart, for example
    // t_ledgerd_start_4711. Tests within one process share the name, so it is the drop in TearDown
    // that gives the next test a first start on no database.
    std::string databaseName = "t_ledgerd_start_" + std::to_string(::getpid());
    PgServer pg = PgServer::fromEnvironment();
    std::string masterPort;  // of the master service's stand-in, once started
    std::map<std::string, std::string> moreEnvironment;  // of every backend started
    int systemPort = 0;      // of the system service's stand-in, once started

    static korvane::sim::sysgov::SysgovOptions systemServiceOnAFreePort() {
        korvane::sim::sysgov::SysgovOptions options;
        // Port 0 lets the system choose a free port, which the test reads from port() after
        // start() and puts into systemPort.
        options.listen = "127.0.0.1:0";
        return options;
    }

    // An idle client notices the server's shut-down at its next backup poll (5 s by default),
    // which the server's shut-down waits for; the test's client polls sooner.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    // A failed check here skips the test body, but TearDown still runs, which is why TearDown asks
    // whether the home directory exists.
    void SetUp() override {
        // A backend started elsewhere would hold the single-instance lock: the test cannot run.
        ASSERT_FALSE(korvane::serviceinit::isNamedLockHeld("korvane-ledgerd-launch")) << "a backend is running";
        Poco::File(home).createDirectories();
    }
    // Backends are locals of the test body, so their destructors have ended them before this runs,
    // even after a failed ASSERT. FORCE ends sessions that are still open, which would otherwise
    // make PostgreSQL refuse the drop.
    void TearDown() override {
        if (callersTemporary) qputenv("TMPDIR", *callersTemporary);
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        if (Poco::File(home).exists()) Poco::File(home).remove(true);
    }

    // The export's files and the dump that the backend and the restore share stay in the test's
    // home: returns the storage root; the test's own TMPDIR is the backend's until TearDown.
    std::optional<QByteArray> callersTemporary;
    // Has to be called before start(), since a child gets its environment at launch. It replaces
    // moreEnvironment as a whole, so entries that a test added earlier are lost.
    std::string useImportFolders() {
        const std::string storage = home + "/storage";
        const std::string temporary = home + "/tmp";
        Poco::File(storage).createDirectories();
        Poco::File(temporary).createDirectories();
        moreEnvironment = {{"KORVANE_STORAGE_ROOT", storage}, {"TMPDIR", temporary}};
        callersTemporary = qgetenv("TMPDIR");
        // The test's own process needs the folder as well: the restore runs inside the test
        // through DbUtils and looks for the dump where the backend, a separate process, has put
        // it.
        qputenv("TMPDIR", temporary.c_str());
        return storage;
    }

    // A running backend with its console output collected.
    struct Backend {
        Poco::ProcessHandle handle;
        std::thread reader;
        // Guards output only, the one member that the reader thread and the test both touch.
        // exitCode has no lock, so running() and wait() belong to a single thread.
        std::mutex mutex;
        std::string output;
        // Empty until the process is reaped. A child can be waited for only once, so the code is
        // kept here for later calls of running() and wait().
        std::optional<int> exitCode;

        // The thread starts in the body, not in the initializer list, because it uses mutex and
        // output, which are declared after it and would not exist yet. It drains the pipe all the
        // time; otherwise a talkative backend would fill the pipe and block on its own log.
        Backend(Poco::ProcessHandle h, Poco::Pipe errors) : handle(std::move(h)) {
            reader = std::thread([this, errors]() mutable {
                Poco::PipeInputStream stream(errors);
                std::string line;
                while (std::getline(stream, line)) {
                    // The lock is taken for the append alone and not while getline waits, so
                    // text() returns at once even when the backend is silent.
                    std::lock_guard<std::mutex> lock(mutex);
                    output += line + "\n";
                }
            });
        }
        // Killing comes before joining: the reader ends only at the end of the pipe, which comes
        // when the process is gone. The joinable check covers a thread that wait() has already
        // joined, and destroying an unjoined thread would end the test program.
        ~Backend() {
            if (running()) ::kill(handle.id(), SIGKILL);
            if (reader.joinable()) reader.join();
        }
        // Reaps the process once it has ended (isRunning counts a zombie as running).
        bool running() {
            if (!exitCode) {
                // tryWait gives -1 while the process runs; another value is its exit code and is
                // stored, so the process is not asked for again.
                const int code = handle.tryWait();
                if (code != -1) exitCode = code;
            }
            return !exitCode;
        }
        std::string text() {
            std::lock_guard<std::mutex> lock(mutex);
            return output;
        }
        // Exit code once the process has ended; closes the reader.
        int wait() {
            // The code may be known already from running(). Joining the reader afterwards means
            // that the last lines have arrived, so tests that look for a log line call wait()
            // first and text() after it. The wait has no time limit.
            if (!exitCode) exitCode = handle.wait();
            if (reader.joinable()) reader.join();
            return *exitCode;
        }
        // The port the backend reports in its listening line; 0 before it.
        int reportedPort() {
            std::smatch match;
            // The match holds iterators into this string, so it needs a named local that outlives
            // the match; a temporary from text() would be gone when the port is read.
            const std::string all = text();
            // For "is listening on: localhost:40123" the group gives 40123. The refusal "cannot
            // listen on: localhost:40123" does not match, so a refused start reports 0.
            static const std::regex LINE("is listening on: localhost:([0-9]+)");
            return std::regex_search(all, match, LINE) ? std::stoi(match[1]) : 0;
        }
    };

    std::unique_ptr<Backend> start(const std::string& grpcPort = "0") {
        Poco::Process::Env env = korvane::testsupport::ledgerdEnvironment(home, databaseName, pg, grpcPort);
        for (const auto& [name, value] : moreEnvironment) env[name] = value;
        if (!masterPort.empty()) env["KORVANE_KEYSTONED_GRPC_PORT"] = masterPort;
        if (systemPort != 0) env["KORVANE_SYSGOVD_GRPC_PORT"] = std::to_string(systemPort);
        Poco::Pipe errors;
        // The backend starts in the test's home without arguments. Only the error stream has a
        // pipe, so text() holds what the backend writes there and nothing from standard output.
        Poco::ProcessHandle handle =
            Poco::Process::launch(KORVANE_LEDGERD_PATH, {}, home, nullptr, nullptr, &errors, env);
        return std::make_unique<Backend>(std::move(handle), errors);
    }

    // True once the backend holds its ready lock; false when it ended or a minute passed.
    static bool waitUntilReady(Backend& backend) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            // The lock is asked before the process, so a ready backend is recognised without being
            // polled. The process check lets a refused start return within about 20 ms of its end
            // instead of using up the minute; tests of refusals expect this false.
            if (korvane::serviceinit::isNamedLockHeld(READY_LOCK)) return true;
            if (!backend.running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Starts the backend, waits until it is ready, stops it with SIGTERM; returns its exit code.
    int runUntilReady() {
        // Each call is a complete life of the backend, and the database it leaves behind is what
        // the next call starts on.
        auto backend = start();
        const bool ready = waitUntilReady(*backend);
        ::kill(backend->handle.id(), SIGTERM);
        const int code = backend->wait();
        // A start that never became ready cannot pass for a good one: exit code 1 gives -1001 and
        // exit code 0 gives -1000, while a ready backend's code is returned as it is.
        return ready ? code : -1000 - code;
    }

    // The first field of each result row of sql on the backend's database, one row a line.
    QString queryText(const QString& sql, const QVariant& bound = QVariant()) {
        // A connection that does not open and a statement that fails both give an empty text, the
        // same as no rows. Tests that change data through this helper therefore check the effect
        // with a second query or through the backend's behaviour.
        const QString connection = "ledgerd-start-check";
        QStringList rows;
        {
            // The scope destroys the query and the connection handle before removeDatabase, which
            // Qt requires; a handle still alive would leave the connection in use, and the fixed
            // name is needed again by the next call.
            QSqlDatabase db =
                korvane::testsupport::openConnection(pg, QString::fromStdString(databaseName), connection);
            if (db.isOpen()) {
                QSqlQuery query(db);
                // Statements such as ALTER TABLE cannot be prepared: only a bound query is.
                bool done = false;
                if (bound.isValid()) {
                    query.prepare(sql);
                    // A bound value needs the placeholder :key in the statement. It is bound
                    // rather than pasted in, so quotes in it need no escaping.
                    query.bindValue(":key", bound);
                    done = query.exec();
                } else {
                    done = query.exec(sql);
                }
                if (done) {
                    while (query.next()) rows << query.value(0).toString();
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return rows.join('\n');
    }
    // The master service's stand-in on a free port, recording into the home directory; the
    // backends started after it are pointed at it.
    std::unique_ptr<korvane::sim::keystone::KeystoneSim> startMasterService() {
        korvane::sim::keystone::KeystoneOptions options;
        options.listen = "127.0.0.1:0";
        options.recordPath = home + "/keystone-calls.jsonl";
        auto master = std::make_unique<korvane::sim::keystone::KeystoneSim>(options);
        EXPECT_TRUE(master->start());
        const std::string target = master->target();
        masterPort = target.substr(target.rfind(':') + 1);
        return master;
    }
    std::vector<proto::korvane::ds::servicenotification::ServiceStatusNotification> notifications() {
        std::vector<proto::korvane::ds::servicenotification::ServiceStatusNotification> all;
        for (const auto& call : korvane::sim::keystone::test::recordedCalls(home + "/keystone-calls.jsonl")) {
            if (call.rpc == "NotifyServiceStatus")
                all.push_back(korvane::sim::keystone::test::recordedRequest<
                              proto::korvane::ds::servicenotification::ServiceStatusNotification>(call));
        }
        return all;
    }
    // The backend's development paths below the test's home directory.
    korvane::utils::Platform backendPlatform() const {
        // Only the home directory differs from the defaults. It has to be the same home that
        // start() hands to the backend, as otherwise a flag file made by the test would lie where
        // the backend does not look.
        korvane::utils::Platform platform;
        platform.homeDirectory = QString::fromStdString(home);
        return platform;
    }

    QString schemaVersion() {
        return queryText("SELECT property_value FROM t_Trellium_db_info WHERE property_key = :key", "DbSchemaVersion");
    }
    // The calibration rows a new database is created with, and the default device's link.
    QString calibrationRows() {
        // Eight values on one line, parted by blanks. concat_ws leaves out nulls, so an empty
        // table behind one of the string_agg parts shortens the line and fails the comparison,
        // while an empty counted table shows as 0.
        return queryText(
            "SELECT concat_ws(' ', (SELECT COUNT(*) FROM t_PhBuffer_version), (SELECT COUNT(*) FROM "
            "t_PhBufferset_version), (SELECT COUNT(*) FROM t_qxee_PhBufferset_version_PhBuffer_version), (SELECT "
            "COUNT(*) FROM t_PhCalibrationSetting_version), (SELECT string_agg(O2CalibrationSetting_version_id, ',') "
            "FROM t_O2CalibrationSetting_version), (SELECT string_agg(serial_number, ',') FROM t_Known_devices), "
            "(SELECT string_agg(id, ',') FROM t_CalibrationResults_version), (SELECT "
            "string_agg(v.current_internal_calibration_version, ',') FROM t_Device_settings i JOIN "
            "t_Device_settings_version v ON v.Device_settings_version_id = i.current_version_id))");
    }
};

// The database does not exist before the first start. The second start is compared with what the
// first one left, so a step that ran again and added rows would show even if the version stayed
// the same.
TEST_F(LedgerdStart, CreatesAndMigratesItsDatabaseThenStartsAgainAtTarget) {
    EXPECT_EQ(runUntilReady(), 0);
    // The chain of steps has no gap: a new database is recorded at the target.
    const QString version = schemaVersion();
    EXPECT_EQ(version, korvane::tessaro::dblayer::kTargetSchemaVersion.toString());
    // Nine buffers with the three corrected and the renamed versions, four sets with their
    // three corrected versions (28 links), three pH setting versions, the oxygen default, the default
    // device linked to the default result.
    const QString rows = calibrationRows();
    // The last two fields are the same id: first the one calibration result, then the version that
    // the default device points to. Were the link missing, the line would end after the first of
    // them.
    EXPECT_EQ(rows,
              "13 7 28 3 {b001e79c-466c-47e3-85e9-1abe83b78b01} Default_Serial "
              "{aaaaaaaa-0000-4000-c000-000000000000} {aaaaaaaa-0000-4000-c000-000000000000}");
    EXPECT_EQ(runUntilReady(), 0);
    EXPECT_EQ(schemaVersion(), version);
    EXPECT_EQ(calibrationRows(), rows);
}

// A database as a restore of an older release's export leaves it: no instant function or index,
// and a result and a trail entry whose times hold a fraction of 150 digits. Every start makes the
// indexes over them, and the trail lists its sound entries in any range.
TEST_F(LedgerdStart, StartsAndListsTheTrailOverTimesOfAnyLength) {
    ASSERT_EQ(runUntilReady(), 0);
    // The text has 170 characters: 20 up to and including the point, then 150 zeros.
    const QString time = "2026-01-04T01:00:01." + QString(150, QLatin1Char('0'));
    // CASCADE takes the indexes built on the function along with it, so the next start has to make
    // both again over the two rows inserted below.
    queryText("DROP FUNCTION text_instant(text) CASCADE");
    queryText("INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, edited_at_ts) "
              "VALUES ('long', :key)", time);
    queryText("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
              "description, comment) VALUES ('long', 1000, :key, 'item', 'Login', '', '', '')", time);
    // queryText does not report a failed insert, so the count proves that the long time really is
    // in the trail before the backend has to cope with it.
    ASSERT_EQ(queryText("SELECT count(*) FROM t_audit_trail WHERE ts_at = :key", time), "1");
    // The first round starts without the function and its indexes, the second with them in place;
    // both have to get ready over the same rows.
    for (int round = 0; round < 2; ++round) {
        auto backend = start();
        ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
        auto audit = ::grpc::korvane::audittrail::AuditTrailManagement::NewStub(::grpc::CreateChannel(
            "localhost:" + std::to_string(backend->reportedPort()), ::grpc::InsecureChannelCredentials()));
        proto::korvane::ds::audittrail::AuditTrailFilters range;
        // Only the upper end is set, far in the future, so the range has no start and the entry
        // with the long time lies within it.
        range.set_datato("2100-01-01T00:00:00Z");
        ::grpc::ClientContext context;
        proto::korvane::ds::audittrail::UniqueAuditTrailListResponse listed;
        ASSERT_TRUE(audit->GetFilterAuditTrails(&context, range, &listed).ok());
        EXPECT_TRUE(listed.status().successfull()) << listed.status().error().text();
        ::kill(backend->handle.id(), SIGTERM);
        EXPECT_EQ(backend->wait(), 0);
    }
    // Counts over both rounds: five indexes whose definition uses the function, neither missing
    // after the drop nor doubled by the second start.
    EXPECT_EQ(queryText("SELECT count(*) FROM pg_indexes WHERE indexdef LIKE '%text_instant%'").toInt(), 5);
}

TEST_F(LedgerdStart, RecordsSensorSchemaOneAndRefusesAStartWithoutIt) {
    ASSERT_EQ(runUntilReady(), 0);
    EXPECT_EQ(queryText("SELECT version FROM t_SensorSchema_info"), "1");
    const struct {
        const char* change;
        const char* found;
    } cases[] = {{"UPDATE t_SensorSchema_info SET version = 2", "2"}, {"DELETE FROM t_SensorSchema_info", "none"}};
    // The cases build on each other without repair in between: the first changes the row's version
    // to 2, the second removes the row, which the backend words as "none" instead of a number.
    for (const auto& c : cases) {
        queryText(c.change);
        auto backend = start();
        EXPECT_FALSE(waitUntilReady(*backend));
        // Waiting comes before reading the text, because wait() also collects the last log lines,
        // and the refusal is among them.
        EXPECT_EQ(backend->wait(), 1);
        EXPECT_NE(backend->text().find(std::string("Sensor middleware startup failed: Sensor schema version mismatch: "
                                                   "expected 1, found ") + c.found),
                  std::string::npos)
            << backend->text();
    }
}

// Each refused start-up: exit 1, no port, no ready lock, one critical notification to the master
// service with the refusal's title and message, and the log line that names the cause.
TEST_F(LedgerdStart, RefusedStartUpsNotifyTheMasterServiceAndEndWithOneWithoutPortOrReadyLock) {
    ASSERT_EQ(runUntilReady(), 0);  // a migrated database to break
    const std::string initMessage = "The database could not be initialized to version " +
                                    korvane::tessaro::dblayer::kTargetSchemaVersion.toString().toStdString() +
                                    ", the application cannot start. See the backend log for the failing schema "
                                    "update.";
    const std::string quotedName = "\"" + databaseName + "\"";
    const struct {
        const char* name;
        // The functions come in pairs because the cases share one database: mendIt has to undo all
        // that breakIt did, or the next case would fail for the wrong reason and the start after
        // the loop would be refused.
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        std::string title;
        std::string message;  // a trailing "*" matches any rest
        std::string logLine;
    } cases[] = {
        {"restore flag without its dump",
         [&] {
             const QString flag = AppPaths::getDbRestoreFlagFilePath(backendPlatform());
             // createFile does not make parents, so the directory of the flag comes first. No dump
             // is put beside it, which leaves the backend asked to restore without anything to
             // restore from.
             Poco::File(QFileInfo(flag).path().toStdString()).createDirectories();
             Poco::File(flag.toStdString()).createFile();
         },
         [&] { Poco::File(AppPaths::getDbRestoreFlagFilePath(backendPlatform()).toStdString()).remove(); },
         "Database restore failed", "The database could not be restored, the application cannot start. *",
         "Database restore failed. Closing backend server..."},
        {"failing schema step",
         [&] {
             // Both changes are needed: the older version number makes the later steps run again,
             // and the renamed table is what they then fail to find. At the target version no step
             // would run and nothing would touch the table.
             queryText("UPDATE t_Trellium_db_info SET property_value = '0.0.19' WHERE property_key = 'DbSchemaVersion'");
             queryText("ALTER TABLE t_methodsetting RENAME TO t_methodsetting_away");
         },
         [&] {
             // The table gets its name back before the version is set straight to the target. The
             // steps have run on this database already, so they are not meant to run a second
             // time.
             queryText("ALTER TABLE t_methodsetting_away RENAME TO t_methodsetting");
             queryText("UPDATE t_Trellium_db_info SET property_value = '" +
                       korvane::tessaro::dblayer::kTargetSchemaVersion.toString() +
                       "' WHERE property_key = 'DbSchemaVersion'");
         },
         "Database initialization failed", initMessage, "Database initialization failed"},
        {"stored sensor schema version 2", [&] { queryText("UPDATE t_SensorSchema_info SET version = 2"); },
         [&] { queryText("UPDATE t_SensorSchema_info SET version = 1"); }, "Sensor middleware startup failed",
         "Sensor schema version mismatch: expected 1, found 2", "Sensor middleware startup failed: "},
        {"connection that cannot be made",
         [&] {
             // Two connections are fewer than the start needs, so it fails with the database
             // itself intact. PostgreSQL does not apply the limit to superusers, so the case
             // depends on a backend that logs in as an ordinary role.
             PgTestDatabase::runOnMaintenance(
                 pg, QString::fromStdString("ALTER DATABASE " + quotedName + " CONNECTION LIMIT 2"));
         },
         [&] {
             // A limit of -1 is PostgreSQL's value for no limit.
             PgTestDatabase::runOnMaintenance(
                 pg, QString::fromStdString("ALTER DATABASE " + quotedName + " CONNECTION LIMIT -1"));
         },
         "Database initialization failed", initMessage, "\" cannot be made"},  // the critical line names the connection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        auto master = startMasterService();
        auto backend = start();
        // A start that wrongly succeeds is told to stop, as otherwise wait() below would block
        // without end.
        if (waitUntilReady(*backend)) {
            ADD_FAILURE() << "the start was not refused";
            ::kill(backend->handle.id(), SIGTERM);
        }
        EXPECT_EQ(backend->wait(), 1);
        EXPECT_FALSE(korvane::serviceinit::isNamedLockHeld(READY_LOCK));
        EXPECT_EQ(backend->reportedPort(), 0) << "a port was opened";
        EXPECT_NE(backend->text().find(c.logLine), std::string::npos) << backend->text();
        master->stop();
        const auto sent = notifications();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].severity(), proto::korvane::ds::servicenotification::kCritical);
        EXPECT_EQ(sent[0].title(), c.title);
        // For the restore case the text before the star has to open the message, and the message
        // has to be longer than it. The other cases compare the whole message. An empty message in
        // the table is not allowed, as back() needs a character.
        if (c.message.back() == '*') {
            const std::string prefix = c.message.substr(0, c.message.size() - 1);
            EXPECT_EQ(sent[0].message().substr(0, prefix.size()), prefix);
            EXPECT_GT(sent[0].message().size(), prefix.size()) << "the restore's error text is missing";
        } else {
            EXPECT_EQ(sent[0].message(), c.message);
        }
        ::unlink((home + "/keystone-calls.jsonl").c_str());
        // The record file has just been deleted, so the next case counts its notifications from
        // zero, and the database is whole again before the next break.
        c.mendIt();
    }
    auto master = startMasterService();
    EXPECT_EQ(runUntilReady(), 0) << "the mended database starts again";
    master->stop();
    EXPECT_TRUE(notifications().empty()) << "a normal start sends no notification";
}

// Settings that no write of this release leaves behind (from an older release, or edited by
// hand) are logged at the start, each with its way out, and told to the master service's screen;
// the backend serves as before.
TEST_F(LedgerdStart, StoredSettingsThatNoWriteLeavesAreSaidAtTheStart) {
    ASSERT_EQ(runUntilReady(), 0);
    // Writes the payload straight into the database while no backend runs, past the checks that a
    // write through the service would meet. That is the only way here to get the trail on with
    // user management off.
    const auto setStored = [this](const char* name, const char* payload) {
        EXPECT_TRUE(korvane::testsupport::storeSettingPayload(pg, QString::fromStdString(databaseName), name, payload));
    };
    const struct {
        const char* name;
        const char* trail;
        const char* management;
        // An empty text means that nothing may be said; it also selects the short wait and the
        // other set of checks below.
        std::string said;
    } cases[] = {
        {"trail on, user management off", R"({"auditTrailActive":true})", R"({"userManagementEnabled":false})",
         korvane::applicationsettings::TRAIL_ON_USER_MANAGEMENT_OFF_STORED_TEXT},
        {"unreadable trail", "kaputt", R"({"userManagementEnabled":false})",
         "The stored AuditTrailSettings cannot be read. Save the setting again in the settings"},
        {"nothing to say", R"({"auditTrailActive":false})", R"({"userManagementEnabled":false})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStored("AuditTrailSettings", c.trail);
        setStored("UserManagementSettings", c.management);
        ::unlink((home + "/keystone-calls.jsonl").c_str());
        auto master = startMasterService();
        auto backend = start();
        ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
        // An expected notification may come after the backend is ready, so it gets up to 20 s and
        // the loop ends as soon as it is there. Silence can only be watched for a while, so the
        // quiet case waits its full 2 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.said.empty() ? 2 : 20);
        while (notifications().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(backend->handle.id(), SIGTERM);
        EXPECT_EQ(backend->wait(), 0);
        master->stop();
        const auto sent = notifications();
        if (c.said.empty()) {
            EXPECT_TRUE(sent.empty());
            // The log is checked as well as the notifications, since a problem could be written
            // there without reaching the master service.
            EXPECT_EQ(backend->text().find(korvane::applicationsettings::STORED_SETTINGS_PROBLEM_TITLE), std::string::npos);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << backend->text();
        EXPECT_EQ(sent[0].severity(), proto::korvane::ds::servicenotification::kWarning);
        EXPECT_EQ(sent[0].title(), korvane::applicationsettings::STORED_SETTINGS_PROBLEM_TITLE);
        // rfind with position 0 finds the text only at the very beginning, so this is a test for a
        // prefix; the message may go on after it.
        EXPECT_EQ(sent[0].message().rfind(c.said, 0), 0u) << sent[0].message();
        EXPECT_NE(backend->text().find(std::string(korvane::applicationsettings::STORED_SETTINGS_PROBLEM_TITLE) + ": " +
                                       c.said),
                  std::string::npos)
            << backend->text();
    }
}

TEST_F(LedgerdStart, ServesItsServicesOnLoopbackOnlyOnceReadyAndStopsOnSigterm) {
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    // The listening line is looked for only once the ready lock is held. A port above 0 at this
    // point shows that the port is open and reported before the backend calls itself ready.
    const int port = backend->reportedPort();
    ASSERT_GT(port, 0) << backend->text();

    // Asks the system for the listening sockets instead of trying to connect, since a connection
    // to localhost would succeed just as well if the backend listened on every interface. The list
    // must not be empty, or the loop would check nothing.
    const auto addresses = korvane::testsupport::listeningAddresses(port);
    ASSERT_FALSE(addresses.empty());
    for (const auto& address : addresses) EXPECT_TRUE(korvane::testsupport::isLoopbackAddress(address)) << address;

    auto channel = ::grpc::CreateChannel("localhost:" + std::to_string(port), ::grpc::InsecureChannelCredentials());
    // The names come from the running server through reflection, so the check covers what is
    // really registered and needs no stub for each service.
    const auto names = listServicesByReflection(channel);
    for (const char* service :
         {"grpc.korvane.methodsetting.MethodSettingManagement", "grpc.korvane.datetime.DateTimeService",
          "grpc.korvane.network.NetworkService", "grpc.korvane.applicationsettings.ApplicationSettingsManagement",
          "grpc.korvane.tessaro.applicationsettings.TessaroApplicationSettingsManagement",
          "grpc.korvane.audittrail.AuditTrailManagement", "grpc.korvane.apiaccess.ApiAccessService",
          "grpc.korvane.measurementlog.MeasurementLogManagement", "grpc.korvane.sensorsettings.SensorSettingsService",
          "grpc.korvane.vex.measurementresults.MeasurementResultsService",
          "grpc.korvane.datatransfer.DataTransferService", "grpc.korvane.devicereset.DeviceResetService"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), service), names.end()) << service;
    }
    proto::korvane::ds::appsettings::UserManagementSettingsResponse users;
    ::grpc::ClientContext settingsContext;
    ASSERT_TRUE(grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel)
                    ->GetUserManagementSettings(&settingsContext, google::protobuf::Empty(), &users)
                    .ok());
    EXPECT_TRUE(users.status().successfull()) << users.status().error().text();  // the first step's row
    proto::korvane::ds::methodsetting::MethodSettingListResponse list;
    ::grpc::ClientContext context;
    ASSERT_TRUE(grpc::korvane::methodsetting::MethodSettingManagement::NewStub(channel)
                    ->GetAllMethodSettings(&context, google::protobuf::Empty(), &list)
                    .ok());
    // An answer from the store: its tables come with schema steps that may not exist yet.
    EXPECT_TRUE(list.status().successfull() || list.status().error().error_source() == "dblayer")
        << list.status().error().text();
    EXPECT_NE(std::find(names.begin(), names.end(), "grpc.korvane.usermanagement.UserManagementService"),
              names.end());
    proto::korvane::ds::common::UniqueIDListResponse roles;
    ::grpc::ClientContext rolesContext;
    ASSERT_TRUE(grpc::korvane::usermanagement::UserManagementService::NewStub(channel)
                    ->GetAllRoles(&rolesContext, google::protobuf::Empty(), &roles)
                    .ok());
    EXPECT_EQ(roles.uuids_size(), 5) << roles.status().error().text();  // the defaults of the first step

    // A log session with one record, and a stored result, answered from the migrated database.
    auto log = grpc::korvane::measurementlog::MeasurementLogManagement::NewStub(channel);
    proto::korvane::ds::common::UniqueIDResponse session;
    ::grpc::ClientContext sessionContext;
    ASSERT_TRUE(log->CreateLogSession(&sessionContext, proto::korvane::ds::measurementlog::MeasurementLogSession(),
                                      &session)
                    .ok());
    ASSERT_TRUE(session.status().successfull()) << session.status().error().text();
    proto::korvane::ds::measurementlog::AppendLogRecordRequest append;
    // The record carries nothing but the id of the session just created, so the append depends on
    // the session having been stored.
    append.set_sessionuuid(session.uuid());
    proto::korvane::ds::status::RequestStatus appended;
    ::grpc::ClientContext appendContext;
    ASSERT_TRUE(log->AppendLogRecord(&appendContext, append, &appended).ok());
    EXPECT_TRUE(appended.successfull()) << appended.error().text();
    proto::korvane::ds::measurement::AddMeasurementResults result;
    result.mutable_measurementresults()->set_sample_id("sample");
    proto::korvane::ds::measurement::MeasurementResultsResponse stored;
    ::grpc::ClientContext resultContext;
    ASSERT_TRUE(grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(channel)
                    ->AddNewMeasurementResult(&resultContext, result, &stored)
                    .ok());
    EXPECT_TRUE(stored.status().successfull()) << stored.status().error().text();
    // A result that is stored for the first time gets version "1".
    EXPECT_EQ(stored.measurementresults().header().version(), "1");

    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0);
    // After the exit the port has no listener left, neither the backend's own nor one held by a
    // child that outlived it.
    EXPECT_TRUE(korvane::testsupport::listeningAddresses(port).empty());
    EXPECT_NE(backend->text().find("Shutting down korvane-ledgerd..."), std::string::npos);
}

TEST_F(LedgerdStart, ServesItsServicesInRegistrationOrderEachAnsweringARead) {
    korvane::sim::sysgov::SysgovSim systemService(systemServiceOnAFreePort());
    ASSERT_TRUE(systemService.start());
    systemPort = systemService.port();
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    auto channel =
        ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()), ::grpc::InsecureChannelCredentials());

    const auto& services = korvane::testsupport::LEDGERD_SERVICE_READS;
    std::vector<std::string> expected;
    for (const auto& service : services) expected.push_back(service.first);
    std::vector<std::string> served;
    // Reflection lists itself among the services; its names are dropped because the table holds
    // only the backend's own.
    for (const auto& name : listServicesByReflection(channel))
        if (name.rfind("grpc.reflection.", 0) != 0) served.push_back(name);
    // The lists are compared as sequences, so a missing, an additional or a moved service fails. A
    // new service has to be entered in the table at the place where it is registered.
    EXPECT_EQ(served, expected);
    for (const auto& [service, read] : services) {
        // An empty method name marks a service without a read to try; it still counts for the
        // order above.
        if (read.empty()) continue;
        // The path has gRPC's form of service and method, "/service/method". One empty request
        // serves for all since only the transport status is judged, and a reply that carries an
        // error of its own still counts as an answer.
        const ::grpc::Status status = korvane::testsupport::emptyRequestCall(channel, "/" + service + "/" + read);
        EXPECT_TRUE(status.ok()) << service << "/" << read << ": " << status.error_message();
    }
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0);
}

// The audit trail, once on, is refused off by the running backend and survives its restart; the
// factory reset's database step (the stored database dropped) brings back the delivered state.
TEST_F(LedgerdStart, TheAuditTrailStaysOnUntilAFactoryResetDropsTheDatabase) {
    namespace appsettings = proto::korvane::ds::appsettings;
    // Runs the backend, switches the trail as asked (when asked; on after user management, as the
    // administrator), and answers what it then reads.
    std::string admin;
    // Starts and stops a backend at each call, so what one call has switched is read by the next
    // from the database and not from memory. Without switchTo it only reads, and refusal may be
    // null.
    const auto withBackend = [this, &admin](std::optional<bool> switchTo, std::string* refusal) {
        auto backend = start();
        EXPECT_TRUE(waitUntilReady(*backend)) << backend->text();
        auto channel = ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()),
                                             ::grpc::InsecureChannelCredentials());
        auto stub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
        // The administrator is made at the first switching call only. The id is kept outside the
        // lambda because later calls talk to new backends on the same database, where the user
        // already exists.
        if (switchTo && admin.empty()) {
            admin = korvane::testsupport::createLedgerdUser(channel, "admin1", korvane::constants::ROLE_ADMIN_ID);
            korvane::testsupport::enableLedgerdUserManagement(channel, admin);
        }
        const auto read = [&stub] {
            ::grpc::ClientContext context;
            appsettings::AuditTrailSettingsResponse reply;
            EXPECT_TRUE(stub->GetAuditTrailSettings(&context, google::protobuf::Empty(), &reply).ok());
            EXPECT_TRUE(reply.status().successfull());
            return reply.audittrailsettings();
        };
        if (switchTo) {
            // The current settings are read and then changed, so the update carries the stored
            // header, with only the switch and the acting user replaced.
            appsettings::AuditTrailSettings settings = read();
            settings.set_audit_trail_activated(*switchTo);
            settings.mutable_header()->set_createdbyuseruuid(admin);
            ::grpc::ClientContext context;
            proto::korvane::ds::status::RequestStatus reply;
            EXPECT_TRUE(stub->UpdateAuditTrailSettings(&context, settings, &reply).ok());
            if (refusal) *refusal = reply.successfull() ? "" : reply.error().text();
        }
        // Reads after the update and from the same backend, so a refused update shows the value
        // that has stayed in force.
        const bool on = read().audit_trail_activated();
        ::kill(backend->handle.id(), SIGTERM);
        EXPECT_EQ(backend->wait(), 0);
        return on;
    };
    // The starting text is neither empty nor a refusal, so the check for "" passes only if the
    // update was really sent and accepted.
    std::string refusal = "not asked";
    EXPECT_TRUE(withBackend(true, &refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_TRUE(withBackend(false, &refusal));
    EXPECT_EQ(refusal, "The audit trail stays on once switched on");
    EXPECT_TRUE(withBackend(std::nullopt, nullptr)) << "still on after a restart";

    korvane::dbutils::PostgresDbProvider provider(std::make_shared<korvane::projectconfig::DbConfig>(
        databaseName, pg.user.toStdString(), pg.password.toStdString(), pg.host.toStdString(),
        static_cast<std::uint16_t>(pg.port)));
    // PostgreSQL does not drop a database that still has sessions, so those are ended first.
    provider.terminateConnections(QString::fromStdString(databaseName));
    ASSERT_TRUE(provider.dropDatabase(QString::fromStdString(databaseName)));
    // The start finds no database and creates it anew, as a first start does. No switch is asked,
    // so the value read is the one that the schema steps write.
    EXPECT_FALSE(withBackend(std::nullopt, nullptr)) << "delivered off after the reset";
}

// A system import of an export made while the audit trail was off, imported while it is on: after
// the master service's restore (the database utilities as it composes them) the trail is still on,
// and every other setting is as exported.
TEST_F(LedgerdStart, ASystemImportOfAnExportMadeWithTheTrailOffKeepsTheTrailOn) {
    namespace appsettings = proto::korvane::ds::appsettings;
    namespace dt = proto::korvane::ds::datatransfer;
    using Settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
    using Transfer = ::grpc::korvane::datatransfer::DataTransferService::Stub;
    // Comes before the first start, since the backend has to get the storage root and the
    // temporary folder in its environment.
    const std::string storage = useImportFolders();
    auto master = startMasterService();

    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    auto channel = ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()),
                                         ::grpc::InsecureChannelCredentials());
    auto settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
    auto transfer = ::grpc::korvane::datatransfer::DataTransferService::NewStub(channel);
    // The lambda holds the stub by reference, so after the restart below it reads through the new
    // stub without being written again. The same goes for language.
    const auto trailIsOn = [&settings] {
        ::grpc::ClientContext context;
        appsettings::AuditTrailSettingsResponse reply;
        EXPECT_TRUE(settings->GetAuditTrailSettings(&context, google::protobuf::Empty(), &reply).ok());
        EXPECT_TRUE(reply.status().successfull()) << reply.ShortDebugString();
        return reply.audittrailsettings().audit_trail_activated();
    };
    const auto language = [&settings] {
        ::grpc::ClientContext context;
        appsettings::LanguageSettingsResponse reply;
        EXPECT_TRUE(settings->GetLanguageSettings(&context, google::protobuf::Empty(), &reply).ok());
        return reply.languagesettings();
    };
    // Checks the transport only and hands back the reply, whose own status each caller has to look
    // at. The reply passed in serves just to fix the type.
    const auto succeeds = [](auto call, auto* stub, const auto& request, auto reply) {
        ::grpc::ClientContext context;
        EXPECT_TRUE(((*stub).*call)(&context, request, &reply).ok());
        return reply;
    };
    ASSERT_FALSE(trailIsOn());
    // Taken before the export, together with the check that the trail is off: these two values are
    // what the export carries and what the end of the test is measured against.
    const appsettings::LanguageSettings exported = language();
    // With the trail on only an export made with user management on may go live.
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin1", korvane::constants::ROLE_ADMIN_ID);
    const std::vector<std::string> approvers{
        korvane::testsupport::createLedgerdUser(channel, "approver1", korvane::constants::ROLE_ADMIN_ID),
        korvane::testsupport::createLedgerdUser(channel, "approver2", korvane::constants::ROLE_ADMIN_ID)};
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);

    dt::DataExportRequest exportRequest;
    exportRequest.set_datatype(proto::korvane::ds::common::kSystem);
    exportRequest.set_datalocation(storage);
    exportRequest.set_useruuid(admin);
    const auto exportReply = succeeds(&Transfer::ExportData, transfer.get(), exportRequest, dt::DataTransferResponse());
    ASSERT_TRUE(exportReply.status().successfull()) << exportReply.ShortDebugString() << backend->text();
    std::string metadata;
    // The import is given the path of the .json file that the export wrote somewhere below the
    // storage root. If none was written the name stays empty and the next check stops the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage))
        if (entry.path().extension() == ".json") metadata = entry.path().string();
    ASSERT_FALSE(metadata.empty());

    // The language is changed after the export to the other of two values, so en_US becomes de_DE
    // and back. Without a difference the last check could not tell a restored setting from one
    // that was never touched.
    appsettings::LanguageSettings changed = exported;
    changed.set_active_language(exported.active_language() == "de_DE" ? "en_US" : "de_DE");
    EXPECT_TRUE(succeeds(&Settings::UpdateLanguageSettings, settings.get(), changed,
                         proto::korvane::ds::status::RequestStatus())
                    .successfull());
    appsettings::AuditTrailSettings on;
    {
        ::grpc::ClientContext context;
        appsettings::AuditTrailSettingsResponse reply;
        ASSERT_TRUE(settings->GetAuditTrailSettings(&context, google::protobuf::Empty(), &reply).ok());
        on = reply.audittrailsettings();
    }
    // The trail goes on after the export, so the export says off and the live database says on.
    // That conflict is what the restore has to settle.
    on.set_audit_trail_activated(true);
    on.mutable_header()->set_createdbyuseruuid(admin);
    ASSERT_TRUE(
        succeeds(&Settings::UpdateAuditTrailSettings, settings.get(), on, proto::korvane::ds::status::RequestStatus())
            .successfull());

    dt::DataImportRequest importRequest;
    importRequest.set_datatype(proto::korvane::ds::common::kSystem);
    importRequest.set_datalocation(metadata);
    importRequest.set_useruuid(admin);
    for (const std::string& approver : approvers) importRequest.add_approveruuids(approver);
    const auto importReply = succeeds(&Transfer::ImportData, transfer.get(), importRequest, dt::DataTransferResponse());
    ASSERT_TRUE(importReply.status().successfull()) << importReply.ShortDebugString() << backend->text();
    ::kill(backend->handle.id(), SIGTERM);
    // The backend is stopped before the restore, which replaces the database under it and must not
    // meet its open sessions.
    EXPECT_EQ(backend->wait(), 0);
    const auto calls = korvane::sim::keystone::test::recordedCalls(home + "/keystone-calls.jsonl");
    // Shows that the backend accepted the import and passed it on. The restore itself is then
    // carried out by the test in the lines that follow.
    ASSERT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& call) { return call.rpc == "ImportDatabase"; }));

    // What the master service does once the user agreed.
    auto configFactory = std::make_shared<korvane::dbtest::ClusterConfigFactory>(databaseName);
    // The third argument is the rule that keeps the trail on; with the restore alone the exported
    // value, off, would take its place.
    korvane::utils::DbUtils restore(configFactory,
                                    std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory),
                                    korvane::applicationsettings::SystemImportRestore::ruleOf(
                                        std::make_shared<korvane::applicationsettings::SystemImportRestore>()));
    const bool restored = restore.importDatabase(QString::fromStdString(databaseName));
    // TMPDIR goes back before the result is checked, so a failed restore leaves the test with its
    // own value again. The next backend still gets the test's folder through moreEnvironment.
    qputenv("TMPDIR", *callersTemporary);
    ASSERT_TRUE(restored);

    backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    // The new backend listens on another free port, so the channel and the stub have to be made
    // again.
    channel = ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()),
                                    ::grpc::InsecureChannelCredentials());
    settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
    EXPECT_TRUE(trailIsOn());
    EXPECT_EQ(language().active_language(), exported.active_language()) << "as exported";
    // Reads the version that the setting's record points to, not the newest row, and compares the
    // stored text to the letter. Reading through the service alone would not show how the value is
    // stored.
    EXPECT_EQ(queryText("SELECT v.settings_value FROM t_ApplicationSettings i JOIN t_ApplicationSettings_version v "
                        "ON v.ApplicationSettings_version_id = i.current_version_id WHERE i.settings_name = :key",
                        "AuditTrailSettings")
                  .toStdString(),
              "{\"auditTrailActive\":true}");
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0);
}

// With the audit trail and user management on, two system imports: an export made at the first
// start (user management off) is refused by the backend before the master service hears of it;
// one made with user management on goes live with user management and the trail
// on, the live trail's entries under their own numbers and the import's entry after them.
TEST_F(LedgerdStart, ASystemImportWithTheTrailOnKeepsUserManagementOnAndTheLiveTrail) {
    namespace appsettings = proto::korvane::ds::appsettings;
    namespace dt = proto::korvane::ds::datatransfer;
    namespace at = proto::korvane::ds::audittrail;
    const std::string storage = useImportFolders();
    auto master = startMasterService();
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    auto channel = ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()),
                                         ::grpc::InsecureChannelCredentials());
    auto transfer = ::grpc::korvane::datatransfer::DataTransferService::NewStub(channel);
    // Each export gets a folder of its own, so the .json found there belongs to this export and
    // not to an earlier one. The result is empty when no such file was written, and both callers
    // check for that.
    const auto systemExport = [&](const std::string& by) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // file names to the second
        const std::string folder = storage + "/" + std::to_string(std::rand());
        Poco::File(folder).createDirectories();
        dt::DataExportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation(folder);
        request.set_useruuid(by);
        ::grpc::ClientContext context;
        dt::DataTransferResponse reply;
        EXPECT_TRUE(transfer->ExportData(&context, request, &reply).ok());
        EXPECT_TRUE(reply.status().successfull()) << reply.ShortDebugString();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".json") return entry.path().string();
        return std::string();
    };
    // Made before users exist and user management is switched on, so this export holds it as off.
    // Its place in the test is what makes it the one to be refused.
    const std::string withoutManagement = systemExport(korvane::constants::DEFAULT_USER_ID);
    ASSERT_FALSE(withoutManagement.empty());

    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin1", korvane::constants::ROLE_ADMIN_ID);
    const std::string approver = korvane::testsupport::createLedgerdUser(channel, "approver1", korvane::constants::ROLE_ADMIN_ID);
    const std::string secondApprover =
        korvane::testsupport::createLedgerdUser(channel, "approver2", korvane::constants::ROLE_ADMIN_ID);
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);
    // The administrator and both approvers exist by now, so this export holds them. The check at
    // the end, that the import's entry names the administrator, builds on that.
    const std::string withManagement = systemExport(admin);
    ASSERT_FALSE(withManagement.empty());
    {
        auto settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
        ::grpc::ClientContext context;
        appsettings::AuditTrailSettingsResponse current;
        ASSERT_TRUE(settings->GetAuditTrailSettings(&context, google::protobuf::Empty(), &current).ok());
        appsettings::AuditTrailSettings on = current.audittrailsettings();
        on.set_audit_trail_activated(true);
        on.mutable_header()->set_createdbyuseruuid(admin);
        ::grpc::ClientContext setContext;
        proto::korvane::ds::status::RequestStatus set;
        ASSERT_TRUE(settings->UpdateAuditTrailSettings(&setContext, on, &set).ok());
        ASSERT_TRUE(set.successfull()) << set.ShortDebugString();
    }
    {
        // Nor does user management go off while the trail is on, typed or as a generic setting.
        auto settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
        // The same change is tried by two ways, the typed call and the generic setting with its
        // JSON payload. Both have to give the same refusal, or the generic one would be a way
        // round the rule.
        appsettings::UserManagementSettings off;
        off.set_enabled(false);
        off.mutable_header()->set_createdbyuseruuid(admin);
        ::grpc::ClientContext context;
        proto::korvane::ds::status::RequestStatus refused;
        ASSERT_TRUE(settings->UpdateUserManagementSettings(&context, off, &refused).ok());
        EXPECT_FALSE(refused.successfull());
        EXPECT_EQ(refused.error().text(), "User management stays on while the audit trail is active");
        appsettings::GenericSetting generic;
        generic.set_name("UserManagementSettings");
        generic.set_json_payload("{\"userManagementEnabled\":false}");
        generic.mutable_header()->set_createdbyuseruuid(admin);
        ::grpc::ClientContext genericContext;
        ASSERT_TRUE(settings->UpdateGenericSetting(&genericContext, generic, &refused).ok());
        EXPECT_FALSE(refused.successfull());
        EXPECT_EQ(refused.error().text(), "User management stays on while the audit trail is active");
    }
    auto audit = ::grpc::korvane::audittrail::AuditTrailManagement::NewStub(channel);
    // Three entries written after the second export exist only in the live database, so a restore
    // that merely loaded the export would lose them.
    for (const char* item : {"first", "second", "third"}) {
        at::AuditTrail entry;
        entry.set_event(at::kUserLogin);
        entry.set_item(item);
        ::grpc::ClientContext context;
        proto::korvane::ds::status::RequestStatus logged;
        ASSERT_TRUE(audit->LogAuditTrail(&context, entry, &logged).ok());
        ASSERT_TRUE(logged.successfull()) << logged.ShortDebugString();
    }

    // The rule is shared: the restore works with it through ruleOf, while the test tells the same
    // object which request to expect and later asks it for a refusal. Two separate objects would
    // not see each other's state.
    auto rule = std::make_shared<korvane::applicationsettings::SystemImportRestore>();
    auto configFactory = std::make_shared<korvane::dbtest::ClusterConfigFactory>(databaseName);
    korvane::utils::DbUtils restore(configFactory,
                                    std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory),
                                    korvane::applicationsettings::SystemImportRestore::ruleOf(rule));
    // One line per entry, ordered by number, with number, id and item. As text it can be compared
    // by prefix: if the earlier trail opens the later one, no old entry was lost, renumbered or
    // changed in these fields.
    const auto trail = [this] {
        return queryText("SELECT audit_trail_unique_id || ' ' || Audit_trail_id || ' ' || COALESCE(item, '') "
                         "FROM t_audit_trail ORDER BY audit_trail_unique_id")
            .toStdString();
    };
    std::string liveTrail;  // just before the restore
    // The backend checks the file and hands it to the master service; the restore runs once the
    // backend is stopped, with the request the master service received.
    const auto import = [&](const std::string& metadata) {
        // A call stops the backend and lets go of it, so a further call starts a new one and
        // renews the channel and stub, whose port is no longer valid.
        if (!backend) {
            backend = start();
            EXPECT_TRUE(waitUntilReady(*backend)) << backend->text();
            channel = ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()),
                                            ::grpc::InsecureChannelCredentials());
            transfer = ::grpc::korvane::datatransfer::DataTransferService::NewStub(channel);
        }
        dt::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation(metadata);
        request.set_useruuid(admin);
        request.add_approveruuids(approver);
        request.add_approveruuids(secondApprover);
        ::grpc::ClientContext context;
        dt::DataTransferResponse reply;
        EXPECT_TRUE(transfer->ImportData(&context, request, &reply).ok());
        EXPECT_TRUE(reply.status().successfull()) << reply.ShortDebugString() << backend->text();
        ::kill(backend->handle.id(), SIGTERM);
        EXPECT_EQ(backend->wait(), 0);
        backend.reset();
        const auto calls = korvane::sim::keystone::test::recordedCalls(home + "/keystone-calls.jsonl");
        EXPECT_FALSE(calls.empty());
        if (calls.empty()) return false;
        // The rule has to know the request before the restore runs. It is taken from the last
        // recorded call, so it is what the backend really sent and not what the test asked for.
        rule->expect(korvane::sim::keystone::test::recordedRequest<dt::DataImportRequest>(calls.back()));
        // Read only after the backend has ended, so entries that it wrote for the import request
        // or while stopping are part of the live trail that has to survive.
        liveTrail = trail();
        return restore.importDatabase(QString::fromStdString(databaseName));
    };
    const auto setting = [this](const char* name) {
        return queryText("SELECT v.settings_value FROM t_ApplicationSettings i JOIN t_ApplicationSettings_version v "
                         "ON v.ApplicationSettings_version_id = i.current_version_id WHERE i.settings_name = :key",
                         name)
            .toStdString();
    };
    {
        // The backend reads the export and refuses it before the master service hears of it.
        const std::string before = trail();
        dt::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation(withoutManagement);
        request.set_useruuid(admin);
        request.add_approveruuids(approver);
        request.add_approveruuids(secondApprover);
        ::grpc::ClientContext context;
        dt::DataTransferResponse reply;
        ASSERT_TRUE(transfer->ImportData(&context, request, &reply).ok());
        EXPECT_FALSE(reply.status().successfull());
        EXPECT_EQ(reply.status().error().text(), korvane::applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT);
        EXPECT_TRUE(korvane::sim::keystone::test::recordedCalls(home + "/keystone-calls.jsonl").empty());
        EXPECT_NE(before.find("third"), std::string::npos) << before;
        const std::string after = trail();
        EXPECT_EQ(after.substr(0, before.size()), before) << "nothing replaced";
        // Rows are joined by line breaks with none at the end, so a single break in the added part
        // means exactly one new entry.
        EXPECT_EQ(std::count(after.begin() + before.size(), after.end(), '\n'), 1) << after;
        // Event and details are joined with the event in front, so finding the text at position 0
        // shows that the event itself begins with it.
        EXPECT_EQ(queryText("SELECT event || ' ' || details FROM t_audit_trail ORDER BY audit_trail_unique_id DESC "
                            "LIMIT 1")
                      .toStdString()
                      .find("System Import Refused"),
                  0u)
            << "the refusal's entry";
        EXPECT_NE(queryText("SELECT details FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1")
                      .toStdString()
                      .find("The export was made with user management off."),
                  std::string::npos);
    }
    EXPECT_EQ(setting("UserManagementSettings"), "{\"userManagementEnabled\":true}");
    EXPECT_EQ(setting("AuditTrailSettings"), "{\"auditTrailActive\":true}");

    ASSERT_TRUE(import(withManagement));
    qputenv("TMPDIR", *callersTemporary);
    // An empty refusal from the rule, besides the successful restore, shows that the import went
    // through under the rule and not past it.
    EXPECT_EQ(rule->refusal(), "");
    EXPECT_EQ(setting("UserManagementSettings"), "{\"userManagementEnabled\":true}");
    EXPECT_EQ(setting("AuditTrailSettings"), "{\"auditTrailActive\":true}");
    const std::string after = trail();
    ASSERT_EQ(after.substr(0, liveTrail.size()), liveTrail) << after;
    const std::string added = after.substr(liveTrail.size());
    // The number of entries is the number of line breaks plus one: three entries have two breaks,
    // which gives 3, and the next entry has to start with 4. The comparison relies on a live trail
    // numbered from 1 without gaps.
    const int liveEntries = static_cast<int>(std::count(liveTrail.begin(), liveTrail.end(), '\n')) + 1;
    // The added part begins with the line break that ends the last live entry, followed by the
    // next number and a blank.
    EXPECT_EQ(added.rfind("\n" + std::to_string(liveEntries + 1) + " ", 0), 0u) << added;
    EXPECT_NE(added.find("Data Import/Export"), std::string::npos) << added;
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << "the import's entry alone: " << added;
    EXPECT_EQ(queryText("SELECT event FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1").toStdString(),
              "System Imported");
    const std::string details =
        queryText("SELECT details FROM t_audit_trail ORDER BY audit_trail_unique_id DESC LIMIT 1").toStdString();
    EXPECT_NE(details.find(QFileInfo(QString::fromStdString(withManagement)).fileName().toStdString()),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("approver1"), std::string::npos) << details;
    // Ids may be written with or without braces, so both sides are stripped before they are
    // compared.
    const auto bare = [](std::string id) {
        id.erase(std::remove_if(id.begin(), id.end(), [](char c) { return c == '{' || c == '}'; }), id.end());
        return id;
    };
    EXPECT_EQ(bare(queryText("SELECT relationship_with_user FROM t_audit_trail ORDER BY audit_trail_unique_id DESC "
                             "LIMIT 1")
                       .toStdString()),
              bare(admin))
        << "the importing user, whom the export holds";

    // The restored database also has to carry an ordinary start, with its version and schema
    // checks, and a clean stop.
    backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0);
}

TEST_F(LedgerdStart, PushesTheStoredNetworkSettingsToTheSystemServiceOnceReady) {
    korvane::sim::sysgov::SysgovSim systemService(systemServiceOnAFreePort());
    ASSERT_TRUE(systemService.start());
    systemPort = systemService.port();
    {
        std::lock_guard<std::mutex> lock(systemService.calls().state().mutex);
        auto& network = systemService.calls().state().network;
        network.set_dhcp_status(false);
        network.set_ip_address("10.1.2.3");
    }
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    // The ready lock does not wait for the push, so the state is polled for up to 10 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool dhcp = false;
    while (!dhcp && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(systemService.calls().state().mutex);
        dhcp = systemService.calls().state().network.dhcp_status();
    }
    EXPECT_TRUE(dhcp) << "the stored factory settings (DHCP on) were not pushed";
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0);
}

TEST_F(LedgerdStart, APortInUseRefusesTheStartWithExitOneAndNoReadyLock) {
    korvane::grpcserver::GrpcHost occupant(korvane::grpcserver::GrpcHostSettings{"Occupant"});
    // The test holds a port of its own, chosen by the system, so the clash is certain and does not
    // depend on a fixed port being in use. The occupant has to stay up until the backend has
    // ended.
    ASSERT_TRUE(occupant.initialize());

    auto backend = start(std::to_string(occupant.port()));
    EXPECT_FALSE(waitUntilReady(*backend));
    EXPECT_EQ(backend->wait(), 1);
    EXPECT_FALSE(korvane::serviceinit::isNamedLockHeld(READY_LOCK));
    EXPECT_NE(backend->text().find("cannot listen on: localhost:" + std::to_string(occupant.port()) +
                                   " (Address already in use)"),
              std::string::npos)
        << backend->text();
    occupant.uninitialize();
}

}  // namespace

// The server ends every session of the backend's database (as a restart of PostgreSQL does):
// log-in and every service's read answer again within 5 s, as before, without a restart of
// the backend.
TEST_F(LedgerdStart, LogInAndEveryReadAnswerAgainAfterTheServerEndedItsSessions) {
    korvane::sim::sysgov::SysgovSim systemService(systemServiceOnAFreePort());
    ASSERT_TRUE(systemService.start());
    systemPort = systemService.port();
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    auto channel =
        ::grpc::CreateChannel("localhost:" + std::to_string(backend->reportedPort()), ::grpc::InsecureChannelCredentials());
    korvane::testsupport::createLedgerdUser(channel, "operator", korvane::constants::ROLE_ADMIN_ID);
    auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    auto logIn = [&] {
        proto::korvane::ds::usermanagement::UserCredentials credentials;
        credentials.set_username("operator");
        credentials.set_password_plantext("Secret-1");
        ::grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(5));
        proto::korvane::ds::status::RequestStatus reply;
        // Needs both the transport and the reply to be good, since a refused log-in also arrives
        // as a successful call.
        return users->AuthenticateUserAndLoginAuthLogs(&context, credentials, &reply).ok() && reply.successfull();
    };
    auto settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
    auto audit = ::grpc::korvane::audittrail::AuditTrailManagement::NewStub(channel);
    auto methods = ::grpc::korvane::methodsetting::MethodSettingManagement::NewStub(channel);
    auto buffers = ::grpc::korvane::phcalibration::PhCalibrationService::NewStub(channel);
    auto sensors = ::grpc::korvane::sensorsettings::SensorSettingsService::NewStub(channel);
    auto log = ::grpc::korvane::measurementlog::MeasurementLogManagement::NewStub(channel);
    using google::protobuf::Empty;
    // Gives the same keys at every call, so two results can be compared as a whole and a
    // difference traced to one read.
    auto outcomes = [&] {
        std::map<std::string, std::string> all;
        all["log-in"] = logIn() ? "successfull" : "refused";
        // The stub sits in a unique_ptr, so element_type names its class, and the request and
        // reply types follow from the method pointer.
        all["GetAllUsers"] = readOutcome<>(*users, &decltype(users)::element_type::GetAllUsers, Empty());
        all["GetAllRoles"] = readOutcome<>(*users, &decltype(users)::element_type::GetAllRoles, Empty());
        all["GetUserManagementSettings"] =
            readOutcome<>(*settings, &decltype(settings)::element_type::GetUserManagementSettings, Empty());
        all["GetFilterAuditTrails"] = readOutcome<>(*audit, &decltype(audit)::element_type::GetFilterAuditTrails,
                                                    proto::korvane::ds::audittrail::AuditTrailFilters());
        all["GetAllMethodSettings"] =
            readOutcome<>(*methods, &decltype(methods)::element_type::GetAllMethodSettings, Empty());
        all["GetAllPhBuffers"] = readOutcome<>(*buffers, &decltype(buffers)::element_type::GetAllPhBuffers, Empty());
        all["GetAllKnownSensors"] =
            readOutcome<>(*sensors, &decltype(sensors)::element_type::GetAllKnownSensors, Empty());
        all["GetAllLogSessions"] = readOutcome<>(*log, &decltype(log)::element_type::GetAllLogSessions, Empty());
        // Every other service answers its read, whatever the reply says.
        for (const auto& [service, read] : korvane::testsupport::LEDGERD_SERVICE_READS) {
            if (read.empty()) continue;
            const ::grpc::Status status = korvane::testsupport::emptyRequestCall(channel, "/" + service + "/" + read);
            // For these reads the reply's own status is not looked at, only whether the call came
            // back, and a failed transport is kept by its error text.
            all[service + "/" + read] = status.ok() ? "answered" : status.error_message();
        }
        return all;
    };
    // The nine named reads have to be good before the break. Otherwise an outcome that failed
    // before and after would count as recovered.
    const auto before = outcomes();
    for (const char* read : {"log-in", "GetAllUsers", "GetAllRoles", "GetUserManagementSettings",
                             "GetFilterAuditTrails", "GetAllMethodSettings", "GetAllPhBuffers", "GetAllKnownSensors",
                             "GetAllLogSessions"})
        ASSERT_EQ(before.at(read), "successfull") << read;

    // Covers the sessions on the backend's database and leaves out the one that runs the
    // statement, which would otherwise end itself or count as still alive.
    const QString sessions = QString("FROM pg_stat_activity WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                 .arg(QString::fromStdString(databaseName));
    // runOnMaintenance hands back the error text, so an empty result means that the statement ran.
    ASSERT_EQ(PgTestDatabase::runOnMaintenance(pg, "SELECT pg_terminate_backend(pid) " + sessions), "");
    // The helper reports errors and not rows, so the question is put as a block that raises an
    // error while a session is left; an empty answer then means none. The loop asks up to 500
    // times with 10 ms between.
    const QString anyLeft = "DO $$BEGIN IF EXISTS (SELECT 1 " + sessions + ") THEN RAISE 'alive'; END IF; END$$";
    for (int i = 0; i < 500 && !PgTestDatabase::runOnMaintenance(pg, anyLeft).isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const auto ended = std::chrono::steady_clock::now();
    auto after = outcomes();
    // The first reads may fail while connections are being made again, so all of them are repeated
    // until the result equals the earlier one. The 5 s are checked before each new round, and a
    // round already begun is finished.
    while (after != before && std::chrono::steady_clock::now() - ended < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = outcomes();
    }
    // Compares key by key, so that a failure names the read that has not come back.
    for (const auto& [read, outcome] : before) EXPECT_EQ(after[read], outcome) << read;
    EXPECT_TRUE(backend->running());
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0) << backend->text();
}

// The sensor manager's address is a host name or a dotted IPv4 address and a port from 1 to
// 65535; one of a million characters is refused like any other, and the backend lives on.
TEST_F(LedgerdStart, SensorManagerAddressesAreCheckedWithoutEndingTheBackend) {
    auto backend = start();
    ASSERT_TRUE(waitUntilReady(*backend)) << backend->text();
    auto measurement = ::grpc::korvane::measurement::MeasurementService::NewStub(::grpc::CreateChannel(
        "localhost:" + std::to_string(backend->reportedPort()), ::grpc::InsecureChannelCredentials()));
    auto set = [&](const std::string& address) {
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest request;
        request.set_ip_address(address);
        ::grpc::ClientContext context;
        // Longer than the 5 s used elsewhere, since the request may carry an address of a million
        // characters.
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
        proto::korvane::ds::status::RequestStatus reply;
        const ::grpc::Status status = measurement->SetSensorManagerIpAddress(&context, request, &reply);
        // The call itself has to succeed for a bad address too; the refusal belongs in the reply.
        // Messages show the first 40 characters, so the long addresses do not flood the test's
        // output.
        EXPECT_TRUE(status.ok()) << address.substr(0, 40) << ": " << status.error_message();
        return reply.successfull();
    };
    const std::vector<std::pair<std::string, bool>> addresses{
        {"127.0.0.1:8000", true},       {"localhost:8000", true},      {"sensor-manager.lab:1", true},
        {"a:65535", true},              {"255.255.255.255:80", true},  {"-:80", false},
        {"...:80", false},              {"999.999.999.999:80", false}, {"256.1.1.1:80", false},
        {"1.2.3:80", false},            {"host:0", false},             {"host:65536", false},
        {"host:", false},               {":80", false},                {"host", false},
        {"host:80x", false},            {"ho_st:80", false},           {"a-.lab:80", false},
        {"localhost:+80", false},       {"localhost:8000 ", false},    {"local..host:80", false},
        {std::string(64, 'a') + ":80", false},
        {std::string(30000, 'a') + ":80", false},
        {std::string(1000000, '1') + ":80", false},
        {std::string(1000000, 'a'), false},
    };
    for (const auto& [address, accepted] : addresses) {
        EXPECT_EQ(set(address), accepted) << address.substr(0, 40) << " (" << address.size() << " characters)";
        // Stops at the first address that ends the backend, with its log, instead of reporting
        // every later call as failed.
        ASSERT_TRUE(backend->running()) << backend->text();
    }
    ::grpc::ClientContext context;
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressGetResponse stored;
    ASSERT_TRUE(measurement->GetSensorManagerIpAddress(&context, google::protobuf::Empty(), &stored).ok());
    // None of the refused addresses that followed has replaced the last accepted one.
    EXPECT_EQ(stored.ip_address(), "255.255.255.255:80");
    ::kill(backend->handle.id(), SIGTERM);
    EXPECT_EQ(backend->wait(), 0) << backend->text();
}
