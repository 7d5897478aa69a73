#pragma once

#include <string>

namespace korvane::ledgerd {

// The refused start-ups of the backend: each sends one critical notification, with its title
// and message, to the master service. The caller logs its own line and ends with exit code 1.
void refuseRestoreFailed(const std::string& restoreError);
void refuseDatabaseInitialization(const std::string& targetVersion);
void refuseSensorMiddleware(const std::string& reason);

}  // namespace korvane::ledgerd
