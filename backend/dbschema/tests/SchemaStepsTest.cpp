#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "dbschema/SchemaUpdater_0_0_17.h"
#include "orm/Transaction.h"

using namespace korvane;

namespace {

int tableCount(QSqlDatabase& db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"));
    return q.next() ? q.value(0).toInt() : -1;
}

using schematest::runStep;

TEST(SchemaSteps, EachStepFailsOnASecondRunAndLeavesTheDatabaseUnchanged) {
    testsupport::PgTestDatabase pg("schema_steps");
    QSqlDatabase db = pg.database();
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
    EXPECT_EQ(tableCount(db), 29);
    ASSERT_TRUE(runStep(apiAccess, db));
    ASSERT_TRUE(runStep(measurementLog, db));
    EXPECT_EQ(tableCount(db), 33);
    for (dbcore::SchemaUpdaterInterface* step :
         std::initializer_list<dbcore::SchemaUpdaterInterface*>{&first, &apiAccess, &measurementLog}) {
        EXPECT_FALSE(runStep(*step, db)) << step->version().toString().toStdString();
        EXPECT_EQ(tableCount(db), 33);
    }

    QSqlQuery q(db);  // the constraints the tables carry
    EXPECT_FALSE(q.exec("INSERT INTO t_ApiAccess (ApiAccess_id, name) VALUES ('a', 'n')"));  // user_uuid NOT NULL
    EXPECT_FALSE(q.exec("INSERT INTO t_PhBuffer_version (PhBuffer_version_id, PhBuffer_id) VALUES ('v', 'none')"));
    EXPECT_FALSE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id) VALUES ('x')"));
    EXPECT_TRUE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id) VALUES ('x', 1)"));
    EXPECT_FALSE(q.exec("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id) VALUES ('y', 1)"));
}

}  // namespace
