/*
 * Brings the schema from its stored version up to a target by running registered steps in
 * ascending version order. updateToVersion reads the current version, settles the cases that need
 * no step, collects the steps in between and passes them one by one to applyUpdate, which gives
 * each its own transaction. The version store is read before the steps and written inside each
 * step's transaction. A failing step ends the run while the steps before it stay committed, so a
 * later run resumes from the last recorded version.
 */
#include "dbcore/SchemaUpdateManager.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "dbcore/DatabaseException.h"
#include "dbcore/DbCoreManager.h"
#include "logging/Logger.h"
#include "orm/Transaction.h"

namespace korvane::dbcore {

namespace {
std::string text(const TlVersion& v) { return v.toString().toStdString(); }
}  // namespace

// The three references are kept, not owned, so the connection, manager and version store must
// outlive this object.
SchemaUpdateManager::SchemaUpdateManager(QSqlDatabase& c, DbCoreManager& m, DbInfoManagementInterface& s)
    : connection(c), manager(m), versionStore(s) {}

bool SchemaUpdateManager::databaseHasTables() {
    QSqlQuery query(connection);
    // EXISTS yields one row whether or not it finds a table, so a missing row counts as a failed
    // query, just like an execution error.
    if (!query.exec("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema())") ||
        !query.next()) {
        throw utils::DatabaseException("Could not list the tables of the database: " +
                                       query.lastError().text().toStdString());
    }
    return query.value(0).toBool();
}

TlVersion SchemaUpdateManager::getCurrentVersion() {
    try {
        return versionStore.getSchemaVersion();
    } catch (const std::exception& e) {
        // A failed read alone does not prove a fresh database. With tables present, answering
        // 0.0.0 would start the chain from the beginning on top of them.
        if (databaseHasTables()) {
            throw utils::DatabaseException(std::string("The schema version of a database with tables cannot be read: ") +
                                           e.what());
        }
        logging::logDebug() << "SchemaUpdateManager: Could not get current version (fresh database?): " << e.what();
        return TlVersion(0, 0, 0);
    }
}

std::vector<std::unique_ptr<SchemaUpdaterInterface>> SchemaUpdateManager::collectUpdaters(const TlVersion& from,
                                                                                           const TlVersion& to) {
    std::vector<std::unique_ptr<SchemaUpdaterInterface>> steps;
    for (const auto& entry : manager.getUpdaterRegistry()) {
        // Keeps the range above from, up to and including to: from 1.0.0 to 1.2.0, the keys 1.1.0
        // and 1.2.0 pass while 1.0.0 and 1.3.0 are skipped.
        if (!(from < entry.first) || !(entry.first <= to)) continue;
        if (auto step = entry.second()) steps.push_back(std::move(step));
    }
    // Orders by the version each step reports, not by its registry key; steps with equal versions
    // keep registry order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a->version() < b->version(); });
    return steps;
}

bool SchemaUpdateManager::applyUpdate(SchemaUpdaterInterface& step) {
    const TlVersion version = step.version();
    logging::logInformation() << "SchemaUpdateManager: Applying update to version " << text(version) << " - "
                              << step.description();
    // The step has not run yet, so a failed start returns without a rollback.
    if (!orm::beginTransaction(connection)) {
        logging::logError() << "SchemaUpdateManager: Failed to start transaction: "
                            << connection.lastError().text().toStdString();
        return false;
    }
    try {
        if (!step.update(connection)) {
            orm::rollbackTransaction(connection);
            logging::logError() << "SchemaUpdateManager: Update failed, transaction rolled back";
            return false;
        }
        // Written on the update connection before the commit, so that a throw here reaches the
        // rollback below together with the step's work.
        versionStore.setSchemaVersion(version, connection);
        // A step may have committed the transaction itself; then there is nothing left to commit.
        if (orm::inTransaction(connection) && !orm::commitTransaction(connection)) {
            logging::logError() << "SchemaUpdateManager: Failed to commit transaction: "
                                << connection.lastError().text().toStdString();
            orm::rollbackTransaction(connection);  // no-op once the failed COMMIT ended the transaction
            return false;
        }
    } catch (const std::exception& e) {
        orm::rollbackTransaction(connection);
        logging::logError() << "SchemaUpdateManager: Exception during update: " << e.what();
        return false;
    }
    logging::logInformation() << "SchemaUpdateManager: Successfully applied update to version " << text(version);
    return true;
}

bool SchemaUpdateManager::stepsAbove(const TlVersion& target) const {
    const auto& registry = manager.getUpdaterRegistry();
    // Looks for the first key above the target; reaching the end means no registered step lies
    // beyond it.
    return registry.upper_bound(target) != registry.end();
}

bool SchemaUpdateManager::updateToVersion(const TlVersion& target) {
    try {
        const TlVersion current = getCurrentVersion();
        logging::logInformation() << "SchemaUpdateManager: Current version: " << text(current);
        logging::logInformation() << "SchemaUpdateManager: Target version: " << text(target);
        // Must precede the next check, which would report success. With stored 1.5.0, target 1.2.0
        // and a step registered for 1.5.0 the update fails; with no step above 1.2.0 it goes on
        // and succeeds.
        if (current > target && stepsAbove(target)) {
            // The chain has a gap below a registered step; the stored version then cannot be
            // vouched for: it was recorded by a build that passed missing steps.
            logging::logError() << "SchemaUpdateManager: Stored version " << text(current) << " lies above target "
                                << text(target) << " while steps below " << text(current)
                                << " are missing; the database was recorded past steps that never ran. "
                                   "Recreate this development database.";
            return false;
        }
        if (current >= target) {
            logging::logInformation() << "SchemaUpdateManager: Database is already at or above target version";
            return true;
        }
        auto steps = collectUpdaters(current, target);
        // The stored version is below the target here, so an empty list means the target cannot be
        // reached.
        if (steps.empty()) {
            logging::logError() << "SchemaUpdateManager: No updaters found for version range " << text(current)
                                << " to " << text(target);
            return false;
        }
        for (auto& step : steps) {
            if (!applyUpdate(*step)) {
                logging::logError() << "SchemaUpdateManager: Failed to apply update to version " << text(step->version());
                return false;
            }
        }
        logging::logInformation() << "SchemaUpdateManager: Successfully updated to version " << text(target);
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "SchemaUpdateManager: Exception during schema update: " << e.what();
        return false;
    }
}

}  // namespace korvane::dbcore
