#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EndtestProcessRunner.h"

namespace korvane::tools::prod::rest {

using ChildEnvironment = std::map<std::string, std::string>;

// The shared state of one kvn_factoryrest process, filled before the server starts and only
// read afterwards, but for busyMutex.
struct ServiceContext {
    std::shared_ptr<ProcessRunner> runner;
    std::uint64_t timeoutMs = 300000;
    std::mutex busyMutex;
    std::string wwwDir = "/usr/share/korvane/endtest-rest/www";
    bool trustProxyHeaders = false;
    std::vector<std::string> allowedCommands;
    std::function<void(const std::string& command, const ChildEnvironment& environment)> onRefused;
};

}  // namespace korvane::tools::prod::rest
