/*
 * Checks against a running PostgreSQL server that Qt's driver connects and that bound text comes
 * back unchanged.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "PgTestDatabase.h"

using korvane::testsupport::PgTestDatabase;

TEST(PostgresReach, QpsqlDriverOpensPrivateClusterDatabase) {
    PgTestDatabase db("postgres_reach");
    QSqlQuery query(db.database());
    // version() reads like "PostgreSQL 15.4 on ...", so the second word is the number, and any 15
    // release passes below.
    ASSERT_TRUE(query.exec("SELECT current_database(), current_user, split_part(version(), ' ', 2)"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), db.name());
    EXPECT_EQ(query.value(1).toString(), "dbuser");
    EXPECT_TRUE(query.value(2).toString().startsWith("15."));
}

TEST(PostgresReach, BoundValuesRoundTrip) {
    PgTestDatabase db("postgres_bound");
    QSqlQuery query(db.database());
    ASSERT_TRUE(query.exec("CREATE TABLE t (id TEXT PRIMARY KEY, v TEXT)"));
    ASSERT_TRUE(query.prepare("INSERT INTO t (id, v) VALUES (:id, :v)"));
    // Pasted into the statement, this quote would end the literal; as a bound value it is plain
    // text, and the table survives for the SELECT.
    query.bindValue(":id", "a'; DROP TABLE t; --");
    query.bindValue(":v", QString::fromUtf8("κΩµ·"));
    ASSERT_TRUE(query.exec());
    ASSERT_TRUE(query.exec("SELECT id, v FROM t"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "a'; DROP TABLE t; --");
    EXPECT_EQ(query.value(1).toString(), QString::fromUtf8("κΩµ·"));
}
