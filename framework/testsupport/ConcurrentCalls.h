#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvane::testsupport {

// Runs call(thread, index) callsPerThread times on each of threads threads, all released at
// once; returns the texts of the calls that failed (call returns an empty text on success).
std::vector<std::string> callConcurrently(int threads, int callsPerThread,
                                          const std::function<std::string(int thread, int index)>& call);

}  // namespace korvane::testsupport
