#pragma once

#include <QSqlDatabase>
#include <memory>
#include <vector>

#include "dbcore/DbInfoManagementInterface.h"
#include "dbcore/SchemaUpdaterInterface.h"

namespace korvane::dbcore {

class DbCoreManager;

// Applies the registered steps between the stored version and the target, one transaction
// per step: the step's work and the version it reaches commit together or not at all.
class SchemaUpdateManager {
public:
    SchemaUpdateManager(QSqlDatabase& connection, DbCoreManager& manager, DbInfoManagementInterface& versionStore);

    // 0.0.0 for a database without tables; throws korvane::utils::DatabaseException when the
    // version of a database that has tables cannot be read.
    TlVersion getCurrentVersion();
    std::vector<std::unique_ptr<SchemaUpdaterInterface>> collectUpdaters(const TlVersion& from, const TlVersion& to);
    bool applyUpdate(SchemaUpdaterInterface& step);
    // A stored version at or above the target is left as it is (no downgrade), except while
    // steps above the target are registered: the target then stops at a gap in the chain, and a
    // stored version above it was recorded past steps that never ran, so the update fails.
    bool updateToVersion(const TlVersion& target);

private:
    bool databaseHasTables();
    bool stepsAbove(const TlVersion& target) const;

    QSqlDatabase& connection;
    DbCoreManager& manager;
    DbInfoManagementInterface& versionStore;
};

}  // namespace korvane::dbcore
