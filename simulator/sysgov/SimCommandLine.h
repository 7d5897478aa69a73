#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "utils/StopSignals.h"

namespace korvane::sim {

// Hands every "--name value" or "--name=value" pair to take; false when a name lacks its value
// or take refuses a pair.
bool parseNamedOptions(int argc, char** argv,
                       const std::function<bool(const std::string& name, const std::string& value)>& take);

// Blocks SIGINT and SIGTERM in every thread started afterwards; call first in main.
using utils::blockStopSignals;
// Waits until one of the blocked signals arrives.
void waitForStopSignal(const sigset_t& signals);

}  // namespace korvane::sim
