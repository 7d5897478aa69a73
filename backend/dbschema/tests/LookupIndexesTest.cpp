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

    dbtest::ScratchDatabase scratch{"lookup_indexes"};
    std::shared_ptr<dbcore::DbCoreManager> manager;
    std::unique_ptr<QSqlDatabase> db;
};

TEST_F(LookupIndexes, EveryIndexIsMadeOnceWithADistinctNameOnItsLookUpColumn) {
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
        // One b-tree index of that name, on the look-up's table and column.
        ASSERT_TRUE(q.exec("SELECT indexdef FROM pg_indexes WHERE indexname = '" + name + "'"));
        ASSERT_TRUE(q.next()) << name.toStdString();
        const QString expected = QStringLiteral("ON public.%1 USING btree (%2)")
                                     .arg(QString::fromLatin1(index.table).toLower(), tessaro::dblayer::indexedExpression(index).toLower());
        EXPECT_TRUE(q.value(0).toString().contains(expected)) << q.value(0).toString().toStdString();
        EXPECT_FALSE(q.next()) << name.toStdString();
    }
}

}  // namespace
