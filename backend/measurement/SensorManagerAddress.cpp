#include "measurement/SensorManagerAddress.h"

#include "logging/Logger.h"
#include "utils/AppPaths.h"

#include <Poco/AutoPtr.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <regex>

namespace korvane::measurement {

using logging::logError;

bool isValidSensorManagerAddress(const std::string& address) {
    static const std::regex pattern("([A-Za-z0-9.-]+):([0-9]{1,5})");
    std::smatch match;
    if (!std::regex_match(address, match, pattern)) return false;
    const int port = std::stoi(match[2].str());
    return port >= 1 && port <= 65535;
}

SensorManagerAddressFile::SensorManagerAddressFile(std::string configDirectory)
    : directory(Poco::Path(configDirectory).append("vex-sensor").toString()) {}

std::string SensorManagerAddressFile::path() const { return Poco::Path(directory, "measurement.properties").toString(); }

std::optional<std::string> SensorManagerAddressFile::load() const {
    try {
        Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> file(new Poco::Util::PropertyFileConfiguration(path()));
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

bool SensorManagerAddressFile::persist(const std::string& address) const {
    try {
        if (!AppPaths::createAppConfigDirectory(QString::fromStdString(directory), "vex-sensor")) {
            logError() << "MeasurementManager::persistSensorManagerIpAddress checkAndCreateApplicationPropertyFilePathInVmRaspi failed !";
            return false;
        }
        Poco::File file(path());
        if (!file.exists() && !file.createFile()) {
            logError() << "Error while ccreating file to persist sensor manager ipaddress config.";
            return false;
        }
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
