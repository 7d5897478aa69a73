/*
 * Runs the entity classes and the orm functions against a PostgreSQL database that the suite
 * builds once and its tests share. Rows therefore outlive the test that wrote them, and the tests
 * stay apart by using different tables or fresh ids. An item row names its current version, and a
 * change is stored as a further version row written together with its item. The last test needs no
 * database and looks only at the class registry.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbschema/Schema_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "entities/ApiAccess.h"
#include "entities/ApplicationSettings.h"
#include "entities/Trellium_db_info.h"
#include "orm/ClassRegistry.h"
#include "orm/Dao.h"

namespace orm = korvane::orm;
using korvane::testsupport::PgTestDatabase;

namespace {

class Entities : public ::testing::Test {
protected:
    // Runs once before the first test. The base schema goes in first and the updater then works on
    // the same connection; a failed step ends the set-up there, leaving the later tables unmade.
    static void SetUpTestSuite() {
        pg = new PgTestDatabase("entities");
        QSqlDatabase c = pg->database();
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(korvane::tessaro::dblayer::kSchema_0_0_1));
        // The configuration carries the new database's name, so connections made through the
        // manager are meant for this database too.
        auto configFactory = std::make_shared<korvane::dbtest::ClusterConfigFactory>(pg->name().toStdString());
        auto manager = std::make_shared<korvane::dbcore::DbCoreManager>(
            configFactory, std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory));
        ASSERT_TRUE(korvane::tessaro::dblayer::SchemaUpdater_0_0_15(manager).update(c));
    }
    static void TearDownTestSuite() {
        // Comes before the delete, because the connection is still needed to release what the orm
        // holds on it.
        orm::releaseStatements(pg->database());
        delete pg;
    }
    void SetUp() override { db = pg->database(); }
    // Returns the first column of the first row. A failed query or an empty result gives -1, which
    // a COUNT can't return, so neither passes for a count of 0.
    long rows(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    static PgTestDatabase* pg;
    QSqlDatabase db;
};
PgTestDatabase* Entities::pg = nullptr;

TEST_F(Entities, DefaultsCopiesAndMoves) {
    ApiAccess access;
    EXPECT_EQ(access.getApiAccess_id(), "");
    EXPECT_FALSE(access.getpredefined());
    EXPECT_TRUE(access.getrelationship_with_version().empty());
    ApplicationSettings_version settingsVersion;
    EXPECT_TRUE(settingsVersion.getApplicationSettings_version_id().isNull());
    EXPECT_FALSE(settingsVersion.getApplicationSettings_id());
    EXPECT_EQ(ApiAccess("id-1").getApiAccess_id(), "id-1");

    auto v = std::make_shared<ApiAccess_version>("v1");
    access.setrelationship_with_version({v});
    // Copying duplicates the list but not the versions in it. The flag set through the copy shows
    // up in the original, while emptying the copy's list leaves the original's one entry in place.
    ApiAccess copy(access);
    copy.relationship_with_version()[0]->setis_active(true);
    EXPECT_TRUE(access.getrelationship_with_version()[0]->getis_active());  // shared, not copied
    copy.setrelationship_with_version({});
    EXPECT_EQ(access.relationship_with_version().size(), 1u);

    // At this point the copy's list is empty, so the moved object starts with no versions. The
    // size of 1 afterwards can only come from the move assignment.
    ApiAccess moved(std::move(copy));
    moved = std::move(access);
    EXPECT_EQ(moved.relationship_with_version().size(), 1u);
}

TEST_F(Entities, ApiAccessIsCreatedAndRevokedByAppendingVersions) {
    ApiAccess item("5b0e0b5e-1111-4c2a-9a55-000000000001");
    // The item names its first version before that row exists. The item is inserted first, then
    // the version that refers back to it.
    item.setcurrent_version_id("5b0e0b5e-1111-4c2a-9a55-0000000000v1");
    item.setcreated_at_ts("2024-01-01T00:00:00Z");
    item.setuser_uuid("{user}");
    item.setname("client");
    ASSERT_FALSE(orm::insert(item, &db).isValid());
    auto first = ApiAccess_version(item.getcurrent_version_id());
    first.setversion("1");
    first.setencrypted_secret("cipher");
    first.setpermissions("[\"a\",\"b\",\"c\"]");
    first.setis_active(true);
    first.setApiAccess_id(std::make_shared<ApiAccess>(item));
    ASSERT_FALSE(orm::insert_with_relation("ApiAccess_id", first, &db).isValid());

    // A changed copy of the item goes in with the second version. Inserting that version also
    // writes the related item: its existing row takes the new current_version_id instead of being
    // duplicated, so the count below stays at 1. That count covers the whole table, so another
    // test of this suite adding rows there would break it.
    auto revokedItem = std::make_shared<ApiAccess>(item);
    revokedItem->setcurrent_version_id("5b0e0b5e-1111-4c2a-9a55-0000000000v2");
    // is_active is not set here, and that is the revocation. The first version's row keeps its
    // true flag, as checked further down.
    ApiAccess_version second(revokedItem->getcurrent_version_id());
    second.setversion("2");
    second.setencrypted_secret(first.getencrypted_secret());
    second.setpermissions(first.getpermissions());
    second.setApiAccess_id(revokedItem);
    ASSERT_FALSE(orm::insert_with_relation("ApiAccess_id", second, &db).isValid());

    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_ApiAccess"), 1);
    ApiAccess loaded(item.getApiAccess_id());
    QSqlError error;
    EXPECT_TRUE(loaded.relationship_with_version(false, QString(), &db, &error).empty());  // not asked to load
    const auto versions = loaded.getrelationship_with_version(true, QString(), &db, &error);
    ASSERT_FALSE(error.isValid()) << error.text().toStdString();
    ASSERT_EQ(versions.size(), 2u);
    ASSERT_FALSE(orm::fetch_by_id(loaded, &db).isValid());
    EXPECT_EQ(loaded.getcurrent_version_id(), second.getApiAccess_version_id());  // moved by the second insert

    // Fetched without its relation; the owner is loaded afterwards by the getter, through the id
    // of the item that the version row holds.
    ApiAccess_version plain(first.getApiAccess_version_id());
    ASSERT_FALSE(orm::fetch_by_id(plain, &db).isValid());
    EXPECT_TRUE(plain.getis_active());
    EXPECT_EQ(plain.getpermissions(), "[\"a\",\"b\",\"c\"]");
    auto owner = plain.getApiAccess_id(true, QString(), &db, &error);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->getname(), "client");

    QSqlQuery q(db);  // NOT NULL columns stay enforced
    EXPECT_FALSE(q.exec("INSERT INTO t_ApiAccess_version (ApiAccess_version_id) VALUES ('x')"));
}

TEST_F(Entities, ApplicationSettingsKeepBracedIdsAndCreationFieldsAcrossVersions) {
    const QUuid itemId("{cccccccc-0000-1000-a000-000000000000}");
    const QUuid firstId = QUuid::createUuid();
    auto item = std::make_shared<ApplicationSettings>(itemId);
    // The item keeps this id as a string while the version holds a QUuid. QUuid::toString writes
    // the braces, and the count query below finds the rows only with braces in its literal.
    item->setcurrent_version_id(firstId.toString().toStdString());
    item->setcreated_at_ts("2023-12-15T12:09:37+0000");
    item->setcreated_by_user_uuid(QUuid("{92b29708-4434-4bf8-93cf-384e53858ab2}"));
    item->setsettings_name("DateTimeSettings");
    item->setpredefined(true);
    ASSERT_FALSE(orm::insert(*item, &db).isValid());
    ApplicationSettings_version first(firstId);
    first.setversion("1");
    first.setsettings_value("{\"ntpEnabled\":true}");
    first.setApplicationSettings_id(item);
    ASSERT_FALSE(orm::insert_with_relation("ApplicationSettings_id", first, &db).isValid());

    const QUuid secondId = QUuid::createUuid();
    // Copying the item carries the creation time and user along, since the second insert writes
    // the item again. Only the current version and the predefined flag differ.
    auto rebuilt = std::make_shared<ApplicationSettings>(*item);
    rebuilt->setcurrent_version_id(secondId.toString().toStdString());
    rebuilt->setpredefined(false);
    ApplicationSettings_version second(secondId);
    second.setversion("2");
    second.setsettings_value("{\"ntpEnabled\":false}");
    second.setApplicationSettings_id(rebuilt);
    ASSERT_FALSE(orm::insert_with_relation("ApplicationSettings_id", second, &db).isValid());

    ApplicationSettings_version current(QUuid(QString::fromStdString(rebuilt->getcurrent_version_id())));
    ASSERT_FALSE(orm::fetch_by_id_with_relation("ApplicationSettings_id", current, &db).isValid());
    EXPECT_EQ(current.getApplicationSettings_version_id(), secondId);
    // Called without arguments, the getter hands back the owner that the fetch above already
    // filled in.
    const auto owner = current.getApplicationSettings_id();
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->getcreated_at_ts(), "2023-12-15T12:09:37+0000");
    EXPECT_EQ(owner->getcreated_by_user_uuid(), QUuid("{92b29708-4434-4bf8-93cf-384e53858ab2}"));
    EXPECT_FALSE(owner->getpredefined());
    EXPECT_EQ(owner->getcurrent_version_id(), secondId.toString().toStdString());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_ApplicationSettings_version WHERE ApplicationSettings_id = "
                   "'{cccccccc-0000-1000-a000-000000000000}'"),
              2);

    // Only the id is set, which is enough to find both versions. The relation is named here,
    // whereas the ApiAccess test passes an empty string.
    ApplicationSettings lazy(itemId);
    QSqlError error;
    EXPECT_EQ(lazy.relationship_with_version(true, "ApplicationSettings_id", &db, &error).size(), 2u);
    EXPECT_FALSE(error.isValid());
}

// Nothing is inserted: the unknown relation name makes the load fail. The result must be the very
// same object as before, compared by pointer, so a caller has to look at the error to notice the
// failure.
TEST_F(Entities, FailedLoadKeepsTheHeldRelationAndReportsTheError) {
    ApplicationSettings item(QUuid::createUuid());
    auto held = std::make_shared<ApplicationSettings_version>(QUuid::createUuid());
    item.setrelationship_with_version({held});
    QSqlError error;
    const auto result = item.getrelationship_with_version(true, "no_such_relation", &db, &error);
    EXPECT_TRUE(error.isValid());
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], held);
}

TEST(EntityRegistry, HoldsTheClassesOfThisSubsystem) {
    const Trellium_db_info linked;  // a program links the entity classes it uses, and their factories with them
    const QStringList keys = orm::ClassRegistry::instance().keys();
    // Checks for presence only, so further registered classes do not fail the test.
    for (const char* key : {"Trellium_db_info", "ApiAccess", "ApiAccess_version", "ApplicationSettings",
                            "ApplicationSettings_version"}) {
        EXPECT_TRUE(keys.contains(key)) << key;
    }
    EXPECT_TRUE(orm::create<ApiAccess>("ApiAccess"));
}

}  // namespace
