#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "dbcore/IDbConfigFactory.h"

namespace korvane::ledgerd {

// What the restore check works with; the defaults are those of the running backend.
struct RestoreCheckSetup {
    QString flagPath;  // restore-request flag
    QString dumpPath;  // dump to restore
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::function<bool(const std::string&)> removeFile;

    static RestoreCheckSetup forBackend();
};

// Restores the database from the dump when the flag file asks for it, before anything else
// opens the database. False (with errorText set) means the backend must not start.
bool restoreDatabaseIfRequested(std::string& errorText);
bool restoreDatabaseIfRequested(std::string& errorText, const RestoreCheckSetup& setup);

}  // namespace korvane::ledgerd
