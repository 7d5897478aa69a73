#pragma once

#include "ServiceProcess.h"
#include "serviceinit/NamedMutex.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace korvane::testing {

// Starts korvane-ledgerd at program into process and returns the port it reports, 0 when it
// ended first. One runs on a machine at a time: another test's is waited for (up to a minute).
inline int startLedgerdAlone(std::unique_ptr<testsupport::ServiceProcess>& process, const std::string& program,
                             const std::string& home, const std::map<std::string, std::string>& env) {
    for (int i = 0; i < 1200 && serviceinit::isNamedLockHeld("korvane-ledgerd-launch"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    process = std::make_unique<testsupport::ServiceProcess>(program, home, env);
    for (int i = 0; i < 3000 && process->running(); ++i) {
        if (const int port = process->reportedPort()) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

}  // namespace korvane::testing
