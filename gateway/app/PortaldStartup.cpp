/*
 * Picks the gateway's configuration at startup, turns credential values into paths and tests key
 * files. Two candidate files are tried in turn, and the first that loads wins; otherwise the
 * caller's fallback supplies the record. Log lines carry the bare file name, while the files are
 * opened by their full path.
 */
#include "gateway/app/PortaldStartup.h"

#include "logging/Logger.h"
#include "utils/FileReading.h"

#include <Poco/File.h>
#include <Poco/Path.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace korvane::gateway {

namespace {
std::string fileName(const std::string& path) { return Poco::Path(path).getFileName(); }
}  // namespace

bool loadConfigFile(GatewayConfig& config, const std::string& path) {
    logging::logInformation() << "Loading configuration from: " << fileName(path);
    std::string text;
    // An empty file counts as a failed read, so it can't pass for a configuration made of
    // defaults.
    if (!utils::readFileToString(path, text) || text.empty()) {
        logging::logError() << "Failed to read configuration file: " << fileName(path);
        return false;
    }
    std::string error;
    if (!util::json::JsonUtil::fromJsonString(config, text, &error)) {
        logging::logError() << "Configuration parse error (" << fileName(path) << "): " << error;
        return false;
    }
    logging::logInformation() << "Configuration loaded successfully from: " << fileName(path);
    return true;
}

GatewayConfig loadGatewayConfig(const std::string& optionPath, const std::string& defaultPath,
                                const std::function<GatewayConfig()>& fallback) {
    // A file that can't be read or parsed is logged and passed over, so a broken option file leads
    // to the default file.
    for (const auto& path : {optionPath, defaultPath}) {
        if (path.empty()) continue;
        // A new record for each path keeps fields set before a parse error out of the next
        // attempt.
        GatewayConfig config;
        if (loadConfigFile(config, path)) return config;
    }
    logging::logInformation() << "No configuration file found, using default configuration";
    return fallback();
}

std::string resolveCredentialPath(const std::string& value) {
    if (value.find('/') != std::string::npos) return value;
    const char* directory = std::getenv("CREDENTIALS_DIRECTORY");
    if (!directory) {
        logging::logWarning() << "CREDENTIALS_DIRECTORY is not set; cannot resolve credential id '" << value << "'";
        return value;
    }
    // With the directory /run/creds, the value "tls" becomes /run/creds/tls; forDirectory gives
    // the same result with or without a trailing slash.
    const std::string candidate = Poco::Path(Poco::Path::forDirectory(directory), value).toString();
    if (Poco::File(candidate).exists()) return candidate;
    logging::logWarning() << "CREDENTIALS_DIRECTORY is set but credential '" << value << "' is missing";
    return value;
}

bool keyFileUsable(const std::string& path) {
    struct stat info {};
    // The file type is tested as well because a directory can also pass R_OK.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace korvane::gateway
