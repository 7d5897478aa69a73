#pragma once

#include <memory>

#include "dbcore/DbCoreManager.h"
#include "dbcore/SchemaUpdaterInterface.h"

namespace korvane::dbcore {

class SchemaUpdaterBase : public SchemaUpdaterInterface {
public:
    explicit SchemaUpdaterBase(std::shared_ptr<DbCoreManager> manager);
    std::shared_ptr<DbCoreManager> getDbManager() const { return manager; }

    // A handle on the update connection for a database layer that writes the step's default
    // rows: the rows then belong to the step's transaction. Layers open transactions only
    // through korvane::orm, which nests them as savepoints.
    static std::unique_ptr<QSqlDatabase> shareConnection(const QSqlDatabase& connection) {
        return std::make_unique<QSqlDatabase>(connection);
    }

private:
    std::shared_ptr<DbCoreManager> manager;
};

}  // namespace korvane::dbcore
