/*
 * Chooses the database connection settings from environment variables and a hardware check. create
 * tries three cases in order: the VM test database, the database on target hardware, and the
 * Docker database for development. Once the VM test variable is set, create either returns that
 * configuration or throws; it never falls through to the others.
 */
#include "dbcore/TessaroDbConfigFactory.h"

#include <cstdlib>
#include <stdexcept>

#include "logging/Logger.h"
#include "utils/TargetHardware.h"

namespace korvane::tessaro::dbconfig {

namespace {
constexpr const char* kApplicationDatabase = "db_base_unit";

// The variable's value when it is set and not empty.
bool nonEmptyVariable(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    // Leaves value untouched when the variable is unset or empty, which lets create preload a
    // default and keep it.
    if (!v || !*v) return false;
    value = v;
    return true;
}
}  // namespace

// An empty target function falls back to the real hardware check; a given one replaces it.
TessaroDbConfigFactory::TessaroDbConfigFactory(std::string password, std::function<bool()> target)
    : developmentDbPassword(std::move(password)),
      targetHardware(target ? std::move(target) : std::function<bool()>([] { return utils::isTargetHardware(); })) {}

std::shared_ptr<projectconfig::DbConfig> TessaroDbConfigFactory::create() {
    using projectconfig::DbConfig;
    // Tests presence alone, so even a value of "0" selects the VM test database.
    if (std::getenv("KORVANE_VM_TEST_DB")) {
        std::string password;
        if (!nonEmptyVariable("KORVANE_DOCKER_DB_PASSWORD", password) || targetHardware()) {
            throw std::runtime_error("VM test database requires a VM and test credentials");
        }
        return std::make_shared<DbConfig>(kApplicationDatabase, "dbuser", password, "127.0.0.1", 5444);
    }
    if (targetHardware()) {
        auto config = std::make_shared<DbConfig>(kApplicationDatabase, "", "", "localhost", 5432);
        logging::logInformation() << "TessaroDbConfigFactory: Using hardware database configuration with "
                                  << config->getDatabaseName();
        return config;
    }
    // Starts as the constructor's password; a non-empty variable overwrites it.
    std::string password = developmentDbPassword;
    if (nonEmptyVariable("KORVANE_DOCKER_DB_PASSWORD", password)) {
        logging::logInformation() << "TessaroDbConfigFactory: Using database password from environment variable";
    } else {
        logging::logInformation() << "TessaroDbConfigFactory: Using default database password for Docker configuration";
    }
    std::string name = kApplicationDatabase;
    nonEmptyVariable("KORVANE_DB_NAME", name);
    auto config = std::make_shared<DbConfig>(name, "dbuser", password, "localhost", 5443);
    logging::logInformation() << "TessaroDbConfigFactory: Using Docker database configuration with "
                              << config->getDatabaseName();
    return config;
}

}  // namespace korvane::tessaro::dbconfig
