#pragma once

#include "serviceinit/ServicePart.h"
#include "utils/TlVersion.h"

#include <memory>
#include <string>

class QSqlDatabase;

namespace korvane::dbcore {
class DbCoreManager;
}
namespace korvane::dblayer {
class DbInfoManagement;
}

namespace korvane::ledgerd {

// A new connection of the given name from the core manager; none after a critical line naming it.
std::unique_ptr<QSqlDatabase> namedConnection(dbcore::DbCoreManager& coreManager, const std::string& name);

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

    std::unique_ptr<QSqlDatabase> connection(const std::string& name) const;
    // The version the start-up migrates to, as the log and notification texts give it.
    std::string targetVersion() const;
    // A later part that cannot work on the database: the initialisation's error line and
    // notification; always false.
    bool refuseInitialization() const;

    // Exit code of a refused start: 1, or EXIT_RESTORE_RETRY when a requested restore could not
    // end another session of the database in time (the unit restarts on it and the restore runs again).
    static constexpr int EXIT_REFUSED = 1;
    static constexpr int EXIT_RESTORE_RETRY = 69;  // EX_UNAVAILABLE
    int refusalExitCode() const { return exitCode; }

private:
    bool refuse();
    // The look-up indexes of every table, made where missing.
    bool ensureIndexes();

    std::shared_ptr<dbcore::DbCoreManager> dbManager;
    std::shared_ptr<dblayer::DbInfoManagement> dbInfo;
    TlVersion target;
    int exitCode = EXIT_REFUSED;
};

}  // namespace korvane::ledgerd
