/*
 * Runs database exports and restores by building a chain of steps and executing its first link.
 * The public methods differ in the chain they choose, the dump file they name and the checks they
 * make beforehand; run() then fills a fresh context from the config and starts the chain. Exports
 * that return Base64 and imports without a file path share one fixed dump file in a private
 * directory, which is checked before use. The provider and config are created once in the
 * constructor and serve every later call.
 */
#include "dbutils/DbUtils.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dbcore/DatabaseException.h"
#include "dbutils/IDbStep.h"
#include "dbutils/SwapRecovery.h"
#include "logging/Logger.h"
#include "utils/OS.h"

namespace korvane::utils {

using namespace dbutils;

namespace {
enum Chain { kExport, kImport, kImportFromFile, kExportToFile };

// Builds the steps in execution order. For kImport with a rule that is recover, terminate, create,
// pg_restore, rule, mark, rename, drop old, clean up; for kExportToFile it is the dump process
// alone.
std::vector<std::unique_ptr<IDbStep>> makeChain(int chain, IDBProvider* p, const RestoreRule& rule,
                                               const RestoreFailure& failed) {
    std::vector<std::unique_ptr<IDbStep>> steps;
    auto add = [&](std::unique_ptr<IDbStep> step) {
        // The links are raw pointers into steps owned by the vector. They stay valid when the
        // vector grows, because only the unique_ptrs move, but the vector must outlive the
        // execution.
        if (!steps.empty()) steps.back()->setNext(step.get());
        steps.push_back(std::move(step));
    };
    const bool restore = chain == kImport || chain == kImportFromFile;
    if (restore) {
        add(std::make_unique<RecoverSwapDbStep>(p));
        add(std::make_unique<TerminateConnectionsDbStep>(p));
        add(std::make_unique<CreateDatabaseDbStep>(p));
    }
    add(std::make_unique<ExecuteProcessDbStep>(p));
    if (chain == kExport) add(std::make_unique<ReadOutputFileDbStep>(p));
    if (restore) {
        // The rule sits between pg_restore and the mark, so a refused database is never marked
        // complete or swapped in.
        if (rule) add(std::make_unique<ApplyRestoreRuleDbStep>(p, rule, failed));
        add(std::make_unique<MarkRestoreCompleteDbStep>(p));
        add(std::make_unique<RenameDatabasesDbStep>(p));
        add(std::make_unique<DropOldDatabaseDbStep>(p));
    }
    // Only the fixed dump file is removed; a file named by the caller stays. A failing step ends
    // the chain early, so the removal happens only after success.
    if (chain == kExport || chain == kImport) add(std::make_unique<CleanupDbStep>(p));
    return steps;
}

QString privateDumpDirectory() { return QDir::tempPath() + "/korvane-db-dump"; }

// A new empty dump file, created exclusively (a leftover is removed first).
bool createDumpFileExclusively(const QString& path) {
    const std::string p = path.toStdString();
    if (!OS::remove_file_if_exists(p)) return false;
    // O_EXCL makes the call fail if the name exists again after the removal, so the file is new,
    // belongs to this user and is closed to others by mode 0600. The dump program later writes to
    // it by path.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        logging::logCritical() << "Cannot create the dump file " << p;
        return false;
    }
    ::close(fd);
    return true;
}
}  // namespace

DbUtils::DbUtils(std::shared_ptr<dbconfig::IDbConfigFactory> cf, std::shared_ptr<dbprovider::IDBProviderFactory> pf,
                 RestoreRule rule, RestoreFailure failed)
    : configFactory(std::move(cf)),
      providerFactory(std::move(pf)),
      restoreRule(std::move(rule)),
      restoreFailed(std::move(failed)) {
    if (!configFactory) throw std::invalid_argument("DbUtils: IDbConfigFactory cannot be null");
    if (!providerFactory) throw std::invalid_argument("DbUtils: IDBProviderFactory cannot be null");
    config = configFactory->create();
    if (!config) throw DatabaseException("Failed to create DbConfig from factory");
    // The provider gets the same config that run() reads the host, port, user and password from,
    // so it has to exist first.
    provider = providerFactory->create(config);
    if (!provider) throw DatabaseException("Failed to create DbProvider from factory");
}

QString DbUtils::getTempDumpFilePath() {
    static const QString path = privateDumpDirectory() + "/dbtemp_backup.dump";
    return path;
}

bool DbUtils::preparePrivateDumpDirectory() {
    const std::string dir = privateDumpDirectory().toStdString();
    // An existing directory is no error here; the checks below decide whether it may be used.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        logging::logCritical() << "Cannot create the private dump directory " << dir;
        return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails the directory test. The mask 077
    // covers group and others: 0755 leaves 055 and is refused, 0700 leaves 0 and passes.
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        logging::logCritical() << "The dump directory " << dir << " is not a private directory of this user";
        return false;
    }
    return true;
}

bool DbUtils::run(const QString& databaseName, const QString& dumpFilePath, bool isDump, int chain, QString* output) {
    DbOperationContext context;
    context.host = QString::fromStdString(config->getHost());
    context.port = config->getPort();
    context.user = QString::fromStdString(config->getUser());
    context.password = QString::fromStdString(config->getPassword());
    context.sourceDatabase = databaseName;
    // Set for dumps as well, although only the restore steps and pg_restore use it.
    context.targetDatabase = temporaryName(databaseName);
    context.dumpFilePath = dumpFilePath;
    context.isDump = isDump;
    auto steps = makeChain(chain, provider.get(), restoreRule, restoreFailed);
    const bool ok = steps.front()->execute(context);
    lastBlockedBySessions = !ok && context.sessionsStillOpen;
    // The caller's string changes only on success.
    if (ok && output) *output = context.output;
    return ok;
}

bool DbUtils::exportDatabase(std::string& base64Dump, const QString& databaseName) {
    logging::logDebug() << "DbUtils::exportDatabase: enter";
    QString output;
    // The order counts: the directory must be confirmed before a file is created in it, and the
    // file must exist with its mode before the dump runs.
    const bool ok = preparePrivateDumpDirectory() && createDumpFileExclusively(getTempDumpFilePath()) &&
                    run(databaseName, getTempDumpFilePath(), true, kExport, &output);
    if (!ok) {
        logging::logCritical() << "Database export process failed.";
        return false;
    }
    base64Dump = output.toStdString();
    logging::logDebug() << "Database export process completed successfully.";
    return true;
}

bool DbUtils::importDatabase(const QString& databaseName) {
    logging::logTrace() << "DbUtils::importDatabase: enter";
    // The fixed dump is only read from the private directory of this user.
    const bool ok = preparePrivateDumpDirectory() && run(databaseName, getTempDumpFilePath(), false, kImport, nullptr);
    if (ok) logging::logDebug() << "DbUtils::importDatabase: Database restore process completed successfully";
    return ok;
}

bool DbUtils::importDatabaseFromFile(const QString& filePath, const QString& databaseName) {
    logging::logTrace() << "DbUtils::importDatabaseFromFile: enter, filePath:" << filePath.toStdString();
    const bool ok = run(databaseName, filePath, false, kImportFromFile, nullptr);
    if (ok) logging::logDebug() << "DbUtils::importDatabaseFromFile: Database restore from file completed successfully";
    return ok;
}

bool DbUtils::recoverInterruptedRestore(const QString& databaseName) {
    return recoverInterruptedSwap(*provider, databaseName);
}

bool DbUtils::exportDatabaseToFile(const QString& outputPath, const QString& databaseName) {
    logging::logDebug() << "DbUtils::exportDatabaseToFile: enter, outputPath:" << outputPath.toStdString();
    const bool ok = run(databaseName, outputPath, true, kExportToFile, nullptr);
    if (ok) {
        logging::logDebug() << "DbUtils::exportDatabaseToFile: Database exported to" << outputPath.toStdString();
    } else {
        logging::logCritical() << "DbUtils::exportDatabaseToFile: Database export to file failed.";
    }
    return ok;
}

}  // namespace korvane::utils
