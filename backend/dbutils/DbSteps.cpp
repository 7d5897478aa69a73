/*
 * Carries out the links of a dump or restore chain on one shared DbOperationContext. A step does
 * its work through the provider and then calls executeNext, so the chain runs as nested calls and
 * the result travels back to the first step. A step that returns false without that call stops
 * whatever follows it. In a restore the temporary database is filled and marked first, and only
 * then renamed to the live name.
 */
#include <QFile>
#include <QUuid>

#include "dbutils/IDbStep.h"
#include "dbutils/SwapRecovery.h"
#include "logging/Logger.h"
#include "utils/OS.h"

namespace korvane::dbutils {

namespace {
std::string s(const QString& text) { return text.toStdString(); }
}  // namespace

// Has to come before the other restore steps: they drop a leftover temporary or old database, and
// after an interrupted swap one of those may hold the only usable copy.
bool RecoverSwapDbStep::execute(DbOperationContext& context) {
    if (!recoverInterruptedSwap(*getProvider(), context.sourceDatabase)) {
        logging::logCritical() << "Failed to repair the interrupted restore of " << s(context.sourceDatabase);
        return false;
    }
    return executeNext(context);
}

bool MarkRestoreCompleteDbStep::execute(DbOperationContext& context) {
    if (!getProvider()->markRestoreComplete(context.targetDatabase)) return false;
    return executeNext(context);
}

bool ApplyRestoreRuleDbStep::execute(DbOperationContext& context) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString liveConnection = "RestoreRuleLive_" + id;
    const QString restoredConnection = "RestoreRuleRestored_" + id;
    // PostgresDbProvider returns null for a database it cannot open, so the rule must be ready for
    // null. Both handles are temporaries of this call, because Qt wants no copy of a connection
    // left when removeDatabase runs.
    const bool kept = rule(getProvider()->createConnectionTo(context.sourceDatabase, liveConnection),
                           getProvider()->createConnectionTo(context.targetDatabase, restoredConnection));
    // Both sessions end before the swap, which needs the databases without other sessions.
    QSqlDatabase::removeDatabase(liveConnection);
    QSqlDatabase::removeDatabase(restoredConnection);
    if (!kept) {
        logging::logCritical() << "The restored database " << s(context.targetDatabase)
                               << " does not meet the restore rule; " << s(context.sourceDatabase) << " stays live";
        // What the rule refused does not stay behind.
        if (!getProvider()->dropDatabase(context.targetDatabase))
            logging::logWarning() << "The refused database " << s(context.targetDatabase) << " could not be dropped";
        return false;
    }
    if (executeNext(context)) return true;
    // A completed swap uses up the temporary name, so a target that still exists shows that the
    // restored data did not go live.
    if (failed && getProvider()->databaseExists(context.targetDatabase)) {
        const QString failedConnection = "RestoreFailedLive_" + id;
        failed(getProvider()->createConnectionTo(context.sourceDatabase, failedConnection));
        QSqlDatabase::removeDatabase(failedConnection);
    }
    return false;
}

bool ExecuteProcessDbStep::execute(DbOperationContext& context) {
    QStringList arguments;
    getProvider()->prepareDumpRestoreProcess(context.process, arguments, context.dumpFilePath, context);
    // The password is not among these arguments; PostgresDbProvider hands it over in the process
    // environment.
    logging::logDebug() << "Executing: " << s(context.process.program()) << " " << s(arguments.join(' '));
    context.process.setArguments(arguments);
    context.process.start(QIODevice::ReadWrite);
    if (!context.process.waitForStarted(30000)) {
        logging::logCritical() << "Error starting  : " << s(context.process.errorString());
        return false;
    }
    // Starting may take 30 seconds, but -1 sets no limit on the run itself, whose length depends
    // on the data.
    if (!context.process.waitForFinished(-1)) {
        logging::logCritical() << "Error during  : " << s(context.process.errorString());
        return false;
    }
    // The exit code means nothing after a crash, hence the status check first. pg_restore also
    // exits non-zero when it carried on past errors, so such a restore fails here.
    if (context.process.exitStatus() != QProcess::NormalExit || context.process.exitCode() != 0) {
        logging::logCritical() << " exited with error code: " << context.process.exitCode();
        logging::logCritical() << "  error output: " << context.process.readAllStandardError().toStdString();
        return false;
    }
    return executeNext(context);
}

bool ReadOutputFileDbStep::execute(DbOperationContext& context) {
    QFile file(context.dumpFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        logging::logCritical() << "Failed to open file: " << s(file.errorString());
        return false;
    }
    // The dump is binary, and Base64 makes it plain ASCII text that a QString holds without loss.
    // It grows by a third: 3000 bytes become 4000 characters, all in memory.
    context.output = QString::fromLatin1(file.readAll().toBase64());
    file.close();
    return executeNext(context);
}

bool CleanupDbStep::execute(DbOperationContext& context) {
    if (!OS::remove_file_if_exists(s(context.dumpFilePath))) {
        logging::logWarning() << "Failed to remove temporary  file: " << s(context.dumpFilePath);
    }
    return true;
}

bool TerminateConnectionsDbStep::execute(DbOperationContext& context) {
    if (!getProvider()->terminateConnections(context.sourceDatabase)) {
        // Separates a wait that ran out from a failed query; DbUtils::run turns it into
        // blockedBySessions.
        context.sessionsStillOpen = getProvider()->sessionsOutlastedWait();
        logging::logCritical() << "Failed to terminate connections";
        return false;
    }
    return executeNext(context);
}

bool CreateDatabaseDbStep::execute(DbOperationContext& context) {
    IDBProvider* provider = getProvider();
    if (provider->databaseExists(context.targetDatabase)) {  // left over from an earlier attempt
        logging::logDebug() << s(context.targetDatabase) << " database exists.";
        provider->terminateConnections(context.targetDatabase);
        provider->dropDatabase(context.targetDatabase);
    }
    // Also catches a leftover that could not be dropped above, since its name is then still taken.
    if (!provider->createDatabase(context.targetDatabase)) {
        logging::logCritical() << "Failed to create temp database";
        return false;
    }
    return executeNext(context);
}

bool RenameDatabasesDbStep::execute(DbOperationContext& context) {
    IDBProvider* provider = getProvider();
    const QString old = oldName(context.sourceDatabase);
    if (!provider->databaseExists(context.sourceDatabase)) {  // then the old one is the only copy
        logging::logError() << "Failed to rename " << s(context.sourceDatabase) << ": it does not exist";
        return false;
    }
    if (provider->databaseExists(old)) {
        logging::logDebug() << s(old) << " database exists already.";
        provider->terminateConnections(old);
        provider->dropDatabase(old);
    }
    if (!provider->renameDatabase(context.sourceDatabase, old)) {
        logging::logError() << "Failed to rename " << s(context.sourceDatabase) << " to " << s(old);
        return false;
    }
    // With a live "app", the first rename made it "app_old" and this one makes "app_temp" the new
    // "app". If this one fails, the first is undone so that the previous data gets its name back.
    if (!provider->renameDatabase(context.targetDatabase, context.sourceDatabase)) {
        logging::logError() << "Failed to rename " << s(context.targetDatabase) << " to " << s(context.sourceDatabase);
        provider->renameDatabase(old, context.sourceDatabase);
        return false;
    }
    return executeNext(context);
}

// The restored database is live once the swap succeeded: an old database that cannot be
// dropped is left for the next restore to clear and does not fail this one.
bool DropOldDatabaseDbStep::execute(DbOperationContext& context) {
    const QString old = oldName(context.sourceDatabase);
    if (!getProvider()->dropDatabase(old)) {
        logging::logWarning() << "Failed to drop old database " << s(old)
                              << "; the restored database is live, the next restore removes it";
    }
    return executeNext(context);
}

}  // namespace korvane::dbutils
