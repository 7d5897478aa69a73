#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>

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

}  // namespace korvane::schematest
