#pragma once

#include <cstdint>
#include <string>

namespace korvane::projectconfig {

// Connection settings of the application database; immutable after construction.
class DbConfig {
public:
    DbConfig(std::string databaseName, std::string user, std::string password, std::string host, std::uint16_t port)
        : databaseName(std::move(databaseName)),
          user(std::move(user)),
          password(std::move(password)),
          host(std::move(host)),
          port(port) {}

    const std::string& getDriver() const { return driver; }
    const std::string& getDatabaseName() const { return databaseName; }
    const std::string& getUser() const { return user; }
    const std::string& getPassword() const { return password; }
    const std::string& getHost() const { return host; }
    std::uint16_t getPort() const { return port; }

private:
    const std::string driver = "QPSQL";
    const std::string databaseName;
    const std::string user;
    const std::string password;
    const std::string host;
    const std::uint16_t port;
};

}  // namespace korvane::projectconfig
