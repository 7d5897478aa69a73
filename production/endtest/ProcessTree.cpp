/*
 * Finds the descendants of a process from the stat files under a proc directory and ends the whole
 * tree, with SIGTERM first and SIGKILL for what is left. The tree is collected once, before the
 * first signal goes out, because a process whose parent has died gets a new parent and could no
 * longer be reached from the root. Nothing here reaps a process, so a zombie counts as gone.
 */
#include "ProcessTree.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "LogbookReader.h"
#include "utils/ProcStat.h"

namespace korvane::tools::prod {

namespace {
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

std::optional<int> ReadParentPid(const std::string& statLine) {
    const auto stat = utils::parseProcStat(statLine);
    if (!stat) return std::nullopt;
    return static_cast<int>(stat->parent);
}

std::vector<int> CollectProcessTree(int rootPid, const std::string& procDir) {
    std::map<int, std::vector<int>> children;
    std::error_code error;
    // The error_code overloads do not throw: a directory that cannot be read ends the walk, and
    // the result still holds the root.
    for (std::filesystem::directory_iterator it(procDir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!allDigits(name)) continue;
        if (const auto parent = ReadParentPid(ReadFirstLine(it->path().string() + "/stat"))) {
            children[*parent].push_back(static_cast<int>(std::stol(name)));
        }
    }
    std::vector<int> result{rootPid};
    // The list grows while it is walked, level by level: 10 with children 11 and 12, and 13 under
    // 11, gives 10, 11, 12, 13 and reversed 13, 12, 11, 10.
    for (std::size_t i = 0; i < result.size(); ++i) {
        for (const int child : children[result[i]]) {
            if (std::find(result.begin(), result.end(), child) == result.end()) result.push_back(child);
        }
    }
    std::reverse(result.begin(), result.end());
    return result;
}

bool IsProcessAlive(int pid) {
    // Signal 0 sends nothing and just checks that the pid exists.
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    const auto stat = utils::readProcStat(pid);
    return !stat || stat->state != 'Z';
}

namespace {
// Waits until no process of the tree lives, or the deadline passed; true when none lives.
bool awaitTreeGone(const std::vector<int>& tree, std::chrono::steady_clock::time_point deadline) {
    while (std::any_of(tree.begin(), tree.end(), IsProcessAlive)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return true;
}
constexpr int kKilledGoneMs = 1000;  // a killed process ends within this time
}  // namespace

void TerminateProcessTree(int rootPid, int graceMs) {
    // For kill, 0 and negative pids address process groups, and 1 is init.
    if (rootPid <= 1) return;
    const std::vector<int> tree = CollectProcessTree(rootPid, "/proc");
    for (const int pid : tree) kill(pid, SIGTERM);
    const auto now = std::chrono::steady_clock::now;
    if (awaitTreeGone(tree, now() + std::chrono::milliseconds(graceMs))) return;
    for (const int pid : tree) {
        if (IsProcessAlive(pid)) kill(pid, SIGKILL);
    }
    awaitTreeGone(tree, now() + std::chrono::milliseconds(kKilledGoneMs));
}

}  // namespace korvane::tools::prod
