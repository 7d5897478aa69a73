/*
 * Decides at start-up whether the system database has to be replaced from a dump, and carries that
 * out. A setup value supplies the paths, the configuration factory and the file remover, so the
 * same check can run on the backend's own files or on others handed in. The order is fixed: repair
 * of a half-done restore, look for the flag, look for the dump, import, then clearing of both
 * files. Failures come back as false with a text for the caller.
 */
#include "app/DbRestoreCheck.h"

#include <QFileInfo>

#include "dbutils/PostgresDbProvider.h"
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"
#include "dbutils/DbUtils.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/OS.h"

namespace korvane::ledgerd {

// The list fills the members in declaration order. The session wait limit is left out, so it keeps
// the default given in the struct.
RestoreCheckSetup RestoreCheckSetup::forBackend() {
    return {AppPaths::getDbRestoreFlagFilePath(), AppPaths::getTempDbDumpFilePathForDbUpgrade(),
            std::make_shared<tessaro::dbconfig::TessaroDbConfigFactory>(),
            [](const std::string& path) { return OS::remove_file_auto(path); }};
}

bool restoreDatabaseIfRequested(std::string& errorText, bool* sessionsStillOpen) {
    return restoreDatabaseIfRequested(errorText, RestoreCheckSetup::forBackend(), sessionsStillOpen);
}

bool restoreDatabaseIfRequested(std::string& errorText, const RestoreCheckSetup& setup, bool* sessionsStillOpen) {
    // Cleared first, so every early return below leaves it false; only the blocked-import branch
    // sets it. Callers may pass null.
    if (sessionsStillOpen) *sessionsStillOpen = false;
    try {
        const auto config = setup.configFactory->create();
        if (!config) {
            errorText = "Unable to create the database configuration.";
            logging::logCritical() << "Database restore failed: unable to create DB config.";
            return false;
        }
        const std::string name = config->getDatabaseName();
        auto providerFactory =
            std::make_shared<dbutils::PostgresDbProviderFactory>(setup.configFactory, setup.sessionWaitLimitMs);
        auto dbUtils = std::make_shared<utils::DbUtils>(setup.configFactory, providerFactory);
        // A restore (this check's or the master service's) stopped between its renames leaves no
        // live database; it is repaired before anything could create an empty one in its place.
        if (!dbUtils->recoverInterruptedRestore(QString::fromStdString(name))) {
            errorText = "An interrupted restore of database '" + name + "' could not be repaired.";
            logging::logCritical() << errorText;
            return false;
        }
        logging::logInformation() << "Checking if database restore is needed...";
        // No flag is the ordinary start: errorText stays untouched and a dump lying around is
        // ignored. The repair above has run by then, flag or not.
        if (!QFileInfo::exists(setup.flagPath)) {
            logging::logInformation() << "No database restore needed.";
            return true;
        }
        // The flag is left in place here, so later starts end at this point too until the dump is
        // back or the flag is gone.
        if (!QFileInfo::exists(setup.dumpPath)) {
            errorText = "Restore was requested but the dump file " + setup.dumpPath.toStdString() + " is missing.";
            logging::logCritical() << "Database restore needed but the dump file is not present. Cannot proceed.";
            return false;
        }
        logging::logInformation() << "Starting database restore for system database...";
        const bool imported = dbUtils->importDatabaseFromFile(setup.dumpPath, QString::fromStdString(name));
        logging::logInformation() << "System database restore status: " << (imported ? "true" : "false");
        // Asked only after a failed import, and of the same object that ran it, to tell a wait
        // that ran out from other import failures.
        if (!imported && dbUtils->blockedBySessions()) {
            if (sessionsStillOpen) *sessionsStillOpen = true;
            // Integer division drops the fraction: a limit of 2500 ms is reported as 2 s.
            errorText = "Another session of database '" + name + "' did not end within " +
                        std::to_string(setup.sessionWaitLimitMs / 1000) + " s.";
            logging::logCritical() << "Database restore failed: " << errorText;
            return false;
        }
        if (!imported) {
            errorText = "Importing the dump into database '" + name + "' failed.";
            logging::logCritical() << "Database restore failed.";
            return false;
        }
        // The flag goes first: while it stays, the dump stays too, so that the next start can
        // repeat the restore (nothing has used the database since) instead of refusing to start.
        const bool flagRemoved = setup.removeFile(setup.flagPath.toStdString());
        // If the flag cannot be removed, the short circuit leaves the dump alone. If only the dump
        // remains, this start still returns false, but a later one finds no flag and does not
        // import it again.
        const bool dumpRemoved = flagRemoved && setup.removeFile(setup.dumpPath.toStdString());
        const bool cleared = flagRemoved && dumpRemoved;
        logging::logInformation() << "System database restore status after clearing flags: "
                                  << (cleared ? "true" : "false");
        if (!cleared) {
            errorText = "The restore succeeded but the restore flag/dump file could not be removed.";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        errorText = std::string("Exception during database restore: ") + e.what();
        logging::logCritical() << errorText;
        return false;
    }
}

}  // namespace korvane::ledgerd
