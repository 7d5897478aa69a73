/*
 * Manages PostgreSQL databases for the dump and restore steps and sets up the pg_dump and
 * pg_restore processes. Administrative statements share one maintenance connection to the
 * "postgres" database, opened on first use and reopened when it is found closed. Names are checked
 * before they reach a statement, because DDL takes them as quoted text and not as bound values.
 * Connections for callers are separate and registered under the caller's own name, and the caller
 * removes them. The factory at the end builds providers and passes on the session wait limit.
 */
#include "dbutils/PostgresDbProvider.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

#include "dbcore/DatabaseException.h"
#include "dbutils/DatabaseName.h"
#include "dbutils/DumpPrograms.h"
#include "logging/Logger.h"
#include "utils/RandomText.h"

namespace korvane::dbutils {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

PostgresDbProvider::PostgresDbProvider(std::shared_ptr<projectconfig::DbConfig> c) : config(std::move(c)) {
    if (!config) throw std::invalid_argument("PostgresDbProvider: DbConfig cannot be null");
}

PostgresDbProvider::PostgresDbProvider(std::shared_ptr<dbconfig::IDbConfigFactory> factory)
    : configFactory(std::move(factory)) {
    if (!configFactory) throw std::invalid_argument("PostgresDbProvider: IDbConfigFactory cannot be null");
    config = configFactory->create();
    if (!config) throw utils::DatabaseException("Failed to create DbConfig from factory");
}

PostgresDbProvider::~PostgresDbProvider() { closeMaintenance(); }

// Qt warns when a connection is removed while a QSqlDatabase still refers to it. The name is
// therefore saved first and the member reset to an empty handle before removeDatabase.
void PostgresDbProvider::closeMaintenance() {
    if (!maintenanceConnection.isValid()) return;
    const QString name = maintenanceConnection.connectionName();
    maintenanceConnection.close();
    maintenanceConnection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// Returns a closed connection when opening fails, not an error. Queries on it then fail and are
// reported by their callers, and the next call tries again from scratch.
QSqlDatabase& PostgresDbProvider::maintenance() {
    if (maintenanceConnection.isValid() && maintenanceConnection.isOpen()) return maintenanceConnection;
    closeMaintenance();  // a failed attempt leaves nothing registered
    // addDatabase replaces a connection already registered under the same name, so the random part
    // keeps several providers apart.
    const QString name = "DBManagement_" + q(utils::generateRandomString(6, true));
    logging::logTrace() << "PostgresDbProvider openDatabase Using connection name: " << name.toStdString();
    maintenanceConnection = QSqlDatabase::addDatabase(q(config->getDriver()), name);
    maintenanceConnection.setHostName(q(config->getHost()));
    maintenanceConnection.setPort(config->getPort());
    maintenanceConnection.setUserName(q(config->getUser()));
    maintenanceConnection.setPassword(q(config->getPassword()));
    // PostgreSQL cannot rename or drop the database a session is connected to, so the maintenance
    // session stays out of the databases it manages.
    maintenanceConnection.setDatabaseName("postgres");
    if (!maintenanceConnection.open()) {
        logging::logCritical() << "PostgresDbProvider Failed to connect to PostgreSQL: "
                               << maintenanceConnection.lastError().text().toStdString();
    }
    return maintenanceConnection;
}

// Stops at the first bad name and logs it. For example "app_temp" passes, while "App" and "my-db"
// do not.
bool PostgresDbProvider::checkNames(std::initializer_list<QString> names, const char* failureLine) {
    for (const QString& name : names) {
        if (!isValidDatabaseName(name)) {
            logging::logCritical() << failureLine << "invalid database name '" << name.toStdString() << "'";
            return false;
        }
    }
    return true;
}

bool PostgresDbProvider::runStatement(const QString& sql, const QString& boundName, const QString& successLine,
                                      const char* failureLine) {
    QSqlQuery query(maintenance());
    bool ok = false;
    // The choice depends on null, not on empty: QString() means direct execution, while an empty
    // but non-null string would be bound.
    if (boundName.isNull()) {
        ok = query.exec(sql);  // DDL cannot be prepared; its only name is a checked, quoted identifier
    } else if (query.prepare(sql)) {
        query.bindValue(":name", boundName);
        ok = query.exec();
    }
    // A failed prepare arrives here too, since ok is then still false.
    if (!ok) {
        logging::logCritical() << failureLine << query.lastError().text().toStdString();
        return false;
    }
    logging::logDebug() << successLine.toStdString();
    return true;
}

// Returns how many sessions it found, not how many are left, or -1 when the list cannot be read.
// With three sessions the first pass returns 3 even if all of them end, and only a later pass that
// finds none returns 0. The provider's own session is left out, or the count could not reach 0 for
// its own database.
int PostgresDbProvider::endOtherSessions(const QString& name) {
    QSqlQuery sessions(maintenance());
    if (!sessions.prepare("SELECT pid FROM pg_stat_activity WHERE datname = :name AND pid <> pg_backend_pid()")) {
        return -1;
    }
    sessions.bindValue(":name", name);
    if (!sessions.exec()) return -1;
    int remaining = 0;
    while (sessions.next()) {
        ++remaining;
        QSqlQuery end(maintenance());  // one by one: a session this role may not end fails alone
        // This only sends a signal, and the session may take a while to go. Its result is not
        // read, because the next pass counts again.
        end.prepare("SELECT pg_terminate_backend(:pid)");
        end.bindValue(":pid", sessions.value(0));
        if (!end.exec()) {
            logging::logDebug() << "PostgresDbProvider Session " << sessions.value(0).toString().toStdString()
                                << " cannot be ended yet: " << end.lastError().text().toStdString();
        }
    }
    return remaining;
}

bool PostgresDbProvider::terminateConnections(const QString& name) {
    const char* failure = "PostgresDbProvider Failed to terminate connections to  database: ";
    // Reset first, so that the flag describes this call and not an earlier one; an invalid name or
    // a failed query leaves it false.
    sessionsOutlasted = false;
    if (!checkNames({name}, failure)) return false;
    QDeadlineTimer deadline(sessionWaitLimitMs);
    for (;;) {
        const int remaining = endOtherSessions(name);
        if (remaining < 0) {
            logging::logCritical() << failure << maintenance().lastError().text().toStdString();
            return false;
        }
        if (remaining == 0) break;
        // Checked after a pass, so even a limit of 0 makes one attempt. Leaving query time aside,
        // a limit of 250 ms gives passes at 0, 100, 200 and 300 ms, and the last one gives up if
        // it still finds a session.
        if (deadline.hasExpired()) {
            logging::logCritical() << failure << remaining << " sessions still open on '" << name.toStdString()
                                   << "' after " << sessionWaitLimitMs << " ms";
            sessionsOutlasted = true;
            return false;
        }
        QThread::msleep(100);
    }
    logging::logDebug() << "PostgresDbProvider Terminated all connections to database '" << name.toStdString() << "'.";
    return true;
}

bool PostgresDbProvider::createDatabase(const QString& name) {
    const char* failure = "PostgresDbProvider Failed to create database: ";
    if (!checkNames({name}, failure)) return false;
    // Fails when the name is taken. PostgreSQL also refuses CREATE DATABASE inside a transaction
    // block, so the maintenance connection must not have a transaction open.
    return runStatement("CREATE DATABASE " + quotedDatabaseName(name), QString(),
                        "PostgresDbProvider Created database: " + name, failure);
}

// PostgreSQL refuses the rename while other sessions use the database or when the new name is
// taken, so callers end sessions and clear the new name beforehand.
bool PostgresDbProvider::renameDatabase(const QString& from, const QString& to) {
    const char* failure = "PostgresDbProvider Failed to rename  database: ";
    if (!checkNames({from, to}, failure)) return false;
    return runStatement("ALTER DATABASE " + quotedDatabaseName(from) + " RENAME TO " + quotedDatabaseName(to),
                        QString(), "PostgresDbProvider Database  renamed to: " + to, failure);
}

bool PostgresDbProvider::dropDatabase(const QString& name) {
    const char* failure = "Failed to drop  database: ";
    if (!checkNames({name}, failure)) return false;
    // Without IF EXISTS a missing database counts as a failure, and without FORCE open sessions
    // block the drop.
    return runStatement("DROP DATABASE " + quotedDatabaseName(name), QString(),
                        "PostgresDbProvider Database  dropped: " + name, failure);
}

// False can also mean an invalid name or a failed query, so it does not prove that the database is
// absent; the log tells the cases apart.
bool PostgresDbProvider::databaseExists(const QString& name) {
    const char* failure = "PostgresDbProvider Failed to check if database exists. Error: ";
    if (!checkNames({name}, failure)) return false;
    QSqlQuery query(maintenance());
    if (!query.prepare("SELECT 1 FROM pg_database WHERE datname = :name")) {
        logging::logCritical() << failure << query.lastError().text().toStdString();
        return false;
    }
    query.bindValue(":name", name);
    if (!query.exec()) {
        logging::logCritical() << failure << query.lastError().text().toStdString();
        return false;
    }
    return query.next();
}

namespace {
// Compared as a whole, so after a change to this text databases marked earlier no longer count as
// complete. It goes into the SQL literal unescaped and must not contain a single quote.
const QString kRestoreCompleteMark = "korvane: restore complete";
}  // namespace

bool PostgresDbProvider::markRestoreComplete(const QString& name) {
    const char* failure = "PostgresDbProvider Failed to mark the restore complete: ";
    if (!checkNames({name}, failure)) return false;
    // COMMENT takes a literal and no bound value. PostgreSQL keeps the comment with the database
    // itself, not its name, so the mark survives the renames of the swap.
    return runStatement("COMMENT ON DATABASE " + quotedDatabaseName(name) + " IS '" + kRestoreCompleteMark + "'",
                        QString(), "PostgresDbProvider Restore complete in database: " + name, failure);
}

bool PostgresDbProvider::isRestoreComplete(const QString& name) {
    if (!checkNames({name}, "PostgresDbProvider Failed to read the restore mark: ")) return false;
    QSqlQuery query(maintenance());
    // Databases are shared objects, so their comments are read with shobj_description. Without a
    // comment the value is null and does not match the mark; without such a database there is no
    // row. Both give false.
    query.prepare("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = :name");
    query.bindValue(":name", name);
    return query.exec() && query.next() && query.value(0).toString() == kRestoreCompleteMark;
}

bool PostgresDbProvider::isServerReachable() { return maintenance().isOpen(); }

std::unique_ptr<QSqlDatabase> PostgresDbProvider::createConnection(const QString& connectionName) {
    return createConnectionTo(q(config->getDatabaseName()), connectionName);
}

// The returned handle is a copy that shares the registered connection. The caller destroys it
// first and then calls removeDatabase with the same name, as the restore rule step does.
std::unique_ptr<QSqlDatabase> PostgresDbProvider::createConnectionTo(const QString& databaseName,
                                                                     const QString& connectionName) {
    {
        // The inner block ends the life of this handle before removeDatabase below, which needs
        // the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(q(config->getDriver()), connectionName);
        db.setDatabaseName(databaseName);
        db.setHostName(q(config->getHost()));
        db.setPort(config->getPort());
        db.setUserName(q(config->getUser()));
        db.setPassword(q(config->getPassword()));
        if (db.open()) return std::make_unique<QSqlDatabase>(db);
        logging::logError() << "PostgresDbProvider Failed to open connection " << connectionName.toStdString() << ": "
                            << db.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(connectionName);  // nothing stays registered under the name
    return nullptr;
}

void PostgresDbProvider::prepareDumpRestoreProcess(QProcess& process, QStringList& arguments, const QString& filePath,
                                                   const DbOperationContext& context) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", "");
    // Keeps the password off the command line, which other processes can see and the process step
    // logs. Without one, libpq looks in its other sources, such as a password file.
    if (context.password) environment.insert("PGPASSWORD", *context.password);
    process.setProcessEnvironment(environment);
    if (context.isDump) {
        process.setProgram(dumpProgramPath(PROGRAM_PG_DUMP));
        arguments << "-h" << context.host;
        if (context.port) arguments << "-p" << QString::number(*context.port);
        if (context.user) arguments << "-U" << *context.user;
        // -Fc writes the custom archive format that pg_restore reads; it does not accept a plain
        // SQL dump.
        arguments << "-d" << context.sourceDatabase << "-Fc" << "-f" << filePath;
    } else {
        process.setProgram(dumpProgramPath(PROGRAM_PG_RESTORE));
        arguments << "-h" << context.host;
        if (context.port) arguments << "-p" << QString::number(*context.port);
        // Restores into the temporary database, so the live one is untouched while pg_restore
        // runs. Without -d it would not connect to a database at all.
        arguments << "-d" << context.targetDatabase;
        if (context.user) arguments << "-U" << *context.user;
        arguments << "-v" << filePath;
    }
}

PostgresDbProviderFactory::PostgresDbProviderFactory(std::shared_ptr<dbconfig::IDbConfigFactory> factory,
                                                     int waitLimitMs)
    : configFactory(std::move(factory)), sessionWaitLimitMs(waitLimitMs) {}

// A supplied config is shared with the caller; without one the provider gets its own from the
// factory, and its constructor throws if that fails. The wait limit is set on both paths, as
// neither constructor takes it.
std::unique_ptr<IDBProvider> PostgresDbProviderFactory::create(std::shared_ptr<projectconfig::DbConfig> config) {
    if (config) {
        logging::logInformation() << "PostgresDbProviderFactory: Creating PostgreSQL provider sharing the supplied config";
        auto provider = std::make_unique<PostgresDbProvider>(std::move(config));
        provider->setSessionWaitLimitMs(sessionWaitLimitMs);
        return provider;
    }
    logging::logInformation() << "PostgresDbProviderFactory: Creating PostgreSQL provider using injected config factory";
    auto provider = std::make_unique<PostgresDbProvider>(configFactory);
    provider->setSessionWaitLimitMs(sessionWaitLimitMs);
    return provider;
}

}  // namespace korvane::dbutils
