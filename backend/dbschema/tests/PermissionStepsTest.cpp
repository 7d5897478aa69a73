// The permission steps on a database of their own, run the way the framework runs them.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <Poco/Message.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "constants/UserManagementDefaults.h"
#include "dbcore/DbCoreManager.h"
#include "dbschema/PermissionMigration.h"
#include "dbschema/PermissionSteps.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbutils/PostgresDbProvider.h"
#include "logging/Logger.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"
#include "usermanagement/PasswordHash.h"
#include "usermanagement/UserManagementConfig.h"

using namespace korvane;
using schematest::runStep;
namespace um = proto::korvane::ds::usermanagement;

namespace {


// Returns the first value as text. No row and SQL NULL both come back as an empty string, so
// expectations on this helper use values that are not empty.
std::string scalar(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toString().toStdString() : std::string();
}

// Counts the permission links of the role version in force, not of all versions. When a step gives
// the role a new version, the count follows current_version_id to it, and links kept by the old
// version don't add to the result.
QString permissionsOfLabManager() {
    return "SELECT count(*) FROM t_qxee_Role_version_Permissions l JOIN t_role r ON r.current_version_id = "
           "l.Role_version_id WHERE r.Role_id = '{" +
           QString::fromStdString(constants::ROLE_LAB_MANAGER_ID) + "}'";
}

// Builds the permissions up to the state before step 0.0.18, makes that step fail at two different
// points, then lets it succeed and run once more. After each failure the role's permissions and
// the number of user versions must be as before.
TEST(PermissionSteps, AFailingStepLeavesNothingAndRunsAgain) {
    testsupport::PgTestDatabase pg("permission_steps");
    QSqlDatabase db = pg.database();
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
    tessaro::dblayer::SchemaUpdater_0_0_8 sensorApi(manager);
    tessaro::dblayer::SchemaUpdater_0_0_14 logExport(manager);
    tessaro::dblayer::SchemaUpdater_0_0_16 systemImport(manager);
    tessaro::dblayer::SchemaUpdater_0_0_18 revoke(manager);
    // sensorApi is in the list twice, so its second run meets a permission that is already granted
    // and must still succeed. The list type is spelled out because pointers to different step
    // classes have no common type to deduce.
    for (dbcore::SchemaUpdaterInterface* step : std::initializer_list<dbcore::SchemaUpdaterInterface*>{
             &first, &sensorApi, &logExport, &systemImport, &sensorApi}) {
        ASSERT_TRUE(runStep(*step, db)) << step->version().toString().toStdString();
    }
    // These totals include the repeated grant. The 12 is the reference for both failed runs below
    // and becomes 11 once the permission is withdrawn.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t_permission"), "14");
    EXPECT_EQ(scalar(db, permissionsOfLabManager()), "12");

    // A user of the role, whose move to the changed role version is made to fail.
    um::User user;
    // The hash and salt are kept in a variable, as the hash is compared with the stored one after
    // the user has been moved to the new role version.
    const auto credentials = usermanagement::hashPassword("Secret-1");
    user.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    user.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    user.mutable_header()->set_name("manager");
    user.mutable_header()->set_version("1");
    // The user names the role by item and by version. It is the version that goes out of date when
    // the revoke step changes the role, which is why the step has to touch users at all.
    user.mutable_role_uuid()->set_itemuuid(constants::ROLE_LAB_MANAGER_ID);
    user.mutable_role_uuid()->set_versionuuid(constants::ROLE_LAB_MANAGER_VERSION_ID);
    user.set_password_hash(credentials.hash);
    user.set_password_salt(credentials.salt);
    {
        // The copied QSqlDatabase refers to the same connection, so the user is written to the
        // database under test. The block ends the layer's life before the steps run again.
        auto userDb = std::make_shared<dblayer::DbUserManagement>(std::make_unique<QSqlDatabase>(db));
        proto::korvane::ds::common::CreateUpateResponse reply;
        userDb->CreateUser(user, &reply);
        ASSERT_TRUE(reply.status().successfull());
    }
    QSqlQuery q(db);
    // Without the user list the role is not rewritten: the step fails and finds it unchanged later.
    ASSERT_TRUE(q.exec("ALTER TABLE t_user RENAME TO t_user_away"));
    EXPECT_FALSE(runStep(revoke, db));
    ASSERT_TRUE(q.exec("ALTER TABLE t_user_away RENAME TO t_user"));
    EXPECT_EQ(scalar(db, permissionsOfLabManager()), "12");
    // One version from the first step's default user and one from the user created above. A move
    // to a new role version would add a third.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t_user_version"), "2");

    // The second failure comes later in the step: the user table can be read, but a new user
    // version cannot be inserted. The role change belonging to the same step must then be undone
    // as well, so the count is 12 again and not 11.
    ASSERT_TRUE(q.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql"));
    ASSERT_TRUE(q.exec("CREATE TRIGGER refuse_versions BEFORE INSERT ON t_user_version FOR EACH ROW "
                       "EXECUTE FUNCTION refuse()"));
    EXPECT_FALSE(runStep(revoke, db));
    EXPECT_EQ(scalar(db, permissionsOfLabManager()), "12");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t_user_version"), "2");

    ASSERT_TRUE(q.exec("DROP TRIGGER refuse_versions ON t_user_version"));
    // mkdtemp writes the generated name over the X characters, so the pattern has to be a writable
    // array and is copied to a string only afterwards.
    char pattern[] = "/tmp/korvane-role-move-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    // Logging starts just before the run that should succeed, so the file holds no lines from the
    // two failed runs. It is shut down before the file is opened for reading.
    logging::Logger::instance().initialize("rolemove", directory, false, Poco::Message::PRIO_TRACE,
                                           Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    EXPECT_TRUE(runStep(revoke, db));
    logging::Logger::instance().shutdown();
    {
        // The role change is reported first, then each moved user, then the count.
        std::ifstream file(directory + "/korvane-rolemove-debug.log");
        std::stringstream log;
        log << file.rdbuf();
        const auto removed = log.str().find("Successfully removed VEX Sensor Manager API permission from Lab Manager role.");
        const auto moved = log.str().find("to use new Lab Manager role version (credentials preserved).");
        const auto counted = log.str().find(
            "Successfully updated 1 users with Lab Manager role to use new version with VEX Sensor Manager API permission.");
        // find() returns npos, the largest value of its type, for a missing text. With counted
        // known to be found, the two comparisons also prove the others: a missing moved line would
        // not be less than counted, and a missing removed line would not be less than moved.
        ASSERT_NE(counted, std::string::npos);
        EXPECT_LT(removed, moved);
        EXPECT_LT(moved, counted);
        std::filesystem::remove_all(directory);
    }
    EXPECT_EQ(scalar(db, permissionsOfLabManager()), "11");
    // The move stores a new version row for the user and keeps the old one, so 2 becomes 3.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t_user_version"), "3");
    // Reads the version in force through current_version_id. The hash must be the one made above,
    // otherwise the user could no longer sign in with the same password.
    EXPECT_EQ(scalar(db, "SELECT v.password_hash FROM t_user u JOIN t_user_version v ON v.User_version_id = "
                         "u.current_version_id WHERE u.username = 'manager'"),
              credentials.hash);
    EXPECT_EQ(scalar(db, "SELECT v.version FROM t_user u JOIN t_user_version v ON v.User_version_id = "
                         "u.current_version_id WHERE u.username = 'manager'"),
              "1");  // a new version id, the label as it was
    EXPECT_TRUE(runStep(revoke, db));  // nothing left to withdraw
    // Still 3: a repeated run must not give the user another version when the role has nothing to
    // lose.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t_user_version"), "3");
    orm::releaseStatements(db);
}

// A grant step whose Lab Manager role is missing, or refuses the write, still grants Admin and
// succeeds: the refused role write leaves the step's transaction usable.
TEST(PermissionSteps, GrantSucceedsWhenLabManagerCannotBeChanged) {
    const QString sensorApi = QString::fromStdString(constants::PERMISSION_SENSOR_MANAGER_API_ID);
    const QString labManager = "'{" + QString::fromStdString(constants::ROLE_LAB_MANAGER_ID) + "}'";
    const QString labManagerVersion = "'{" + QString::fromStdString(constants::ROLE_LAB_MANAGER_VERSION_ID) + "}'";
    // Each case has a name, which also serves as the database name, and the statements that put
    // the Lab Manager role into the wanted state. The first removes links, then versions, then the
    // role, so no remaining row refers to one already deleted. The second refuses links for that
    // one role version and lets Admin's through.
    const struct {
        const char* name;
        QStringList prepare;
    } cases[] = {
        {"grant_role_missing",
         {"DELETE FROM t_qxee_Role_version_Permissions WHERE Role_version_id = " + labManagerVersion,
          "DELETE FROM t_role_version WHERE Role_id = " + labManager, "DELETE FROM t_role WHERE Role_id = " + labManager}},
        {"grant_role_refused",
         {"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.Role_version_id = " + labManagerVersion +
              " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
          "CREATE TRIGGER refuse_links BEFORE INSERT ON t_qxee_Role_version_Permissions FOR EACH ROW "
          "EXECUTE FUNCTION refuse()"}},
    };
    // A database per case keeps the deleted role of the first from affecting the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PgTestDatabase pg(c.name);
        QSqlDatabase db = pg.database();
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
        auto manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
        ASSERT_TRUE(runStep(first, db));
        QSqlQuery q(db);
        // Clears every link to this permission, so a holder found at the end can only have
        // received it from the step under test.
        ASSERT_TRUE(q.exec("DELETE FROM t_qxee_Role_version_Permissions WHERE Permissions_id = '" + sensorApi + "'"));
        for (const QString& sql : c.prepare) ASSERT_TRUE(q.exec(sql)) << sql.toStdString();

        tessaro::dblayer::SchemaUpdater_0_0_8 grant(manager);
        EXPECT_TRUE(runStep(grant, db));
        // Lists by name the roles whose version in force holds the permission. A second holder
        // would appear after a comma, so comparing with "Admin" checks both that Admin has it and
        // that no other role does.
        const QString holders = "SELECT string_agg(r.role_name, ',' ORDER BY r.role_name) FROM t_role r JOIN "
                                "t_qxee_Role_version_Permissions l ON l.Role_version_id = r.current_version_id "
                                "WHERE l.Permissions_id = '" + sensorApi + "'";
        EXPECT_EQ(scalar(db, holders), "Admin");
        orm::releaseStatements(db);
    }
}

// Each kind of default user-management row refused in turn: the step's text is thrown and the
// failure logged at error level with the row's name.
TEST(PermissionSteps, RefusedDefaultRowsAreLoggedWithTheirNames) {
    testsupport::PgTestDatabase pg("default_user_rows");
    QSqlDatabase db = pg.database();
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql"));
    // Empties all tables in one statement, so that the default inserts of each case meet no rows
    // from the first step or from the case before.
    const QString empty = "TRUNCATE t_permission, t_qxee_Role_version_Permissions, t_role, t_role_version, t_policy, "
                          "t_policy_version, t_user, t_user_version CASCADE";

    // The expected names are read from the configuration that supplies the defaults. Index 0 is
    // used throughout because the trigger already refuses the first row of its table.
    const tessaro::projectconfig::UserManagementConfig config;
    const struct {
        const char* table;
        std::string line;
        const char* thrown;
    } cases[] = {
        {"t_permission",
         "[E]: Db Error: while inserting default permission: name: " +
             config.getPermissionGroups().permission_groups(0).permissions(0).permission().name(),
         "Error: while inserting default permission."},
        {"t_role", "[E]: Db Error: while inserting default role: name: " + config.getDefaultRoles().roles(0).header().name(),
         "Error: while inserting default role."},
        {"t_policy", "[E]: Db Error: while inserting default policy", "Error: while inserting default policy."},
        {"t_user", "[E]: Db Error: while inserting default user: name: " + config.getDefaultUsers().users(0).header().name(),
         "Error: while inserting default user."},
    };
    char pattern[] = "/tmp/korvane-default-rows-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    logging::Logger::instance().initialize("defaultrows", directory, false, Poco::Message::PRIO_TRACE,
                                           Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    for (const auto& c : cases) {
        ASSERT_TRUE(q.exec(empty));
        // Only the table of this case is guarded. Kinds of rows written before it go in normally,
        // and the failure arises at the kind being tested.
        ASSERT_TRUE(q.exec(QString("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                   "refuse()").arg(c.table)));
        auto userDb = std::make_shared<dblayer::DbUserManagement>(std::make_unique<QSqlDatabase>(db));
        try {
            tessaro::dblayer::insertUserManagementDefaults(userDb);
            // ADD_FAILURE records the failure without leaving the test, so the trigger is still
            // dropped below and the remaining cases run.
            ADD_FAILURE() << c.table << " refused, yet nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.thrown);
        }
        // Without this the trigger would stay on its table and could stop a later case before it
        // reaches its own.
        ASSERT_TRUE(q.exec(QString("DROP TRIGGER refuse_rows ON %1").arg(c.table)));
    }
    logging::Logger::instance().shutdown();
    // Reads the main log here, not the debug log used by the role test above.
    std::ifstream file(directory + "/korvane-defaultrows.log");
    std::stringstream main;
    main << file.rdbuf();
    // The added line break makes the expected text reach the end of its log line. For the policy
    // case this means that nothing may follow the word "policy".
    for (const auto& c : cases) EXPECT_NE(main.str().find(c.line + "\n"), std::string::npos) << c.line;
    std::filesystem::remove_all(directory);
    orm::releaseStatements(db);
}

}  // namespace
