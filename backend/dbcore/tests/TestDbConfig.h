#pragma once

#include <memory>
#include <string>
#include <unistd.h>

#include "PgTestDatabase.h"
#include "dbcore/IDbConfigFactory.h"

namespace korvane::dbtest {

// A configuration for the private test cluster with the given database name.
inline std::shared_ptr<projectconfig::DbConfig> clusterConfig(const std::string& databaseName) {
    const auto pg = testsupport::PgServer::fromEnvironment();
    return std::make_shared<projectconfig::DbConfig>(databaseName, pg.user.toStdString(), pg.password.toStdString(),
                                                     pg.host.toStdString(), static_cast<std::uint16_t>(pg.port));
}

class ClusterConfigFactory : public dbconfig::IDbConfigFactory {
public:
    explicit ClusterConfigFactory(std::string databaseName) : name(std::move(databaseName)) {}
    std::shared_ptr<projectconfig::DbConfig> create() override { return clusterConfig(name); }

private:
    std::string name;
};

// A database name of this test process that does not exist yet; dropped by the guard.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& stem) : name("t_" + stem + "_" + std::to_string(::getpid())) { drop(); }
    ~ScratchDatabase() { drop(); }
    void drop() const {
        testsupport::PgTestDatabase::runOnMaintenance(
            testsupport::PgServer::fromEnvironment(),
            QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(name)));
    }
    const std::string name;
};

}  // namespace korvane::dbtest
