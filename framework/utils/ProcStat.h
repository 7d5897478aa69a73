#pragma once

#include <optional>
#include <string>

namespace korvane::utils {

// The fields of a process's /proc/<pid>/stat line that the services look at.
struct ProcStat {
    char state = 0;  // 'R', 'S', 'T', 'Z', ...
    long parent = -1;
    long processGroup = -1;
};

// The fields after the command name (which may hold blanks and parentheses); nothing when the
// line is not a stat line.
std::optional<ProcStat> parseProcStat(const std::string& statLine);
// The stat of a running process; nothing when there is none.
std::optional<ProcStat> readProcStat(long pid, const std::string& procDir = "/proc");

}  // namespace korvane::utils
