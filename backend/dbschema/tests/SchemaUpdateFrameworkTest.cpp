/*
 * Tests how schema steps are registered, ordered, applied and recorded, first with small made-up
 * steps and at the end with the registered chain. A test builds a manager, adds steps and calls
 * initialize with a target and a version store; a new manager on the same scratch database plays
 * the part of the next program start. The vector applied tells which steps were attempted, while
 * storedVersion() and tables() look through separate connections and so see only what was
 * committed. Failure tests compare the two to show that a step and its version stand or fall
 * together.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QVariant>
#include <functional>
#include <set>

#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbcore/SchemaUpdateManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbschema/SchemaSteps.h"
#include "orm/Transaction.h"

using namespace korvane;
using dbcore::DbCoreManager;
using dbcore::SchemaUpdaterInterface;

namespace {

// A step whose work is given by the test.
class TestStep : public SchemaUpdaterInterface {
public:
    // Inside the parentheses, v and body mean the parameters, not the members of the same name, so
    // body moves the argument into the member.
    TestStep(TlVersion v, std::function<bool(QSqlDatabase&)> body) : v(v), body(std::move(body)) {}
    TlVersion version() const override { return v; }
    bool update(QSqlDatabase& c) override { return body(c); }
    std::string description() const override { return "test step"; }

private:
    TlVersion v;
    std::function<bool(QSqlDatabase&)> body;
};

// Returns the outcome without asserting, because steps pass it on as their own result and some
// statements are followed by a deliberate failure.
bool exec(QSqlDatabase& c, const QString& sql) {
    QSqlQuery q(c);
    return q.exec(sql);
}

// Holds one scratch database per test and the record of attempted steps. The step lambdas keep a
// pointer to this fixture, so managers must not run them after the test has ended.
class SchemaFramework : public ::testing::Test {
protected:
    SchemaFramework() : scratch("schema_fw") {}

    // Registered steps and the initialized state belong to a manager, so a new one starts without
    // them while the database keeps its content.
    std::shared_ptr<DbCoreManager> newManager() {
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(scratch.name);
        return std::make_shared<DbCoreManager>(configFactory,
                                               std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    }
    // The store gets a connection of its own, made by the given manager and apart from the ones
    // that tests open for their own statements.
    std::shared_ptr<dblayer::DbInfoManagement> store(DbCoreManager& m) {
        return std::make_shared<dblayer::DbInfoManagement>(m.createConnection("DbInfoManagement"));
    }
    // A step that creates table t_step_<patch> and records that it ran.
    void addTableStep(DbCoreManager& m, int patch, bool succeed = true) {
        m.registerSchemaUpdater([this, patch, succeed] {
            return std::make_unique<TestStep>(TlVersion(0, 0, patch), [this, patch, succeed](QSqlDatabase& c) {
                // Recorded before the work, so a step that fails is listed too. The vector is
                // plain memory, and no rollback takes the entry back.
                applied.push_back(patch);
                // The first step creates the version table, as the real chain does.
                if (patch == 1 && !exec(c, "CREATE TABLE t_Trellium_db_info (Trellium_db_info_id TEXT NOT NULL "
                                           "PRIMARY KEY, property_key TEXT, property_value TEXT)")) {
                    return false;
                }
                // The table is created before succeed is looked at, so a step told to fail leaves
                // a table in its transaction for the rollback to remove.
                return exec(c, QString("CREATE TABLE t_step_%1 (id TEXT PRIMARY KEY)").arg(patch)) && succeed;
            });
        });
    }
    std::set<QString> tables() {
        // A separate connection cannot see uncommitted work of another, so the result is the
        // committed state. The names arrive in lower case, as PostgreSQL folds them.
        auto c = newManager()->createConnection("inspect");
        QSqlQuery q(*c);
        EXPECT_TRUE(q.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"));
        std::set<QString> names;
        while (q.next()) names.insert(q.value(0).toString());
        c->close();
        return names;
    }
    // A new manager and store read the version from the database, so a value remembered by the
    // manager under test cannot hide a missing write.
    TlVersion storedVersion() {
        auto m = newManager();
        return store(*m)->getSchemaVersion();
    }

    dbtest::ScratchDatabase scratch;
    std::vector<int> applied;
};

TEST_F(SchemaFramework, AppliesRegisteredStepsInVersionOrderPassingGaps) {
    auto m = newManager();
    // Registered as 5, 1, 3 and expected to run as 1, 3, 5. Versions 2 and 4 do not exist, and the
    // framework steps over them.
    addTableStep(*m, 5);
    addTableStep(*m, 1);
    addTableStep(*m, 3);
    m->registerSchemaUpdater(nullptr);  // dropped
    // This factory is callable but yields no step, unlike the null factory above; neither may
    // disturb the start.
    m->registerSchemaUpdater([]() -> std::unique_ptr<SchemaUpdaterInterface> { return nullptr; });
    // The argument store(*m) is evaluated before initialize begins, so the store's connection
    // object exists before the database does.
    ASSERT_TRUE(m->initialize(TlVersion(0, 0, 5), store(*m)));  // creates the database first
    EXPECT_EQ(applied, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 5));
    EXPECT_TRUE(m->initialize(TlVersion(0, 0, 9), store(*m)));  // already initialized: no-op
    addTableStep(*m, 7);                                        // refused after initialization
    EXPECT_EQ(m->getUpdaterRegistry().count(TlVersion(0, 0, 7)), 0u);

    // Without this the empty check at the end would see the steps of the first start.
    applied.clear();
    auto next = newManager();
    addTableStep(*next, 3);
    addTableStep(*next, 5);
    ASSERT_TRUE(next->initialize(TlVersion(0, 0, 5), store(*next)));  // at target
    // The stored 0.0.5 lies above the target 0.0.2, and this manager has no steps registered; such
    // a start is expected to pass without doing anything.
    // DatabaseStampedPastAGapInTheChainIsRefused covers a manager that does hold later steps.
    ASSERT_TRUE(newManager()->initialize(TlVersion(0, 0, 2), store(*next)));  // above target
    EXPECT_TRUE(applied.empty());
}

// A failed start leaves registration open; a later step of the same version replaces the earlier one.
TEST_F(SchemaFramework, FailedInitializeAcceptsAReplacementStep) {
    auto m = newManager();
    addTableStep(*m, 1, false);
    EXPECT_FALSE(m->initialize(TlVersion(0, 0, 1), store(*m)));
    // Creates the same table as the failed step, so it can succeed only if the first attempt was
    // rolled back.
    addTableStep(*m, 1);
    ASSERT_TRUE(m->initialize(TlVersion(0, 0, 1), store(*m)));
    // One entry is the failed attempt, the other its replacement.
    EXPECT_EQ(applied, (std::vector<int>{1, 1}));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 1));

    // A connection name is the given prefix, an underscore and a braced lower-case UUID in groups
    // of 8, 4, 4, 4 and 12 digits.
    const QRegularExpression name("^Layer_\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    auto first = m->createConnection("Layer");
    auto second = m->createConnection("Layer");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(name.match(first->connectionName()).hasMatch()) << first->connectionName().toStdString();
    // Qt replaces an existing connection when the same name is added again, so two connections for
    // one layer need different names.
    EXPECT_NE(first->connectionName(), second->connectionName());
    first->close();
    second->close();
}

// With the server unreachable the start fails before any step is made.
TEST_F(SchemaFramework, UnreachableServerFailsTheStartBeforeAnyStep) {
    // Takes over the user, host and port of the working configuration and changes only the
    // password, so it is the login that is meant to fail.
    struct WrongPassword : dbconfig::IDbConfigFactory {
        explicit WrongPassword(std::string n) : name(std::move(n)) {}
        std::shared_ptr<projectconfig::DbConfig> create() override {
            const auto good = dbtest::clusterConfig(name);
            return std::make_shared<projectconfig::DbConfig>(name, good->getUser(), "wrong-password", good->getHost(),
                                                             good->getPort());
        }
        std::string name;
    };
    auto configFactory = std::make_shared<WrongPassword>(scratch.name);
    auto m = std::make_shared<DbCoreManager>(configFactory,
                                             std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    bool made = false;
    m->registerSchemaUpdater([&made] {
        made = true;
        return std::make_unique<TestStep>(TlVersion(0, 0, 1), [](QSqlDatabase&) { return true; });
    });
    // Registering calls the factory once to learn the version of its step, which sets the flag.
    // Clearing it here leaves true to mean that the start itself made a step.
    made = false;  // the probe at registration does not count
    // The store wraps a QSqlDatabase without a driver, because no version can be read here and the
    // start must fail before one is needed.
    auto versions = std::make_shared<dblayer::DbInfoManagement>(std::make_unique<QSqlDatabase>());
    // Checked by itself as well, so a failing start can be traced to the database check that comes
    // first.
    EXPECT_FALSE(m->ensureDatabaseExists());
    EXPECT_FALSE(m->initialize(TlVersion(0, 0, 1), versions));
    EXPECT_FALSE(made);
}

TEST_F(SchemaFramework, FailingStepLeavesThePreviousVersionAndRunsAgainNextStart) {
    auto m = newManager();
    addTableStep(*m, 1);
    // Step 2 creates its table and then reports failure; step 3 is sound, yet must not run after
    // it.
    addTableStep(*m, 2, false);
    addTableStep(*m, 3);
    EXPECT_FALSE(m->initialize(TlVersion(0, 0, 3), store(*m)));
    // Step 2 was attempted and 3 was not, while the stored version stays at the last step that was
    // completed.
    EXPECT_EQ(applied, (std::vector<int>{1, 2}));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 1));
    EXPECT_EQ(tables().count("t_step_2"), 0u);  // rolled back with the step

    auto throwing = newManager();
    // Only step 2 is registered, since the database already stands at 0.0.1. The table is created
    // before the exception, so there is something to roll back.
    throwing->registerSchemaUpdater([] {
        return std::make_unique<TestStep>(TlVersion(0, 0, 2), [](QSqlDatabase& c) -> bool {
            exec(c, "CREATE TABLE t_thrown (id TEXT)");
            throw std::runtime_error("step exploded");
        });
    });
    // The exception must end inside initialize and become false; if it escaped, this test would
    // fail on it.
    EXPECT_FALSE(throwing->initialize(TlVersion(0, 0, 3), store(*throwing)));
    EXPECT_EQ(tables().count("t_thrown"), 0u);
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 1));

    applied.clear();
    auto again = newManager();
    addTableStep(*again, 1);
    addTableStep(*again, 2);
    addTableStep(*again, 3);
    ASSERT_TRUE(again->initialize(TlVersion(0, 0, 3), store(*again)));
    // Step 1 is registered but not repeated, because the stored 0.0.1 covers it. Step 2 creates
    // t_step_2 again, which works only after the earlier rollback.
    EXPECT_EQ(applied, (std::vector<int>{2, 3}));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 3));
}

TEST_F(SchemaFramework, UnreadableVersionOfADatabaseWithTablesStopsTheStart) {
    auto m = newManager();
    addTableStep(*m, 1);
    ASSERT_TRUE(m->initialize(TlVersion(0, 0, 1), store(*m)));
    {
        auto c = m->createConnection("corrupt");
        ASSERT_TRUE(exec(*c, "DROP TABLE t_step_1"));
        // This table keeps the database from being empty once t_step_1 and the version table are
        // gone; with no table left there would be nothing to tell it from a fresh one.
        ASSERT_TRUE(exec(*c, "CREATE TABLE t_unrelated (id TEXT)"));
        c->close();
    }
    applied.clear();
    auto next = newManager();
    addTableStep(*next, 1);
    addTableStep(*next, 2);
    // The store reads no version table at all: the database is not fresh, so nothing runs.
    auto brokenStore = std::make_shared<dblayer::DbInfoManagement>(next->createConnection("DbInfoManagement"));
    {
        auto c = next->createConnection("drop_version");
        // The store already exists at this point, so the version table disappears between opening
        // the store and reading from it.
        ASSERT_TRUE(exec(*c, "DROP TABLE IF EXISTS t_Trellium_db_info"));
        c->close();
    }
    EXPECT_FALSE(next->initialize(TlVersion(0, 0, 2), brokenStore));
    // Taken as fresh, the database would have received step 1 and an entry here. The start must
    // stop and leave the tables it finds alone.
    EXPECT_TRUE(applied.empty());
}

// A commit that fails (a deferred foreign key is checked only then) rolls the step back with
// the version it would have reached, and leaves the connection outside any transaction: the
// step runs again on it once its rows are sound.
TEST_F(SchemaFramework, FailedCommitRollsTheStepBackAndLeavesTheConnectionReady) {
    auto m = newManager();
    addTableStep(*m, 1);
    ASSERT_TRUE(m->initialize(TlVersion(0, 0, 1), store(*m)));
    // Both variants create the same tables and return true from the step. With violate set, the
    // child row names a parent that does not exist, which the deferred key lets pass until the
    // commit.
    auto deferredStep = [](bool violate) {
        return TestStep(TlVersion(0, 0, 2), [violate](QSqlDatabase& c) {
            return exec(c, "CREATE TABLE t_parent (id TEXT PRIMARY KEY)") &&
                   exec(c, "CREATE TABLE t_child (parent TEXT REFERENCES t_parent (id) DEFERRABLE INITIALLY DEFERRED)") &&
                   exec(c, violate ? "INSERT INTO t_child VALUES ('missing')" : "SELECT 1");
        });
    };

    auto next = newManager();
    auto connection = next->createConnection("update");
    auto versions = store(*next);
    // Drives applyUpdate directly, without initialize, so that both attempts run on the same
    // connection and its state between them can be checked.
    dbcore::SchemaUpdateManager updates(*connection, *next, *versions);
    auto violating = deferredStep(true);
    // The step itself reported success, so false can come only from what follows it.
    EXPECT_FALSE(updates.applyUpdate(violating));
    // A transaction left open would make the second attempt on this connection start inside the
    // first.
    EXPECT_FALSE(orm::inTransaction(*connection));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 1));
    EXPECT_EQ(tables().count("t_parent") + tables().count("t_child"), 0u);

    auto sound = deferredStep(false);
    // t_parent and t_child are created again under the same names, so this also confirms that the
    // first attempt left neither.
    EXPECT_TRUE(updates.applyUpdate(sound));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 2));
    EXPECT_EQ(tables().count("t_child"), 1u);
    connection->close();
}

// Steps that commit the framework's transaction themselves (on the connection, as the real
// steps do before they write rows through layers) succeed, and what they committed stays.
TEST_F(SchemaFramework, StepThatCommitsTheTransactionItselfSucceeds) {
    auto m = newManager();
    addTableStep(*m, 1);
    m->registerSchemaUpdater([] {
        return std::make_unique<TestStep>(TlVersion(0, 0, 2), [](QSqlDatabase& c) {
            // The && commits only after the table was created. The commit ends the framework's
            // transaction early, so the version has to be stored even though that transaction is
            // gone by then.
            return exec(c, "CREATE TABLE t_committed (id TEXT)") && c.commit();
        });
    });
    ASSERT_TRUE(m->initialize(TlVersion(0, 0, 2), store(*m)));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 2));
    EXPECT_EQ(tables().count("t_committed"), 1u);
}

// The start-up target is the end of the unbroken chain from 0.0.1, at most the target version.
TEST_F(SchemaFramework, StartupTargetIsTheLastStepOfTheUnbrokenChain) {
    const int top = tessaro::dblayer::kTargetSchemaVersion.getPatch();
    std::vector<int> all;
    // Runs one past the target, so the list can also show what happens when more steps exist than
    // the target allows.
    for (int patch = 1; patch <= top + 1; ++patch) all.push_back(patch);
    // With 2 and 3 alone the chain never starts, so the target is 0. For 1, 2, 3, 5 it breaks at 4
    // and stops at 3. The ranges cut from all end at top - 1, top and top + 1, and the last of
    // these is capped at top.
    const struct {
        std::vector<int> registered;
        int target;
    } cases[] = {
        {{}, 0}, {{2, 3}, 0}, {{1}, 1}, {{1, 15, 17}, 1}, {{1, 2, 3, 5}, 3}, {{all.begin(), all.end() - 2}, top - 1},
        {{all.begin(), all.end() - 1}, top}, {all, top},
    };
    for (const auto& c : cases) {
        auto m = newManager();
        for (int patch : c.registered) addTableStep(*m, patch);
        // Only the registry is consulted: nothing is initialized in this loop, so one scratch name
        // serves all cases.
        EXPECT_EQ(tessaro::dblayer::startupTargetVersion(*m), TlVersion(0, 0, c.target))
            << c.registered.size() << " steps, target " << c.target;
    }
}

// A development database stamped 0.0.17 by a chain that passed the missing steps 0.0.2 to
// 0.0.14 and 0.0.16 is refused, not taken as up to date; a database at the target is not.
TEST_F(SchemaFramework, DatabaseStampedPastAGapInTheChainIsRefused) {
    auto first = newManager();
    for (int patch : {1, 15, 17}) addTableStep(*first, patch);
    // The target 0.0.17 is given by hand. startupTargetVersion would answer 0.0.1 for these steps,
    // while initialize by itself passes over the gaps.
    ASSERT_TRUE(first->initialize(TlVersion(0, 0, 17), store(*first)));  // as the earlier target rule did
    ASSERT_EQ(storedVersion(), TlVersion(0, 0, 17));

    applied.clear();
    auto next = newManager();
    for (int patch : {1, 15, 17}) addTableStep(*next, patch);
    const TlVersion target = tessaro::dblayer::startupTargetVersion(*next);
    EXPECT_EQ(target, TlVersion(0, 0, 1));
    // Steps 15 and 17 are registered beyond the target 0.0.1 and the database is stamped 0.0.17.
    // Accepting it would hide that the steps between were not applied.
    EXPECT_FALSE(next->initialize(target, store(*next)));
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 17));

    scratch.drop();  // recreated, it starts and stays at the target
    auto fresh = newManager();
    for (int patch : {1, 15, 17}) addTableStep(*fresh, patch);
    // Steps 15 and 17 are registered but lie above the target, so only step 1 runs.
    ASSERT_TRUE(fresh->initialize(target, store(*fresh)));
    EXPECT_EQ(storedVersion(), TlVersion(0, 0, 1));
    auto again = newManager();
    for (int patch : {1, 15, 17}) addTableStep(*again, patch);
    // Registered steps above the target are no reason to refuse by themselves: the stored version
    // equals the target here, so the start passes.
    EXPECT_TRUE(again->initialize(target, store(*again)));
}

TEST_F(SchemaFramework, FreshDatabaseReceivesExactlyTheTablesAndForeignKeysOfTheRegisteredSteps) {
    auto m = newManager();
    // From here on the registered chain is used, not the made-up steps, so a new step that adds a
    // table, key or index has to be entered in the expectations below.
    tessaro::dblayer::registerSchemaUpdaters(m);
    const TlVersion target = tessaro::dblayer::startupTargetVersion(*m);
    EXPECT_EQ(target, tessaro::dblayer::kTargetSchemaVersion);  // every step exists
    ASSERT_TRUE(m->initialize(target, store(*m)));
    EXPECT_EQ(storedVersion(), tessaro::dblayer::kTargetSchemaVersion);

    // The sets are compared for equality, so an unexpected table fails the test just as a missing
    // one does.
    const std::set<QString> expectedTables{
        "t_apiaccess", "t_apiaccess_version", "t_measurementlogrecord", "t_measurementlogsession",
        "t_turbiditycalibrationsetting", "t_turbiditycalibrationsetting_version",
        "t_applicationsettings", "t_applicationsettings_version", "t_audit_trail", "t_calibrationresults",
        "t_calibrationresults_version", "t_conductivitycalibrationsetting",
        "t_conductivitycalibrationsetting_version", "t_device_settings", "t_device_settings_version", "t_known_devices",
        "t_trellium_db_info", "t_measurementresults", "t_measurementresults_version", "t_methodsetting", "t_methodsetting_version",
        "t_o2calibrationsetting",
        "t_o2calibrationsetting_version", "t_permission", "t_phbuffer", "t_phbuffer_version", "t_phbufferset",
        "t_phbufferset_version", "t_phcalibrationsetting", "t_phcalibrationsetting_version", "t_policy",
        "t_policy_version", "t_role", "t_role_version", "t_user", "t_user_auth_logs", "t_user_version",
        "t_qxee_role_version_permissions", "t_qxee_phbufferset_version_phbuffer_version", "t_sensorschema_info"};
    EXPECT_EQ(tables(), expectedTables);

    auto c = m->createConnection("inspect_fk");
    QSqlQuery q(*c);
    // The views are joined by constraint name alone. This gives one row per key as long as names
    // differ between tables and each key has a single column; otherwise columns would be paired
    // across keys. Two selected columns are called table_name, so the results are read by
    // position.
    ASSERT_TRUE(q.exec("SELECT tc.constraint_name, tc.table_name, kcu.column_name, ccu.table_name, ccu.column_name "
                       "FROM information_schema.table_constraints tc "
                       "JOIN information_schema.key_column_usage kcu ON tc.constraint_name = kcu.constraint_name "
                       "JOIN information_schema.constraint_column_usage ccu ON tc.constraint_name = ccu.constraint_name "
                       "WHERE tc.constraint_type = 'FOREIGN KEY'"));
    std::set<QString> keys;
    while (q.next()) {
        // Each key becomes one line of name, referring column and referred column, such as
        // fk_t_role_version_role_id t_role_version.role_id t_role.role_id. A key that points at
        // the wrong column therefore fails even if its name is right.
        keys.insert(QString("%1 %2.%3 %4.%5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString()));
    }
    // Long names stop at PostgreSQL's limit of 63 bytes. Keys of the two t_qxee link tables are
    // named after the entity and its relation, not after the link table that carries them.
    const std::set<QString> expectedKeys{
        "fk_t_apiaccess_version_apiaccess_id t_apiaccess_version.apiaccess_id t_apiaccess.apiaccess_id",
        "fk_t_measurementlogrecord_measurementlogsession_id t_measurementlogrecord.measurementlogsession_id "
        "t_measurementlogsession.measurementlogsession_id",
        "fk_t_turbiditycalibrationsetting_version_turbiditycalibrationse "
        "t_turbiditycalibrationsetting_version.turbiditycalibrationsetting_id "
        "t_turbiditycalibrationsetting.turbiditycalibrationsetting_id",
        "fk_t_applicationsettings_version_applicationsettings_id t_applicationsettings_version.applicationsettings_id "
        "t_applicationsettings.applicationsettings_id",
        "fk_t_audit_trail_relationship_with_user t_audit_trail.relationship_with_user t_user.user_id",
        "fk_t_audit_trail_relationship_with_user_version t_audit_trail.relationship_with_user_version "
        "t_user_version.user_version_id",
        "fk_t_calibrationresults_relationship_with_known_device t_calibrationresults.relationship_with_known_device "
        "t_known_devices.known_devices_id",
        "fk_t_calibrationresults_version_item_id t_calibrationresults_version.item_id t_calibrationresults.id",
        "fk_t_conductivitycalibrationsetting_version_conductivitycalibra "
        "t_conductivitycalibrationsetting_version.conductivitycalibrationsetting_id "
        "t_conductivitycalibrationsetting.conductivitycalibrationsetting_id",
        "fk_t_device_settings_relationship_with_known_devices t_device_settings.relationship_with_known_devices "
        "t_known_devices.known_devices_id",
        "fk_t_device_settings_version_device_settings_id t_device_settings_version.device_settings_id "
        "t_device_settings.device_settings_id",
        "fk_t_measurementresults_version_measurementresults_id t_measurementresults_version.measurementresults_id "
        "t_measurementresults.measurementresults_id",
        "fk_t_methodsetting_version_methodsetting_id t_methodsetting_version.methodsetting_id "
        "t_methodsetting.methodsetting_id",
        "fk_t_o2calibrationsetting_version_o2calibrationsetting_id "
        "t_o2calibrationsetting_version.o2calibrationsetting_id t_o2calibrationsetting.o2calibrationsetting_id",
        "fk_t_permission_list_of_role_version t_qxee_role_version_permissions.permissions_id "
        "t_permission.permission_id",
        "fk_t_phbuffer_version_phbuffer_id t_phbuffer_version.phbuffer_id t_phbuffer.phbuffer_id",
        "fk_t_phbuffer_version_list_of_phbufferset_version "
        "t_qxee_phbufferset_version_phbuffer_version.phbuffer_version_id t_phbuffer_version.phbuffer_version_id",
        "fk_t_phbufferset_version_phbufferset_id t_phbufferset_version.phbufferset_id t_phbufferset.phbufferset_id",
        "fk_t_phbufferset_version_relationship_with_buffers "
        "t_qxee_phbufferset_version_phbuffer_version.phbufferset_version_id "
        "t_phbufferset_version.phbufferset_version_id",
        "fk_t_phcalibrationsetting_version_phcalibrationsetting_id "
        "t_phcalibrationsetting_version.phcalibrationsetting_id t_phcalibrationsetting.phcalibrationsetting_id",
        "fk_t_phcalibrationsetting_version_relationship_with_bufferset "
        "t_phcalibrationsetting_version.relationship_with_bufferset t_phbufferset_version.phbufferset_version_id",
        "fk_t_policy_version_policy_id t_policy_version.policy_id t_policy.policy_id",
        "fk_t_role_version_role_id t_role_version.role_id t_role.role_id",
        "fk_t_role_version_relationship_with_permission t_qxee_role_version_permissions.role_version_id "
        "t_role_version.role_version_id",
        "fk_t_user_auth_logs_relationship_with_user t_user_auth_logs.relationship_with_user t_user.user_id",
        "fk_t_user_auth_logs_relationship_with_user_version t_user_auth_logs.relationship_with_user_version "
        "t_user_version.user_version_id",
        "fk_t_user_version_user_id t_user_version.user_id t_user.user_id",
        "fk_t_user_version_relationship_with_role t_user_version.relationship_with_role t_role_version.role_version_id"};
    EXPECT_EQ(keys, expectedKeys);

    // PostgreSQL builds an index for each primary key and unique constraint, so the total also
    // reveals an index that was added or lost. The sum 37 + 1 + 2 equals the number of expected
    // tables, 40, but counts something else: a new table without a key would change only the table
    // list.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'public'"));
    ASSERT_TRUE(q.next());
    // Primary keys, the unique entry number of the audit trail and the two append positions.
    EXPECT_EQ(q.value(0).toInt(), 37 + 1 + 2);
    c->close();

    auto again = newManager();
    tessaro::dblayer::registerSchemaUpdaters(again);
    // A second start with the full chain has to find nothing to do. A repeated step 0.0.1, for
    // one, would fail on its existing tables and turn this result to false.
    EXPECT_TRUE(again->initialize(tessaro::dblayer::startupTargetVersion(*again), store(*again)));
}

}  // namespace
