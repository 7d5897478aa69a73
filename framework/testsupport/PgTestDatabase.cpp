#include "PgTestDatabase.h"

#include "orm/StoredInstant.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>
#include <unistd.h>

namespace korvane::testsupport {

namespace {
QString envOr(const char* name, const QString& fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}

QSqlDatabase openOrThrow(const PgServer& pg, const QString& connection, const QString& database) {
    QSqlDatabase db = openConnection(pg, database, connection);
    if (!db.isOpen()) {
        throw std::runtime_error("PgTestDatabase: cannot open " + database.toStdString() + ": " +
                                 db.lastError().text().toStdString());
    }
    return db;
}
}  // namespace

QSqlDatabase openConnection(const PgServer& pg, const QString& database, const QString& connection) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
    db.setHostName(pg.host);
    db.setPort(pg.port);
    db.setUserName(pg.user);
    db.setPassword(pg.password);
    db.setDatabaseName(database);
    db.open();
    return db;
}

PgServer PgServer::fromEnvironment() {
    return PgServer{envOr("KORVANE_PG_HOST", "127.0.0.1"), envOr("KORVANE_PG_PORT", "5443").toInt(), "dbuser",
                    envOr("KORVANE_DOCKER_DB_PASSWORD", "")};
}

QString PgTestDatabase::runOnMaintenance(const PgServer& pg, const QString& sql) {
    const QString connection = "maintenance-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = openOrThrow(pg, connection, "postgres");
        QSqlQuery query(db);
        if (!query.exec(sql)) error = query.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

PgTestDatabase::PgTestDatabase(const QString& baseName) : pg(PgServer::fromEnvironment()) {
    QString base = baseName.toLower();
    base.replace(QRegularExpression("[^a-z0-9_]"), "_");
    databaseName = QString("t_%1_%2").arg(base.left(40)).arg(::getpid());
    connection = "test-" + databaseName;
    // The name is built from [a-z0-9_] only, so it is safe to quote as an identifier.
    runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName));
    const QString error = runOnMaintenance(pg, QString("CREATE DATABASE \"%1\"").arg(databaseName));
    if (!error.isEmpty()) throw std::runtime_error("PgTestDatabase: " + error.toStdString());
    openOrThrow(pg, connection, databaseName);
    // Every start of the backend makes it before anything reads the database.
    QSqlDatabase db = QSqlDatabase::database(connection);
    QString instantError;
    if (!orm::ensureInstantFunction(db, &instantError))
        throw std::runtime_error("PgTestDatabase: " + instantError.toStdString());
}

PgTestDatabase::~PgTestDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName));
}

QSqlDatabase PgTestDatabase::database() const { return QSqlDatabase::database(connection); }

}  // namespace korvane::testsupport
