#pragma once

#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "dbcore/IDbConfigFactory.h"

// The benchmarks' database on the private cluster: created fresh with the schema of
// version 0.0.1, dropped at the end.
class BenchDatabase {
public:
    explicit BenchDatabase(const std::string& name);
    ~BenchDatabase();

    QSqlDatabase& connection() { return db; }
    const std::string& name() const { return databaseName; }
    std::shared_ptr<korvane::dbconfig::IDbConfigFactory> configFactory() const;
    void exec(const QString& sql);
    // count stored measurement results, one version each.
    void insertMeasurementResults(int count);
    // Runs SQL on the maintenance database.
    static void maintenance(const QString& sql);

private:
    std::string databaseName;
    QSqlDatabase db;
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
