/*
 * Runs individual schema steps against real PostgreSQL databases and checks the tables,
 * constraints, default rows and numbering they leave. Each test gets a database of its own, builds
 * a manager whose configuration names that database, and applies step 0.0.1 first, because the
 * later steps build on its tables. Steps go through runStep, except where a test holds the
 * transaction itself to see what a refused step leaves behind. Results are read from the
 * PostgreSQL catalogs or by joining rows into one string, so that an extra row shows up as well as
 * a missing one.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/Schema_0_0_2.h"
#include "dbschema/SchemaUpdater_0_0_12.h"
#include "dbschema/SchemaUpdater_0_0_13.h"
#include "dbschema/SchemaUpdater_0_0_2.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "dbschema/SchemaUpdater_0_0_17.h"
#include "dbschema/SchemaUpdater_0_0_21.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

using namespace korvane;

namespace {

// EXPECT_TRUE records a failed query but lets the helper go on, so -1 stands for no answer and
// cannot be mistaken for an empty schema.
int tableCount(QSqlDatabase& db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"));
    return q.next() ? q.value(0).toInt() : -1;
}

using schematest::runStep;

TEST(SchemaSteps, EachStepFailsOnASecondRunAndLeavesTheDatabaseUnchanged) {
    testsupport::PgTestDatabase pg("schema_steps");
    QSqlDatabase db = pg.database();
    // The manager and the provider factory share this one configuration, so both work on the
    // database that pg has created.
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
    tessaro::dblayer::SchemaUpdater_0_0_15 apiAccess(manager);
    tessaro::dblayer::SchemaUpdater_0_0_17 measurementLog(manager);
    EXPECT_EQ(first.version(), TlVersion(0, 0, 1));
    EXPECT_EQ(apiAccess.version(), TlVersion(0, 0, 15));
    EXPECT_EQ(measurementLog.version(), TlVersion(0, 0, 17));

    ASSERT_TRUE(runStep(first, db));
    // Step 0.0.1 brings 29 tables, and the two steps after it bring two each: 29 + 2 + 2 = 33.
    EXPECT_EQ(tableCount(db), 29);
    ASSERT_TRUE(runStep(apiAccess, db));
    ASSERT_TRUE(runStep(measurementLog, db));
    EXPECT_EQ(tableCount(db), 33);
    for (dbcore::SchemaUpdaterInterface* step :
         std::initializer_list<dbcore::SchemaUpdaterInterface*>{&first, &apiAccess, &measurementLog}) {
        EXPECT_FALSE(runStep(*step, db)) << step->version().toString().toStdString();
        // Besides the count, this shows that the failed run left no broken transaction open, since
        // PostgreSQL would refuse the query in one.
        EXPECT_EQ(tableCount(db), 33);
    }

    QSqlQuery q(db);  // the constraints the tables carry
    EXPECT_FALSE(q.exec("INSERT INTO t_ApiAccess (ApiAccess_id, name) VALUES ('a', 'n')"));  // user_uuid NOT NULL
    // The buffer named none does not exist, so the foreign key refuses the version.
    EXPECT_FALSE(q.exec("INSERT INTO t_PhBuffer_version (PhBuffer_version_id, PhBuffer_id) VALUES ('v', 'none')"));
    // The next insert differs only in giving audit_trail_unique_id, so it is the missing number
    // that is refused here.
    EXPECT_FALSE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id) VALUES ('x')"));
    EXPECT_TRUE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id) VALUES ('x', 1)"));
    // The row has a new id but repeats number 1, so only the unique rule on the number can refuse
    // it.
    EXPECT_FALSE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id) VALUES ('y', 1)"));
}

// Stored log-in events and log records are numbered in the order they were read until now
// (the instant of their time, unknown times of the log first, of the records last); rows
// stored after the step follow in the order stored, whatever time they name.
TEST(SchemaSteps, TheAppendPositionKeepsTheFormerOrderAndThenTheOrderStored) {
    testsupport::PgTestDatabase pg("append_position_step");
    QSqlDatabase db = pg.database();
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
    tessaro::dblayer::SchemaUpdater_0_0_17 measurementLog(manager);
    tessaro::dblayer::SchemaUpdater_0_0_21 appendPosition(manager);
    ASSERT_TRUE(runStep(first, db));
    ASSERT_TRUE(runStep(measurementLog, db));
    QSqlQuery q(db);
    // ASSERT_TRUE leaves only this lambda when a statement fails, not the test; the test is marked
    // failed and runs on.
    const auto exec = [&q](const QString& sql) { ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString(); };
    // Joins the first column of the rows in the order delivered, so one comparison covers both
    // content and order. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that
    // returns a value.
    const auto column = [&q](const QString& sql) {
        QStringList values;
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) values << q.value(0).toString();
        return values.join(' ');
    };
    // In UTC b is 01:00, a is 01:30 and d is 00:59, while c has no time. By instant the order is
    // d, b, a; by text it would be d, a, b, and by insertion b, a, c, d, so each wrong rule would
    // give a different result.
    for (const auto& [id, ts] : {std::pair{"b", "2024-03-31T03:00:00+0200"}, {"a", "2024-03-31T01:30:00+0000"},
                                 {"c", ""}, {"d", "2024-03-31T00:59:00+0000"}}) {
        exec(QString("INSERT INTO t_user_auth_logs (User_auth_logs_id, ts_at) VALUES ('%1', '%2')").arg(id, ts));
        exec(QString("INSERT INTO t_MeasurementLogRecord (MeasurementLogRecord_id, edited_at_ts) VALUES ('%1', '%2')")
                 .arg(id, ts));
    }
    ASSERT_TRUE(runStep(appendPosition, db));
    // The time in 2020 is earlier than the others, so e would move to the front if later rows were
    // still placed by time.
    exec("INSERT INTO t_user_auth_logs (User_auth_logs_id, ts_at) VALUES ('e', '2020-01-01T00:00:00+0000')");
    exec("INSERT INTO t_MeasurementLogRecord (MeasurementLogRecord_id, edited_at_ts) "
         "VALUES ('e', '2020-01-01T00:00:00+0000')");
    // The row without a time leads among the log-in events and trails among the log records, while
    // d, b, a keep the same order in both; e comes last in each.
    EXPECT_EQ(column("SELECT User_auth_logs_id FROM t_user_auth_logs ORDER BY append_seq"), "c d b a e");
    EXPECT_EQ(column("SELECT MeasurementLogRecord_id FROM t_MeasurementLogRecord ORDER BY append_seq"), "d b a c e");
    EXPECT_FALSE(q.exec("UPDATE t_user_auth_logs SET append_seq = 1 WHERE User_auth_logs_id = 'e'"));  // unique
    EXPECT_FALSE(runStep(appendPosition, db));
}

}  // namespace

namespace calibrationsteps {

// Reads only the first row, so queries that must notice extra rows fold them together with
// string_agg or COUNT. A NULL value gives an empty string, which the text for no row keeps apart
// from an empty result.
QString scalar(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    return q.next() ? q.value(0).toString() : QString("<no row>");
}

// Gives each test a new database with step 0.0.1 applied, the state the calibration steps start
// from.
class CalibrationSettingSteps : public ::testing::Test {
protected:
    void SetUp() override {
        pg = std::make_unique<testsupport::PgTestDatabase>("calibration_steps");
        db = pg->database();
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg->name().toStdString());
        manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        tessaro::dblayer::SchemaUpdater_0_0_1 first(manager);
        // A fatal failure here makes GoogleTest skip the test body, so no later step runs on a
        // half-built schema. TearDown still runs.
        ASSERT_TRUE(runStep(first, db));
    }
    void TearDown() override {
        // The order matters: the statements kept for this connection go first, then the handle,
        // and the database last, so that nothing still refers to the connection when pg is
        // destroyed.
        orm::releaseStatements(db);
        db = QSqlDatabase();
        pg.reset();
    }
    std::unique_ptr<testsupport::PgTestDatabase> pg;
    QSqlDatabase db;
    std::shared_ptr<dbcore::DbCoreManager> manager;
};

TEST_F(CalibrationSettingSteps, TablesKeysAndOneDefaultEach) {
    tessaro::dblayer::SchemaUpdater_0_0_2 cond(manager);
    tessaro::dblayer::SchemaUpdater_0_0_12 turb(manager);
    tessaro::dblayer::SchemaUpdater_0_0_13 zeroCal(manager);
    EXPECT_EQ(cond.description(), "Add ConductivityCalibrationSetting");
    EXPECT_EQ(turb.version(), TlVersion(0, 0, 12));
    ASSERT_TRUE(runStep(cond, db));
    ASSERT_TRUE(runStep(turb, db));
    ASSERT_TRUE(runStep(zeroCal, db));
    ASSERT_TRUE(runStep(zeroCal, db));  // the column exists already: nothing changes

    // PostgreSQL cuts identifiers to 63 bytes, which is why the expected names break off. The
    // conductivity name would have 77 characters with its full column name, and the cut leaves it
    // ending in calibra.
    EXPECT_EQ(scalar(db, "SELECT string_agg(conname::text, ',' ORDER BY conname) FROM pg_constraint WHERE contype = 'f' AND "
                         "(conname LIKE 'fk_t_conductivity%' OR conname LIKE 'fk_t_turbidity%')").toStdString(),
              "fk_t_conductivitycalibrationsetting_version_conductivitycalibra,"
              "fk_t_turbiditycalibrationsetting_version_turbiditycalibrationse");
    // A second default would add a part after a semicolon. A NULL in one of the joined columns
    // would make that row's text NULL, which string_agg leaves out, so an unfilled column fails
    // the check too. The last values, 0, 2 and 1, are cell_constant, temp_comp_in_percent and
    // temp_comp_factor.
    EXPECT_EQ(scalar(db, "SELECT string_agg(i.ConductivityCalibrationSetting_id || '|' || i.current_version_id || '|' || "
                         "i.created_by_user_uuid || '|' || i.created_at_ts || '|' || i.predefined || '|' || v.version || "
                         "'|' || v.edited_by_user_uuid || '|' || v.edited_at_ts || '|' || v.calib_type || '|' || "
                         "v.standard || '|' || v.reference_temp || '|' || v.temp_compensation || '|' || v.cell_constant "
                         "|| '|' || v.temp_comp_in_percent || '|' || v.temp_comp_factor, ';') FROM "
                         "t_ConductivityCalibrationSetting i JOIN t_ConductivityCalibrationSetting_version v ON "
                         "v.ConductivityCalibrationSetting_id = i.ConductivityCalibrationSetting_id").toStdString(),
              "{bbbbbbbb-0000-1000-c000-000000000000}|{18ff3007-419e-4d89-b9c8-be1317d743d5}|"
              "{92b29708-4434-4bf8-93cf-384e53858ab2}|2023-12-15T12:09:37+0000|false|1|"
              "{92b29708-4434-4bf8-93cf-384e53858ab2}|2023-12-15T12:09:37+0000|COND_CALIB_AUTO|COND_CALIB_STANDARD_5|"
              "COND_CALIB_TEMP_25|COND_CALIB_TEMP_COMP_LIN|0|2|1");
    EXPECT_EQ(scalar(db, "SELECT string_agg(i.TurbidityCalibrationSetting_id || '|' || i.current_version_id || '|' || "
                         "i.predefined || '|' || v.version || '|' || v.calib_type, ';') FROM "
                         "t_TurbidityCalibrationSetting i JOIN t_TurbidityCalibrationSetting_version v ON "
                         "v.TurbidityCalibrationSetting_id = i.TurbidityCalibrationSetting_id").toStdString(),
              "{bbbbbbbb-0000-1000-d000-000000000000}|{3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47}|false|1|THREE_POINT");
    // PostgreSQL folds unquoted names to lower case and the catalog holds them that way, so the
    // table name must be written in lower case here. The default comes back as the text of its
    // expression.
    EXPECT_EQ(scalar(db, "SELECT column_default FROM information_schema.columns WHERE table_name = "
                         "'t_o2calibrationsetting_version' AND column_name = 'zero_cal'").toStdString(),
              "false");
}

TEST_F(CalibrationSettingSteps, ARefusedDefaultLeavesNoTableAndTheNextRunCompletes) {
    // The conductivity step's tables with a default write that refuses after writing a row.
    const tessaro::dblayer::CalibrationSettingStep refusing{
        tessaro::dblayer::kConductivityCalibrationSettingTables, "SchemaUpdater_0_0_2", "inserting", "refused: ",
        "refused", [](QSqlDatabase& connection, std::string& text, std::string&) {
            QSqlQuery insert(connection);
            // A row is written before the refusal, so the rollback has data to undo as well as new
            // tables.
            EXPECT_TRUE(insert.exec("INSERT INTO t_ConductivityCalibrationSetting (ConductivityCalibrationSetting_id) "
                                    "VALUES ('x')"));
            text = "refused";
            return false;
        }};
    // The test opens and rolls back the transaction itself and calls the step function directly,
    // so it controls what happens after the refusal.
    ASSERT_TRUE(orm::beginTransaction(db));
    EXPECT_FALSE(tessaro::dblayer::runCalibrationSettingStep(db, TlVersion(0, 0, 2), refusing));
    ASSERT_TRUE(orm::rollbackTransaction(db));
    // to_regclass gives NULL for a table that does not exist. PostgreSQL rolls back CREATE TABLE
    // like other changes, so the tables go together with the row.
    EXPECT_EQ(scalar(db, "SELECT to_regclass('t_conductivitycalibrationsetting') IS NULL").toStdString(), "true");

    tessaro::dblayer::SchemaUpdater_0_0_2 cond(manager);
    // The regular step creates the same tables, so it could not succeed if the refused run had
    // left them behind.
    ASSERT_TRUE(runStep(cond, db));
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t_ConductivityCalibrationSetting_version").toStdString(), "1");
}

}  // namespace calibrationsteps
