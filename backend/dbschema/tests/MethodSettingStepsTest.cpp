// The method-setting steps on a real database: the predefined methods, a refused row leaving
// the previous version for the next run, and the kinds step 0.0.19 records.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbschema/MethodSettingSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "helpers/GenericMethods.h"
#include "orm/Statements.h"

using namespace korvane;
using schematest::runStep;

namespace {

// The ids keep their braces because they are compared with the stored text and put into SQL
// exactly as written here.
const char* const OUR_SOUR_ID = "{dddddddd-0000-1000-a000-000000000000}";
const char* const LYR_CHECK_ID = "{dddddddd-0000-1000-c000-000000000000}";
const char* const DATA_LOGGER_ID = "{dddddddd-0000-1000-d000-000000000000}";

// Refuses every new version row, or only those of the item named as the trigger's argument.
const char* const REFUSE_ROW_FUNCTION =
    "CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
    "IF TG_NARGS = 0 OR NEW.methodsetting_id = TG_ARGV[0] THEN RAISE EXCEPTION 'refused'; END IF; "
    "RETURN NEW; END $$";

// Gives each test a database of its own, a handle for checking queries, and a manager whose
// configuration names the same database, so that the steps write where the tests read.
class MethodSettingSteps : public ::testing::Test {
protected:
    void SetUp() override {
        pg = std::make_unique<testsupport::PgTestDatabase>("method_setting_steps");
        db = pg->database();
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg->name().toStdString());
        manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        // Only the function is created here. It has no effect until refuseRowsOf() attaches a
        // trigger to it.
        ASSERT_TRUE(exec(REFUSE_ROW_FUNCTION));
    }
    void TearDown() override {
        // Prepared statements and the handle are let go before pg, the source of the connection,
        // is destroyed; Qt expects no queries to be open on a connection that goes away.
        orm::releaseStatements(db);
        db = QSqlDatabase();
        pg.reset();
    }
    // Reports the failing SQL itself and also returns the outcome, so a caller can stop the test
    // with ASSERT_TRUE or carry on.
    bool exec(const QString& sql) {
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    // Returns the first column of the first row as text. A query without rows gives "<no row>",
    // while SQL NULL gives an empty string, so the two can be told apart in a failure.
    std::string scalar(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString().toStdString() : "<no row>";
    }
    // Puts the whole method catalogue into one string, "id name version active" per stored
    // version, sorted by name and then version. An item with two versions therefore appears twice.
    std::string methods() {
        return scalar("SELECT string_agg(i.methodsetting_id || ' ' || i.method_name || ' ' || v.version || ' ' || "
                      "v.active, ', ' ORDER BY i.method_name, v.version) FROM t_methodsetting i "
                      "JOIN t_methodsetting_version v ON v.methodsetting_id = i.methodsetting_id");
    }
    // Without an id the trigger gets no argument and refuses every insert; with one, the id is
    // quoted into the statement as the trigger's argument. The trigger name is fixed, so
    // allowRows() has to run before the next call.
    void refuseRowsOf(const std::string& itemId = {}) {
        const QString argument = itemId.empty() ? "" : QString("'%1'").arg(QString::fromStdString(itemId));
        exec(QString("CREATE TRIGGER refuse_row BEFORE INSERT ON t_methodsetting_version FOR EACH ROW "
                     "EXECUTE FUNCTION refuse_row(%1)").arg(argument));
    }
    // Drops the trigger but keeps the function, which a later refuseRowsOf() uses again.
    void allowRows() { exec("DROP TRIGGER refuse_row ON t_methodsetting_version"); }

    std::unique_ptr<testsupport::PgTestDatabase> pg;
    QSqlDatabase db;
    std::shared_ptr<dbcore::DbCoreManager> manager;
};

// Runs the steps in version order and looks at the catalogue between them: 0.0.7 brings OUR_SOUR,
// 0.0.9 a second version of it and two more methods, 0.0.19 changes nothing here, and 0.0.20 adds
// the Data Logger.
TEST_F(MethodSettingSteps, AFreshDatabaseHoldsThePredefinedMethodsOnce) {
    tessaro::dblayer::SchemaUpdater_0_0_7 tables(manager);
    tessaro::dblayer::SchemaUpdater_0_0_9 others(manager);
    tessaro::dblayer::SchemaUpdater_0_0_19 kinds(manager);
    tessaro::dblayer::SchemaUpdater_0_0_20 dataLogger(manager);
    EXPECT_EQ(tables.description(), "Add MethodSetting");
    EXPECT_EQ(dataLogger.version(), TlVersion(0, 0, 20));
    ASSERT_TRUE(runStep(tables, db));
    EXPECT_EQ(methods(), std::string(OUR_SOUR_ID) + " OUR_SOUR 1 true");
    ASSERT_TRUE(runStep(others, db));
    // A snapshot of all payloads, ordered by version id so that the comparison after step 0.0.19
    // doesn't depend on the order in which rows are read.
    const std::string payloads = scalar("SELECT string_agg(method_setting_data, '|' ORDER BY methodsetting_version_id) "
                                        "FROM t_methodsetting_version");
    ASSERT_TRUE(runStep(kinds, db));
    EXPECT_EQ(scalar("SELECT string_agg(method_setting_data, '|' ORDER BY methodsetting_version_id) "
                     "FROM t_methodsetting_version"),
              payloads);  // none of the predefined payloads is a generic method
    ASSERT_TRUE(runStep(dataLogger, db));
    ASSERT_TRUE(runStep(dataLogger, db));  // found in its stored form: nothing more
    // Five versions of four items: the second run of 0.0.20 added no row, and both OUR_SOUR
    // versions are still there.
    EXPECT_EQ(methods(), std::string(DATA_LOGGER_ID) + " Data Logger 1 true, " +
                             "{dddddddd-0000-1000-b000-000000000000} Free_Measurement 1 true, " + LYR_CHECK_ID +
                             " LYR_Check 1 true, " + OUR_SOUR_ID + " OUR_SOUR 1 true, " + OUR_SOUR_ID +
                             " OUR_SOUR 2 true");
    EXPECT_FALSE(runStep(tables, db));  // the tables exist already
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_methodsetting"), "4");
}

// Makes each of three steps fail by the database's own refusal, checks that its partial work is
// gone, then lifts the refusal and runs the same step object again.
TEST_F(MethodSettingSteps, ARefusedRowLeavesThePreviousVersionAndTheNextRunSucceeds) {
    // 0.0.7: tables made from now on cannot take rows.
    ASSERT_TRUE(exec("ALTER DEFAULT PRIVILEGES REVOKE INSERT ON TABLES FROM CURRENT_USER"));
    tessaro::dblayer::SchemaUpdater_0_0_7 tables(manager);
    EXPECT_FALSE(runStep(tables, db));
    // Default privileges let the table be created but not filled, so the failure comes after
    // CREATE TABLE. to_regclass yields NULL for an unknown name instead of raising an error, and
    // the "true" shows that the table was rolled back too.
    EXPECT_EQ(scalar("SELECT to_regclass('t_methodsetting') IS NULL"), "true");
    // Default privileges take effect when a table is created, so they must be restored before the
    // step creates it again.
    ASSERT_TRUE(exec("ALTER DEFAULT PRIVILEGES GRANT INSERT ON TABLES TO CURRENT_USER"));
    ASSERT_TRUE(runStep(tables, db));

    // 0.0.9: LYR_Check refused after Free_Measurement was written.
    refuseRowsOf(LYR_CHECK_ID);
    tessaro::dblayer::SchemaUpdater_0_0_9 others(manager);
    EXPECT_FALSE(runStep(others, db));
    EXPECT_EQ(methods(), std::string(OUR_SOUR_ID) + " OUR_SOUR 1 true");
    allowRows();
    ASSERT_TRUE(runStep(others, db));
    // OUR_SOUR in versions 1 and 2, Free_Measurement and LYR_Check, one each: 4 rows, with nothing
    // doubled by the refused run.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_methodsetting_version"), "4");

    // 0.0.20: the Data Logger's version refused.
    refuseRowsOf();
    tessaro::dblayer::SchemaUpdater_0_0_20 dataLogger(manager);
    EXPECT_FALSE(runStep(dataLogger, db));
    // The trigger guards the version table only, so the item table is checked here: no item may
    // remain without its version.
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM t_methodsetting WHERE methodsetting_id = '%1'").arg(DATA_LOGGER_ID)),
              "0");
    allowRows();
    ASSERT_TRUE(runStep(dataLogger, db));
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM t_methodsetting_version WHERE methodsetting_id = '%1'")
                         .arg(DATA_LOGGER_ID)),
              "1");
}

// Stores payloads of several shapes beside the predefined one, runs step 0.0.19 and checks which
// of them received a kind and which were left as they were.
TEST_F(MethodSettingSteps, KindsAreRecordedInGenericMethodsWithoutOne) {
    tessaro::dblayer::SchemaUpdater_0_0_7 tables(manager);
    ASSERT_TRUE(runStep(tables, db));
    struct Row {
        const char* id;
        const char* payload;
        int kindAfter;  // -1: the row stays byte for byte
    };
    // The name decides the kind and its case matters: "OUR_SOUR" becomes 3, "our_sour" becomes 5
    // like any other name here. The rows with -1 already have a kind, are empty, are not JSON, or
    // are JSON of another shape.
    const Row rows[] = {
        {"ours", R"({"header":{"name":"OUR_SOUR"},"productType":"tessaro"})", 3},
        {"mine", R"({"header":{"name":"Mine"},"methodModules":[{"name":"General Settings"}]})", 5},
        {"our_sour_lower", R"({"header":{"name":"our_sour"},"productType":"tessaro"})", 5},
        {"kind set", R"({"header":{"name":"Set"},"productType":"tessaro","methodKind":3})", -1},
        {"empty", "", -1},
        {"not json", "{not json", -1},
        {"other method", R"({"methodType":"OUR","dilutionFactor":1})", -1},
    };
    // Only the version id and the payload are filled in. The item id stays NULL, so the queries by
    // OUR_SOUR_ID below still find the predefined row alone.
    QSqlQuery insert(db);
    ASSERT_TRUE(insert.prepare("INSERT INTO t_methodsetting_version (methodsetting_version_id, method_setting_data) "
                               "VALUES (?, ?)"));
    for (const Row& row : rows) {
        insert.addBindValue(row.id);
        insert.addBindValue(row.payload);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    // Taken before the step runs, to show at the end that the predefined payload was not
    // rewritten.
    const std::string predefined = scalar(QString("SELECT method_setting_data FROM t_methodsetting_version "
                                                  "WHERE methodsetting_id = '%1'").arg(OUR_SOUR_ID));

    tessaro::dblayer::SchemaUpdater_0_0_19 kinds(manager);
    ASSERT_TRUE(runStep(kinds, db));
    for (const Row& row : rows) {
        const std::string stored =
            scalar(QString("SELECT method_setting_data FROM t_methodsetting_version WHERE methodsetting_version_id = "
                           "'%1'").arg(row.id));
        // Rows to be left alone are compared as raw text and not parsed, since some of them are no
        // valid method. This also catches a rewrite that keeps the meaning but changes the layout,
        // such as "methodKind" turning into "method_kind".
        if (row.kindAfter < 0) {
            EXPECT_EQ(stored, row.payload) << row.id;
            continue;
        }
        const auto method = tessaro::parseGenericMethod(stored);
        // Stops the test when the stored text can't be parsed, because the result is dereferenced
        // next.
        ASSERT_TRUE(method) << row.id;
        EXPECT_EQ(method->method_kind(), row.kindAfter) << row.id;
        EXPECT_NE(stored.find("\"method_kind\""), std::string::npos) << stored;  // declared names, indented
        EXPECT_NE(stored.find('\n'), std::string::npos) << stored;
    }
    EXPECT_EQ(scalar(QString("SELECT method_setting_data FROM t_methodsetting_version WHERE methodsetting_id = '%1'")
                         .arg(OUR_SOUR_ID)),
              predefined);
}

}  // namespace
