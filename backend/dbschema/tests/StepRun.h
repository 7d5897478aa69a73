#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dbutils/PostgresDbProvider.h"

#include "dbcore/SchemaUpdaterInterface.h"
#include "orm/Transaction.h"

namespace korvane::schematest {

// Runs a step the way the framework does: inside a transaction, committed only on success.
inline bool runStep(dbcore::SchemaUpdaterInterface& step, QSqlDatabase& db) {
    EXPECT_TRUE(orm::beginTransaction(db));
    const bool ok = step.update(db);
    if (ok) {
        EXPECT_TRUE(orm::commitTransaction(db));
    } else {
        orm::rollbackTransaction(db);
    }
    return ok;
}

// A database of its own per test, with a core manager for the steps.
class StepDatabase : public ::testing::Test {
protected:
    explicit StepDatabase(const QString& name) : pg(name), db(pg.database()) {
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg.name().toStdString());
        manager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    }
    // The result rows, fields joined by blanks, rows by line breaks.
    QString query(const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) fields << q.value(i).toString();
            rows << fields.join(' ');
        }
        return rows.join('\n');
    }

    testsupport::PgTestDatabase pg;
    QSqlDatabase db;
    std::shared_ptr<dbcore::DbCoreManager> manager;
};

}  // namespace korvane::schematest
