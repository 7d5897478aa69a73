#include <gtest/gtest.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/LookupIndexes.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"

using namespace korvane;
using tessaro::dblayer::lookupIndexes;
using tessaro::dblayer::lookupIndexName;

namespace {

// The whole schema chain on a database of the test's own, then the look-up indexes.
class LookupIndexes : public ::testing::Test {
protected:
    void SetUp() override {
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(scratch.name);
        manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        tessaro::dblayer::registerSchemaUpdaters(manager);
        ASSERT_TRUE(manager->initialize(tessaro::dblayer::startupTargetVersion(*manager),
                                        std::make_shared<dblayer::DbInfoManagement>(manager->createConnection("info"))));
        db = manager->createConnection("indexes");
        ASSERT_TRUE(db);
    }

    QStringList plan(const QString& sql) {
        QSqlQuery q(*db);
        EXPECT_TRUE(q.exec("SET enable_seqscan = off"));
        EXPECT_TRUE(q.exec("EXPLAIN " + sql)) << q.lastError().text().toStdString();
        QStringList lines;
        while (q.next()) lines << q.value(0).toString();
        return lines;
    }

    dbtest::ScratchDatabase scratch{"lookup_indexes"};
    std::shared_ptr<dbcore::DbCoreManager> manager;
    std::unique_ptr<QSqlDatabase> db;
};

TEST_F(LookupIndexes, EveryIndexIsMadeOnceWithADistinctNameAndServesItsLookUp) {
    QString error;
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(*db, &error)) << error.toStdString();  // a second start

    QSet<QString> names;
    QSqlQuery q(*db);
    for (const auto& index : lookupIndexes()) {
        const QString name = lookupIndexName(index);
        EXPECT_LE(name.size(), 63);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM pg_indexes WHERE indexname = '" + name + "'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << name.toStdString();
        const QString lookUp = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'x'").arg(index.table, index.column);
        EXPECT_TRUE(plan(lookUp).join('\n').contains(name)) << plan(lookUp).join('\n').toStdString();
    }
}

}  // namespace
