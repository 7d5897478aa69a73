#pragma once

#include <csignal>

namespace korvane::utils {

// Blocks SIGTERM and SIGINT on the calling thread (and the threads it starts later), so that a
// stop request waits for whoever reads it; returns the two signals.
sigset_t blockStopSignals();

}  // namespace korvane::utils
