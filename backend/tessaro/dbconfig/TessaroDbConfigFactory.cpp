/*
 * Picks one of three database configurations and builds it anew on each call. The VM test flag is
 * looked at first, then the hardware check, and what is left is the development server. Only the
 * development branch takes name and port from the environment, and a variable that is set but
 * empty counts as unset there.
 */
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "logging/Logger.h"
#include "utils/TargetHardware.h"

namespace korvane::tessaro::dbconfig {

namespace {
// The variable's value when it is set and not empty.
bool nonEmptyVariable(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    // On false the output stays untouched, so callers can fill it with a default beforehand.
    if (!v || !*v) return false;
    value = v;
    return true;
}

// The private cluster's port when KORVANE_PG_PORT holds one, else the development default.
std::uint16_t developmentPort() {
    constexpr std::uint16_t kDefaultPort = 5443;
    std::string text;
    if (!nonEmptyVariable("KORVANE_PG_PORT", text)) return kDefaultPort;
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number in the port range: "54x" stops at the x and "70000" is too
    // large, so both give 5443.
    if (*end != '\0' || port < 1 || port > 65535) {
        logging::logWarning() << "TessaroDbConfigFactory: Ignoring KORVANE_PG_PORT " << text;
        return kDefaultPort;
    }
    return static_cast<std::uint16_t>(port);
}
}  // namespace

// An empty function means the real hardware check; a caller can pass its own to choose the branch.
TessaroDbConfigFactory::TessaroDbConfigFactory(std::string password, std::function<bool()> target)
    : developmentDbPassword(std::move(password)),
      targetHardware(target ? std::move(target) : std::function<bool()>([] { return utils::isTargetHardware(); })) {}

std::shared_ptr<projectconfig::DbConfig> TessaroDbConfigFactory::create() {
    using projectconfig::DbConfig;
    // Presence alone counts here, so an empty value also selects the VM test database.
    if (std::getenv("KORVANE_VM_TEST_DB")) {
        std::string password;
        if (!nonEmptyVariable("KORVANE_DOCKER_DB_PASSWORD", password) || targetHardware()) {
            throw std::runtime_error("VM test database requires a VM and test credentials");
        }
        return std::make_shared<DbConfig>(constants::DB_NAME, constants::DB_USER, password, "127.0.0.1", 5444);
    }
    if (targetHardware()) {
        auto config = std::make_shared<DbConfig>(constants::DB_NAME, constants::DB_HARDWARE_USER,
                                                 constants::DB_HARDWARE_PASSWORD, constants::DB_HOST, 5432);
        logging::logInformation() << "TessaroDbConfigFactory: Using hardware database configuration with "
                                  << config->getDatabaseName();
        return config;
    }
    // Starts with the configured password, which remains when the variable is unset or empty.
    std::string password = developmentDbPassword;
    if (nonEmptyVariable("KORVANE_DOCKER_DB_PASSWORD", password)) {
        logging::logInformation() << "TessaroDbConfigFactory: Using database password from environment variable";
    } else {
        logging::logInformation() << "TessaroDbConfigFactory: Using default database password for Docker configuration";
    }
    std::string name = constants::DB_NAME;
    nonEmptyVariable("KORVANE_DB_NAME", name);
    auto config = std::make_shared<DbConfig>(name, constants::DB_USER, password, constants::DB_HOST, developmentPort());
    logging::logInformation() << "TessaroDbConfigFactory: Using Docker database configuration with "
                              << config->getDatabaseName();
    return config;
}

}  // namespace korvane::tessaro::dbconfig
