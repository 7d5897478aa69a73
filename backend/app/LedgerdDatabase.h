#pragma once

#include "serviceinit/ServicePart.h"

#include <memory>

namespace korvane::dbcore {
class DbCoreManager;
}
namespace korvane::dblayer {
class DbInfoManagement;
}

namespace korvane::ledgerd {

// The backend's database, the first part of its body: restores a requested dump, then creates
// or opens the database and migrates it to the start-up target. Refuses the start when either
// fails.
class LedgerdDatabase final : public serviceinit::ServicePart {
public:
    const char* name() const override { return "database"; }
    bool initialize() override;
    void uninitialize() override;

    // Hands out the layers' connections; set while the part runs.
    const std::shared_ptr<dbcore::DbCoreManager>& coreManager() const { return dbManager; }
    // The schema version store; set while the part runs.
    const std::shared_ptr<dblayer::DbInfoManagement>& schemaVersions() const { return dbInfo; }

private:
    std::shared_ptr<dbcore::DbCoreManager> dbManager;
    std::shared_ptr<dblayer::DbInfoManagement> dbInfo;
};

}  // namespace korvane::ledgerd
