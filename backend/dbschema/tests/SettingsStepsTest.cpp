/*
 * Checks the settings steps against a real PostgreSQL database by comparing the records they leave
 * behind. Steps go through runStep, so one that returns false is rolled back as a whole, while
 * statements sent through exec sit outside that transaction and stay in force. The first test
 * follows the records through the chain and repeats its last step; the second makes a step fail
 * midway with a trigger, then runs it again.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_3.h"
#include "dbschema/SchemaUpdater_0_0_4.h"
#include "dbschema/SchemaUpdater_0_0_5.h"
#include "dbschema/SchemaUpdater_0_0_6.h"
#include "dbutils/PostgresDbProvider.h"
#include "orm/Transaction.h"

using namespace korvane;
namespace steps = korvane::tessaro::dblayer;

namespace {

using schematest::runStep;

class SettingsSteps : public schematest::StepDatabase {
protected:
    SettingsSteps() : StepDatabase("settings_steps") {}
    // Per record: name, its versions in order, whether the one in force is the newest, predefined.
    QString records() {
        // Versions are stored as text, hence the casts: as text, 10 would sort before 9. bool_or
        // turns true if some version row is both the current and the highest one. A display record
        // with versions 1, 2 and 3 and the third in force gives "DisplayScreenSettings 1,2,3 true
        // false" when it isn't predefined. The inner join leaves out records without a version.
        return query(
            "SELECT i.settings_name, string_agg(v.version, ',' ORDER BY v.version::int), "
            "bool_or(v.ApplicationSettings_version_id = i.current_version_id AND v.version::int = "
            "(SELECT MAX(w.version::int) FROM t_ApplicationSettings_version w WHERE w.ApplicationSettings_id = "
            "i.ApplicationSettings_id)), i.predefined FROM t_ApplicationSettings i JOIN t_ApplicationSettings_version "
            "v "
            "USING (ApplicationSettings_id) GROUP BY i.settings_name, i.predefined ORDER BY i.settings_name");
    }
    bool exec(const QString& sql) {
        QSqlQuery q(db);
        return q.exec(sql);
    }

};

TEST_F(SettingsSteps, FreshDatabaseHoldsTheRecordsOfTheChain) {
    steps::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    EXPECT_EQ(records(),
              "ActiveMethodSettings 1 true true\n"
              "AuditTrailSettings 1 true true\n"
              "DateTimeSettings 1 true true\n"
              "DisplayScreenSettings 1 true true\n"
              "KeyboardLayoutSettings 1 true true\n"
              "MiscSettings 1 true true\n"
              "NetworkSettings 1 true true\n"
              "SystemExportSettings 1 true false\n"
              "UserManagementSettings 1 true true");
    // In PostgreSQL || binds tighter than LIKE, so the joined pair is matched as one text: both
    // identifiers must be stored with their braces.
    EXPECT_EQ(query("SELECT ApplicationSettings_id || ' ' || current_version_id LIKE '{%} {%}' FROM "
                    "t_ApplicationSettings WHERE settings_name = 'DateTimeSettings'"),
              "true");
    EXPECT_EQ(query("SELECT ApplicationSettings_id FROM t_ApplicationSettings WHERE settings_name = 'NetworkSettings'"),
              "{91f19d21-e08d-4f17-a7af-303fa77ff16c}");

    steps::SchemaUpdater_0_0_3 csvAndDisplay(manager);
    steps::SchemaUpdater_0_0_4 csv(manager);
    steps::SchemaUpdater_0_0_5 display(manager);
    steps::SchemaUpdater_0_0_6 language(manager);
    // Order matters: later steps append versions to records that earlier ones created.
    for (dbcore::SchemaUpdaterInterface* step :
         std::initializer_list<dbcore::SchemaUpdaterInterface*>{&csvAndDisplay, &csv, &display, &language}) {
        ASSERT_TRUE(runStep(*step, db)) << step->version().toString().toStdString();
    }
    const QString chain = records();
    EXPECT_TRUE(chain.contains("CsvExportSettings 1,2 true false")) << chain.toStdString();
    // The first step left this record as "1 true true"; two more versions have since been added
    // and the predefined flag has gone.
    EXPECT_TRUE(chain.contains("DisplayScreenSettings 1,2,3 true false")) << chain.toStdString();
    EXPECT_TRUE(chain.contains("LanguageSettings 1 true true")) << chain.toStdString();
    // The three records have 2 + 3 + 1 = 6 versions, which DISTINCT folds into three rows, so the
    // versions of a record must agree in their value.
    EXPECT_EQ(query("SELECT DISTINCT v.settings_value FROM t_ApplicationSettings i JOIN t_ApplicationSettings_version "
                    "v USING (ApplicationSettings_id) WHERE i.settings_name IN ('CsvExportSettings', "
                    "'DisplayScreenSettings', 'LanguageSettings') ORDER BY 1"),
              "{\"active_language\":\"en_US_develop\"}\n"
              "{\"dimScreenTime\":\"TWO_MIN\",\"turnOffScreenTime\":\"TWENTY_MIN\"}\n"
              "{\"separator\":\"TABULATOR\",\"decimalPoint\":\"DOT\"}");
    EXPECT_FALSE(runStep(language, db));  // the record exists: nothing is added
    EXPECT_EQ(records(), chain);
}

TEST_F(SettingsSteps, StepFailingPartWayLeavesNothingAndRunsAgain) {
    steps::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    const QString before = records();
    // The exception makes the insert of a display value fail. RETURN NEW lets other rows through;
    // a null result would silently skip them.
    ASSERT_TRUE(
        exec("CREATE FUNCTION refuse_display() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF NEW.settings_value LIKE '%dimScreenTime%' THEN RAISE EXCEPTION 'refused'; END IF; "
             "RETURN NEW; END $$"));
    // Created after the first step, so that only the step under test meets it.
    ASSERT_TRUE(
        exec("CREATE TRIGGER refuse_display BEFORE INSERT ON t_ApplicationSettings_version "
             "FOR EACH ROW EXECUTE FUNCTION refuse_display()"));
    steps::SchemaUpdater_0_0_3 csvAndDisplay(manager);
    EXPECT_FALSE(runStep(csvAndDisplay, db));  // the CSV record was written before the display update failed
    EXPECT_EQ(records(), before);
    ASSERT_TRUE(exec("DROP TRIGGER refuse_display ON t_ApplicationSettings_version"));
    // The same step object is used again, so neither the database nor the object may hold anything
    // from the failed run that blocks a second one.
    EXPECT_TRUE(runStep(csvAndDisplay, db));
    EXPECT_TRUE(records().contains("CsvExportSettings 1 true true"));
}

}  // namespace
