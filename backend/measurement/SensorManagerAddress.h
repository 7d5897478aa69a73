#pragma once

#include <optional>
#include <string>

namespace korvane::measurement {

constexpr const char* kAddressKey = "vex-server-address";

// The address used when none is stored: the local sensor manager on its configured port.
std::string defaultSensorManagerAddress();

// True for "host:port": an IPv4 address or a host name of letters, digits, dots and hyphens,
// and a port from 1 to 65535; nothing else (no scheme, path, user part or blank).
bool isValidSensorManagerAddress(const std::string& address);

// The address file "measurement.properties" below "vex-sensor" of the configuration directory.
class SensorManagerAddressFile {
public:
    // configDirectory: the application configuration directory.
    explicit SensorManagerAddressFile(std::string configDirectory);

    // The stored address; nothing (with an error line) when the file or its key is missing.
    std::optional<std::string> loadPersistedSensorManagerIpAddress() const;
    // Stores the address; false (with an error line) when it could not be written.
    bool persistSensorManagerIpAddress(const std::string& address) const;
    std::string path() const;

private:
    std::string sensorConfigDirectory;  // the "vex-sensor" directory
};

}  // namespace korvane::measurement
