#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::tools::prod {

// Parent pid from a /proc/<pid>/stat line (after the last ')').
std::optional<int> ReadParentPid(const std::string& statLine);
// A process and its descendants, deepest first, the root last.
std::vector<int> CollectProcessTree(int rootPid, const std::string& procDir);
// Exists and is no zombie; a process that cannot be signalled (EPERM) counts as alive.
bool IsProcessAlive(int pid);
// Time a stopped process tree gets before SIGKILL.
constexpr int kProcessTreeGraceMs = 1000;

// SIGTERM to the whole tree, descendants first; SIGKILL to what lives after graceMs.
void TerminateProcessTree(int rootPid, int graceMs);

}  // namespace korvane::tools::prod
