#pragma once

#include "gateway/GatewayConfig.h"

#include <functional>
#include <string>

namespace korvane::gateway {

inline const std::string DEFAULT_CONFIG_PATH = "/usr/share/korvane/gateway/gateway.json";

// The option file, else the default file, else the fallback; each file is read into a fresh
// record with the field defaults.
GatewayConfig loadGatewayConfig(const std::string& optionPath, const std::string& defaultPath,
                                const std::function<GatewayConfig()>& fallback);
bool loadConfigFile(GatewayConfig& config, const std::string& path);

// A value with a slash is a path; a bare name is looked up in CREDENTIALS_DIRECTORY.
std::string resolveCredentialPath(const std::string& value);

// An existing regular file (links followed) that this process may read.
bool keyFileUsable(const std::string& path);

}  // namespace korvane::gateway
