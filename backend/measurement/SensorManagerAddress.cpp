/*
 * Checks "host:port" text and keeps the chosen address in a properties file. Loading and storing
 * build the same path from the directory fixed in the constructor, and both turn exceptions into
 * an error line and an empty or false result. Neither runs the format check, so a caller that
 * needs a valid address has to call it itself.
 */
#include "measurement/SensorManagerAddress.h"

#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/NetworkAddress.h"
#include "utils/ProbelinkdPort.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <algorithm>
#include <cctype>

namespace korvane::measurement {

std::string defaultSensorManagerAddress() { return utils::probelinkdLocalAddress(); }

using logging::logError;

namespace {

// False when the file is missing and cannot be made (a read-only or full disk, no access).
bool fileExistsOrCreated(const std::string& path) {
    try {
        Poco::File file(path);
        // createFile() returns false when the file is already there, so the second exists() still
        // gives true if another process made it in between.
        return file.exists() || file.createFile() || file.exists();
    } catch (const Poco::FileException&) {
        return false;
    }
}

}  // namespace

bool isValidSensorManagerAddress(const std::string& address) {
    // The last colon splits the text, so "a:b:80" gives the host "a:b", which the host check then
    // refuses for its colon.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string port = address.substr(colon + 1);
    // At most five digits reach std::stoi, so it sees 99999 at worst and cannot throw. Port
    // "70000" passes here and fails the range test below.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int number = std::stoi(port);
    return number >= 1 && number <= 65535 && utils::isHostNameOrIpv4(address.substr(0, colon));
}

SensorManagerAddressFile::SensorManagerAddressFile(std::string configDirectory)
    : sensorConfigDirectory(Poco::Path(configDirectory).append("vex-sensor").toString()) {}

std::string SensorManagerAddressFile::path() const { return Poco::Path(sensorConfigDirectory, "measurement.properties").toString(); }

std::optional<std::string> SensorManagerAddressFile::loadPersistedSensorManagerIpAddress() const {
    try {
        Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> file(new Poco::Util::PropertyFileConfiguration(path()));
        // Without this test getString() would throw for a missing key and the log would show the
        // general error instead.
        if (!file->hasProperty(kAddressKey)) {
            logError() << "vex-server-address entry not found in persisted config.";
            return std::nullopt;
        }
        return file->getString(kAddressKey);
    } catch (const std::exception&) {
        logError() << "Error (ex) while fetching config.";
        return std::nullopt;
    }
}

bool SensorManagerAddressFile::persistSensorManagerIpAddress(const std::string& address) const {
    try {
        if (!AppPaths::createAppConfigDirectory(QString::fromStdString(sensorConfigDirectory), "vex-sensor")) {
            logError() << "MeasurementManager::persistSensorManagerIpAddress checkAndCreateApplicationPropertyFilePathInVmRaspi failed !";
            return false;
        }
        if (!fileExistsOrCreated(path())) {
            logError() << "Error while ccreating file to persist sensor manager ipaddress config.";
            return false;
        }
        // The constructor loads the file and throws if there is none, hence the creation above.
        // Loading first also keeps the file's other keys, because save() rewrites it whole.
        Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> properties(new Poco::Util::PropertyFileConfiguration(path()));
        properties->setString(kAddressKey, address);
        properties->save(path());
        return true;
    } catch (const std::exception&) {
        logError() << "Error (ex) while persisting Sensor Manager ipaddress config.";
        return false;
    }
}

}  // namespace korvane::measurement
