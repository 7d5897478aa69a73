/*
 * Builds a PostgreSQL database with the entity tables and offers a fixture that shares it among
 * the tests of a suite. A suite calls createDatabase from its own set-up; each test then takes the
 * connection from pg, and the tear-down removes the database after the last test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbschema/SchemaUpdater_0_0_17.h"
#include "dbschema/SchemaUpdater_0_0_21.h"
#include "dbschema/Schema_0_0_1.h"
#include "dbschema/Schema_0_0_12.h"
#include "dbschema/Schema_0_0_13.h"
#include "dbschema/Schema_0_0_2.h"
#include "dbschema/Schema_0_0_7.h"
#include "dbschema/Schema_0_0_9.h"
#include "orm/Statements.h"

namespace korvane::entitytest {

// An empty result means success. Comparing it with "" in an assertion makes a failure print the
// database's own message.
inline QString runSql(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : q.lastError().text();
}

// The entity tables, made by exactly the statements of the schema steps that create them.
// withZeroCal false leaves the oxygen version table as it is before schema version 0.0.13.
inline void createEntityTables(testsupport::PgTestDatabase& pg, bool withZeroCal = true) {
    namespace schema = korvane::tessaro::dblayer;
    QSqlDatabase c = pg.database();
    // Runs in list order and stops at the first error. The assertion leaves only this function, so
    // the caller carries on.
    for (const char* sql : {schema::kSchema_0_0_1, schema::kConductivityCalibrationSettingTables,
                            schema::kMethodSettingTables, schema::kMethodSettingVersionActiveColumn,
                            schema::kTurbidityCalibrationSettingTables}) {
        ASSERT_EQ(runSql(c, sql), "");
    }
    if (withZeroCal) { ASSERT_EQ(runSql(c, schema::kO2CalibrationSettingVersionZeroCalColumn), ""); }
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
    auto manager = std::make_shared<dbcore::DbCoreManager>(
        configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    ASSERT_TRUE(schema::SchemaUpdater_0_0_17(manager).update(c));
    ASSERT_TRUE(schema::SchemaUpdater_0_0_21(manager).update(c));
}

// Suite fixture: a database of its own with the entity tables.
class EntityDb : public ::testing::Test {
protected:
    // Must run before the first test, because SetUp dereferences pg without a check.
    static void createDatabase(const QString& name, bool withZeroCal = true) {
        pg = new testsupport::PgTestDatabase(name);
        createEntityTables(*pg, withZeroCal);
    }
    static void TearDownTestSuite() {
        orm::releaseStatements(pg->database());
        delete pg;
        // pg is one variable for every suite derived from this fixture in a program, so it is
        // cleared before the next suite sets it.
        pg = nullptr;
    }
    void SetUp() override { db = pg->database(); }
    QString scalar(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // Tells a missing row from a NULL value, which reads as an empty string.
        return q.next() ? q.value(0).toString() : QString("<no row>");
    }

    inline static testsupport::PgTestDatabase* pg = nullptr;
    QSqlDatabase db;
};

}  // namespace korvane::entitytest
