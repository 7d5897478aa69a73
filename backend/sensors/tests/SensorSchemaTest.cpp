// The sensor schema version and its step 1 on a real database: adoption of existing tables,
// the step's tables and default rows, the refusals, and the main migration that starts it.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "constants/PredefinedPhBuffers.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "orm/Statements.h"
#include "orm/StoredInstant.h"
#include "dbschema/SensorSchema.h"

using namespace korvane;

namespace {

// Gives each test its own PostgreSQL database and small helpers that run SQL directly, so results
// are checked without the code under test.
class SensorSchema : public ::testing::Test {
protected:
    void SetUp() override {
        pg = std::make_unique<testsupport::PgTestDatabase>("sensor_schema");
        db = pg->database();
    }
    // The order matters: prepared statements and the connection handle have to be gone before the
    // database they belong to is removed.
    void TearDown() override {
        orm::releaseStatements(db);
        db = QSqlDatabase();
        pg.reset();
    }
    // A failed assertion here ends only this helper. The test is marked failed but goes on with
    // its next line.
    void exec(const QString& sql) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Returns the first column of the first row as text. A NULL becomes an empty string, while a
    // result without rows gives "<no row>".
    std::string scalar(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString().toStdString() : "<no row>";
    }
    std::string tables() {
        return scalar("SELECT string_agg(table_name, ' ' ORDER BY table_name) FROM information_schema.tables "
                      "WHERE table_schema = 'public'");
    }
    // Joins all rows so that a duplicate shows up, as in "1,3". An aggregate returns a row even
    // for an empty table, so that case reads as an empty string.
    std::string versionRows() { return scalar("SELECT string_agg(version::text, ',') FROM t_sensorschema_info"); }

    std::unique_ptr<testsupport::PgTestDatabase> pg;
    QSqlDatabase db;
};

TEST_F(SensorSchema, StepOneCreatesTheSensorTablesWithTheirDefaultRows) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(sensor::migrateSensorSchema(db, 1));
    // The message on stderr is how the tests tell a step that ran from tables that were merely
    // adopted.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Sensor schema: applying step 1"), std::string::npos);
    // PostgreSQL folds unquoted names to lower case, so the list is lower case although the
    // statements use mixed case. A table added to the step must be added here in sorted position.
    EXPECT_EQ(tables(),
              "t_calibrationresults t_calibrationresults_version t_conductivitycalibrationsetting "
              "t_conductivitycalibrationsetting_version t_device_settings t_device_settings_version t_known_devices "
              "t_measurementlogrecord t_measurementlogsession t_measurementresults t_measurementresults_version "
              "t_o2calibrationsetting t_o2calibrationsetting_version t_phbuffer t_phbuffer_version t_phbufferset "
              "t_phbufferset_version t_phcalibrationsetting t_phcalibrationsetting_version "
              "t_qxee_phbufferset_version_phbuffer_version t_sensorschema_info t_turbiditycalibrationsetting "
              "t_turbiditycalibrationsetting_version");
    EXPECT_EQ(versionRows(), "1");
    EXPECT_EQ(sensor::readSensorSchemaVersion(db), 1);

    // The defaults under their identifiers; the oxygen setting gained zero_cal after its insert.
    EXPECT_EQ(scalar("SELECT o2calibrationsetting_id || ' ' || v.o2calibrationsetting_version_id || ' ' || "
                     "v.reference_value || ' ' || v.zero_cal FROM t_o2calibrationsetting i "
                     "JOIN t_o2calibrationsetting_version v USING (o2calibrationsetting_id)"),
              "{bbbbbbbb-0000-1000-b000-000000000000} {b001e79c-466c-47e3-85e9-1abe83b78b01} 9.2 false");
    EXPECT_EQ(scalar("SELECT conductivitycalibrationsetting_id || ' ' || temp_comp_in_percent FROM "
                     "t_conductivitycalibrationsetting_version"),
              "{bbbbbbbb-0000-1000-c000-000000000000} 2");
    EXPECT_EQ(scalar("SELECT turbiditycalibrationsetting_version_id || ' ' || calib_type FROM "
                     "t_turbiditycalibrationsetting_version"),
              "{3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47} THREE_POINT");
    EXPECT_EQ(scalar("SELECT string_agg(serial_number || ' ' || model_name, ',') FROM t_known_devices"),
              "Default_Serial Default_Model");
    // Counts rows that carry both the method name and the setting version id, so a default result
    // tied to another setting would give 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_calibrationresults_version WHERE method_name = 'Default_Cal' AND "
                     "calib_setting_version_id = '{481eb69d-a238-4ad2-9b29-a4663d284580}'"),
              "1");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM t_phbuffer"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_phcalibrationsetting"), "2");
    // The corrected buffer sets of the later data sets are in force.
    EXPECT_NE(scalar("SELECT COUNT(*) FROM t_phbuffer_version WHERE version <> '1'"), "0");
    // As after the schema steps: the untouched HMK setting follows the corrected "HMK-Kit".
    EXPECT_EQ(scalar(QString::fromStdString(
                  "SELECT v.version || ' ' || v.relationship_with_bufferset FROM t_phcalibrationsetting i JOIN "
                  "t_phcalibrationsetting_version v ON v.phcalibrationsetting_version_id = i.current_version_id "
                  "WHERE i.phcalibrationsetting_id = '{" + constants::PH_SETTING_HMK_ID + "}'")),
              "2 {" + constants::BUFFERSET_HMK_KIT_VERSION2_ID + "}");

    // Run again at version 1: nothing happens.
    const std::string before = tables();
    // A second run must find the stored version and leave the rows alone. Inserting the defaults
    // again would raise the device count above 1.
    ASSERT_TRUE(sensor::migrateSensorSchema(db, 1));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_known_devices"), "1");
}

// How the migration treats what it finds, without running step 1 where tables exist.
TEST_F(SensorSchema, StoredVersionsAndAdoption) {
    // One starting state of the database with the outcome expected from a single migration call.
    struct Case {
        const char* name;
        const char* setup;       // statements before the migration, ';'-separated
        int target;
        bool result;
        const char* versionAfter;  // rows of t_sensorschema_info, "<no table>" when it is missing
        bool stepRan;
    };
    // A stored version at or above the target is left alone, so 5 stays 5 with target 1. With no
    // version or version 0, a lone t_PhBufferset is enough to count as existing sensor tables,
    // which are then recorded as version 1. An empty version table without sensor tables lets the
    // step run. A negative version is refused and stays as it was, even though a sensor table
    // exists.
    const Case cases[] = {
        {"stored 1", "CREATE TABLE t_SensorSchema_info (version INTEGER NOT NULL);"
                     "INSERT INTO t_SensorSchema_info VALUES (1)", 1, true, "1", false},
        {"stored 5", "CREATE TABLE t_SensorSchema_info (version INTEGER NOT NULL);"
                     "INSERT INTO t_SensorSchema_info VALUES (5)", 1, true, "5", false},
        {"tables without version", "CREATE TABLE t_PhBufferset (id TEXT)", 1, true, "1", false},
        {"tables with version 0", "CREATE TABLE t_PhBufferset (id TEXT);"
                                  "CREATE TABLE t_SensorSchema_info (version INTEGER NOT NULL);"
                                  "INSERT INTO t_SensorSchema_info VALUES (0)", 1, true, "1", false},
        {"empty version table", "CREATE TABLE t_SensorSchema_info (version INTEGER NOT NULL)", 1, true, "1", true},
        {"unknown target", "CREATE TABLE t_other (id TEXT)", 2, false, "<no table>", false},
        {"stored below 0", "CREATE TABLE t_PhBufferset (id TEXT);"
                           "CREATE TABLE t_SensorSchema_info (version INTEGER NOT NULL);"
                           "INSERT INTO t_SensorSchema_info VALUES (-1)", 1, false, "-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty schema, because tables left by the previous one would be
        // adopted. Whatever the migration relies on must therefore be made again before it runs.
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        ASSERT_TRUE(orm::ensureInstantFunction(db));  // as every start of the backend makes it
        // The split is plain text, so a setup may not contain ';' inside a literal, nor end with
        // one: the empty last piece would be run as a statement and fail.
        for (const QString& statement : QString(c.setup).split(';')) exec(statement);
        testing::internal::CaptureStderr();
        EXPECT_EQ(sensor::migrateSensorSchema(db, c.target), c.result);
        const std::string log = testing::internal::GetCapturedStderr();
        // to_regclass gives NULL for a missing table instead of an error, so the version rows are
        // queried only when their table exists.
        const bool hasVersionTable = scalar("SELECT to_regclass('t_sensorschema_info') IS NOT NULL") == "true";
        EXPECT_EQ(hasVersionTable ? versionRows() : "<no table>", c.versionAfter);
        // No setup creates t_known_devices, so its presence proves that the step ran.
        EXPECT_EQ(scalar("SELECT to_regclass('t_known_devices') IS NOT NULL") == "true", c.stepRan);
        if (c.target != 1) { EXPECT_NE(log.find("Sensor schema: unknown target version 2"), std::string::npos) << log; }
        if (c.stepRan != (log.find("Sensor schema: applying step 1") != std::string::npos)) ADD_FAILURE() << log;
        // The adoption message is demanded by case name: each name starting with "tables with" is
        // checked, "tables without version" among them. Renaming a case can therefore drop this
        // check.
        if (std::string(c.name).rfind("tables with", 0) == 0 || std::string(c.name) == "tables without version") {
            EXPECT_NE(log.find("Sensor schema: adopting existing sensor tables as version 1"), std::string::npos);
        }
        // An unknown target has its own message, checked above, so this one is expected only where
        // the stored version is refused.
        if (!c.result && c.target == 1) { EXPECT_NE(log.find("Sensor schema migration failed: "), std::string::npos); }
    }
}

TEST_F(SensorSchema, WrittenVersionLeavesOneRowAndIsFoundUnderItsFoldedName) {
    // A missing version table and an empty one both read as no version. The first call here meets
    // the missing table, the last one the emptied table.
    EXPECT_EQ(sensor::readSensorSchemaVersion(db), std::nullopt);
    sensor::writeSensorSchemaVersion(db, 1);
    // A write replaces the row instead of adding one: after 1 and then 3 the table holds "3", not
    // "1,3".
    sensor::writeSensorSchemaVersion(db, 3);
    EXPECT_EQ(versionRows(), "3");  // PostgreSQL keeps the name as t_sensorschema_info
    EXPECT_EQ(sensor::readSensorSchemaVersion(db), 3);
    exec("DELETE FROM t_sensorschema_info");
    EXPECT_EQ(sensor::readSensorSchemaVersion(db), std::nullopt);
}

TEST_F(SensorSchema, AFailingStatementNamesItselfAndStopsTheStep) {
    // This table collides with the first statement of the step. Unlike t_PhBufferset it does not
    // lead to adoption when it stands alone, so the step really starts and fails.
    exec("CREATE TABLE t_CalibrationResults (id TEXT)");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sensor::migrateSensorSchema(db, 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Sensor schema migration failed: sensor schema: "), std::string::npos) << log;
    EXPECT_NE(log.find(" in: " + sensor::sensorCoreTableStatements().front()), std::string::npos) << log;
    // Neither later tables nor a version remain after the failure, so a later start cannot take
    // the step for done.
    EXPECT_EQ(scalar("SELECT to_regclass('t_calibrationresults_version') IS NULL"), "true");
    EXPECT_EQ(scalar("SELECT to_regclass('t_sensorschema_info') IS NULL"), "true");
}

TEST_F(SensorSchema, StatementGroupsAreTheSensorTablesOfTheSchemaDefinitions) {
    const auto core = sensor::sensorCoreTableStatements();
    // The counts are fixed on purpose to the present statements: adding or removing one in a group
    // means changing its number here.
    ASSERT_EQ(core.size(), 28u);
    EXPECT_EQ(core.front().rfind("CREATE TABLE t_CalibrationResults (id TEXT NOT NULL PRIMARY KEY", 0), 0u);
    // This foreign key joins two tables, which PostgreSQL accepts only once both exist, so it has
    // to come after their CREATE statements.
    EXPECT_EQ(core.back(),
              "ALTER TABLE t_PhCalibrationSetting_version ADD CONSTRAINT "
              "fk_t_PhCalibrationSetting_version_relationship_with_bufferset FOREIGN KEY (relationship_with_bufferset) "
              "REFERENCES t_PhBufferset_version (PhBufferset_version_id);");
    // The sensor tables must not depend on the user tables, since the step also has to work in a
    // database that holds only sensor data.
    for (const auto& statement : core) EXPECT_EQ(statement.find("t_user"), std::string::npos) << statement;
    EXPECT_EQ(sensor::conductivitySettingTableStatements().size(), 3u);
    EXPECT_EQ(sensor::turbiditySettingTableStatements().size(), 3u);
    EXPECT_EQ(sensor::measurementLogTableStatements().size(), 3u);
}

TEST_F(SensorSchema, InsertResponsesWithoutSuccessThrowWithTheirText) {
    proto::korvane::ds::common::CreateUpateResponse response;
    EXPECT_THROW(sensor::requireInsertSucceeded(response, "x"), std::runtime_error);  // no status
    response.mutable_status()->set_successfull(false);
    response.mutable_status()->mutable_error()->set_text("refused");
    try {
        sensor::requireInsertSucceeded(response, "default O2 calibration setting");
        // Reached only if nothing was thrown. Without it a silent success would pass the test.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sensor schema: inserting default O2 calibration setting failed: refused");
    }
    // The flag alone decides: the error text "refused" is still set in the response, and yet
    // nothing is thrown.
    response.mutable_status()->set_successfull(true);
    EXPECT_NO_THROW(sensor::requireInsertSucceeded(response, "x"));
}

// The whole chain on a fresh database: step 0.0.1 made the sensor tables, so 0.0.19 adopts them.
TEST_F(SensorSchema, AFreshDatabaseIsAdoptedAtVersionOneWithThePredefinedMethods) {
    // A database separate from the fixture's. It is declared first so that it is destroyed last,
    // after the manager and the connections that use it.
    dbtest::ScratchDatabase scratch("sensor_schema_chain");
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(scratch.name);
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    // The updaters have to be registered before the startup target version is asked of the manager
    // and before initialize runs them.
    tessaro::dblayer::registerSchemaUpdaters(manager);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(manager->initialize(tessaro::dblayer::startupTargetVersion(*manager),
                                    std::make_shared<dblayer::DbInfoManagement>(manager->createConnection("info"))));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Sensor schema: adopting existing sensor tables as version 1"), std::string::npos);
    EXPECT_EQ(log.find("Sensor schema: applying step"), std::string::npos);
    auto c = manager->createConnection("inspect");
    EXPECT_EQ(sensor::readSensorSchemaVersion(*c), 1);
    QSqlQuery q(*c);
    // The join yields one entry per version, so a method with two versions, such as OUR_SOUR, is
    // listed twice.
    ASSERT_TRUE(q.exec("SELECT string_agg(i.method_name || ' ' || v.version, ', ' ORDER BY i.method_name, v.version) "
                       "FROM t_methodsetting i JOIN t_methodsetting_version v USING (methodsetting_id)"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(),
              "Data Logger 1, Free_Measurement 1, LYR_Check 1, OUR_SOUR 1, OUR_SOUR 2");
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM t_known_devices"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);  // the default device of 0.0.1, not a second one
    c->close();
}

}  // namespace
