#include "BenchDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "dbschema/Schema_0_0_1.h"
#include "orm/Statements.h"

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::shared_ptr<korvane::projectconfig::DbConfig> configFor(const std::string& name) {
    return std::make_shared<korvane::projectconfig::DbConfig>(
        name, "dbuser", env("KORVANE_DOCKER_DB_PASSWORD", ""), env("KORVANE_PG_HOST", "127.0.0.1"),
        static_cast<std::uint16_t>(std::stoi(env("KORVANE_PG_PORT", "5443"))));
}

class Factory : public korvane::dbconfig::IDbConfigFactory {
public:
    explicit Factory(std::string n) : name(std::move(n)) {}
    std::shared_ptr<korvane::projectconfig::DbConfig> create() override { return configFor(name); }

private:
    std::string name;
};

QSqlDatabase open(const QString& connection, const std::string& database) {
    const auto c = configFor(database);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
    db.setHostName(QString::fromStdString(c->getHost()));
    db.setPort(c->getPort());
    db.setUserName(QString::fromStdString(c->getUser()));
    db.setPassword(QString::fromStdString(c->getPassword()));
    db.setDatabaseName(QString::fromStdString(database));
    if (!db.open()) throw std::runtime_error("cannot open " + database + ": " + db.lastError().text().toStdString());
    return db;
}
}  // namespace

void BenchDatabase::maintenance(const QString& sql) {
    {
        QSqlDatabase db = open("bench_maintenance", "postgres");
        QSqlQuery q(db);
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase("bench_maintenance");
}

BenchDatabase::BenchDatabase(const std::string& name) : databaseName(name + "_" + std::to_string(::getpid())) {
    maintenance(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName.c_str()));
    maintenance(QString("CREATE DATABASE \"%1\"").arg(databaseName.c_str()));
    db = open("bench", databaseName);
    exec(korvane::tessaro::dblayer::kSchema_0_0_1);
}

BenchDatabase::~BenchDatabase() {
    korvane::orm::releaseStatements(db);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench");
    maintenance(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName.c_str()));
}

std::shared_ptr<korvane::dbconfig::IDbConfigFactory> BenchDatabase::configFactory() const {
    return std::make_shared<Factory>(databaseName);
}

void BenchDatabase::exec(const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
}

void BenchDatabase::insertMeasurementResults(int count) {
    exec(QString("INSERT INTO t_MeasurementResults SELECT 'item-' || g, 'version-' || g, '{user}', "
                 "'2023-12-15T12:09:37+0000' FROM generate_series(1, %1) g")
             .arg(count));
    exec(QString("INSERT INTO t_MeasurementResults_version SELECT 'version-' || g, '1', '{user}', "
                 "'2023-12-15T12:09:37+0000', '{\"value\":' || g || ',\"unit\":\"pH\",\"stable\":true}', "
                 "'admin', 'Free_Measurement', 'sample ' || g, 'item-' || g FROM generate_series(1, %1) g")
             .arg(count));
}
