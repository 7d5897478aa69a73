#include "dbutils/SwapRecovery.h"

#include "logging/Logger.h"

namespace korvane::dbutils {

QString temporaryName(const QString& live) { return live + "_temp"; }
QString oldName(const QString& live) { return live + "_old"; }

bool recoverInterruptedSwap(IDBProvider& provider, const QString& live) {
    // Renames never overwrite an existing database, so a wrong answer of a check below can
    // only make a repair fail, never lose a database.
    const QString old = oldName(live);
    if (provider.databaseExists(live) || !provider.databaseExists(old)) return true;
    const QString temp = temporaryName(live);
    if (provider.databaseExists(temp) && provider.isRestoreComplete(temp)) {
        logging::logWarning() << "Finishing an interrupted restore: " << temp.toStdString() << " becomes "
                              << live.toStdString();
        if (!provider.renameDatabase(temp, live)) return false;
        if (!provider.dropDatabase(old)) {
            logging::logWarning() << "Failed to drop old database " << old.toStdString() << "; the next restore removes it";
        }
        return true;
    }
    logging::logWarning() << "Undoing an interrupted restore: " << old.toStdString() << " is put back as "
                          << live.toStdString();
    return provider.renameDatabase(old, live);
}

}  // namespace korvane::dbutils
