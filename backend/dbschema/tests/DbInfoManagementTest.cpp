/*
 * Checks how DbInfoManagement keeps the schema version in one row of t_Trellium_db_info, from the
 * error on an empty database to values that do not parse. Each test makes its own database and
 * runs the schema script before writing a version.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/Schema_0_0_1.h"
#include "utils/TrelliumException.h"

using korvane::dblayer::DbInfoManagement;
using korvane::testsupport::PgTestDatabase;

namespace {
// Copies of a QSqlDatabase share one connection, so the store and the test's own queries work on
// the same one.
std::unique_ptr<QSqlDatabase> handle(const PgTestDatabase& db) {
    return std::make_unique<QSqlDatabase>(db.database());
}
}  // namespace

TEST(DbInfoManagement, ReadsWritesAndRefusesTheVersionRow) {
    PgTestDatabase db("db_info");
    DbInfoManagement store(handle(db));
    try {
        store.getSchemaVersion();
        ADD_FAILURE() << "no exception on an empty database";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Database Error: Query error while fetching schema version.");
    }
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(korvane::tessaro::dblayer::kSchema_0_0_1));
    store.setSchemaVersion(TlVersion(0, 0, 3));
    // Replaces 0.0.3 instead of adding a row; the second q.next() below must find nothing.
    store.setSchemaVersion(TlVersion(0, 0, 12));
    EXPECT_EQ(store.getSchemaVersion(), TlVersion(0, 0, 12));
    ASSERT_TRUE(q.exec("SELECT Trellium_db_info_id, property_key, property_value FROM t_Trellium_db_info"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "{dbb9e341-64b5-4691-a9bc-60107e8e7795}");
    EXPECT_EQ(q.value(1).toString(), "DbSchemaVersion");
    EXPECT_EQ(q.value(2).toString(), "0.0.12");
    EXPECT_FALSE(q.next());

    // An empty value reads as 0.0.0, even under another key, whereas the malformed "1.x.2" throws.
    ASSERT_TRUE(q.exec("UPDATE t_Trellium_db_info SET property_key = 'other', property_value = ''"));
    EXPECT_EQ(store.getSchemaVersion(), TlVersion(0, 0, 0));
    ASSERT_TRUE(q.exec("UPDATE t_Trellium_db_info SET property_value = '1.x.2'"));
    EXPECT_THROW(store.getSchemaVersion(), korvane::utils::VersionParsingException);
}

TEST(DbInfoManagement, InitializeWritesZeroOnlyWhenUnreadable) {
    PgTestDatabase db("db_info_init");
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(korvane::tessaro::dblayer::kSchema_0_0_1));
    DbInfoManagement store(handle(db));
    store.initializeSchemaVersion();
    EXPECT_EQ(store.getSchemaVersion(), TlVersion(0, 0, 0));
    store.setSchemaVersion(TlVersion(0, 0, 5));
    // A readable version is left alone: 0.0.5 must not fall back to 0.0.0.
    store.initializeSchemaVersion();
    EXPECT_EQ(store.getSchemaVersion(), TlVersion(0, 0, 5));
}
