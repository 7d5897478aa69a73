#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "dbcore/IDbConfigFactory.h"
#include "dbutils/PostgresDbProvider.h"

namespace korvane::ledgerd {

// What the restore check works with; the defaults are those of the running backend.
struct RestoreCheckSetup {
    QString flagPath;  // restore-request flag
    QString dumpPath;  // dump to restore
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::function<bool(const std::string&)> removeFile;
    int sessionWaitLimitMs = dbutils::PostgresDbProvider::kSessionWaitLimitMs;  // for the other sessions of the database to end

    static RestoreCheckSetup forBackend();
};

// Restores the database from the dump when the flag file asks for it, before anything else
// opens the database. False (with errorText set) means the backend must not start;
// sessionsStillOpen then tells a restore that another session of the database outlasted the wait
// (flag and dump stay, so that a later start tries again).
bool restoreDatabaseIfRequested(std::string& errorText, bool* sessionsStillOpen = nullptr);
bool restoreDatabaseIfRequested(std::string& errorText, const RestoreCheckSetup& setup,
                                bool* sessionsStillOpen = nullptr);

}  // namespace korvane::ledgerd
