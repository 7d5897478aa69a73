// Eight processes append 100 lines each through ProdLogbook::Append, against the same processes
// writing the same lines with a bare open, flock, write and close, in five alternated rounds.
// Every line is checked whole.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AlternatedRounds.h"
#include "LogbookContext.h"
#include "LogbookLine.h"
#include "LogbookParser.h"
#include "LogbookReader.h"
#include "ProdLogbook.h"

using namespace korvane::tools::prod;

namespace {

constexpr int kWriters = 8;
constexpr int kLines = 100;
// Also part of the check in allWhole: each file must hold 5 x 8 x 100 = 4 000 lines.
constexpr int kRounds = 5;

LogbookRecord benchRecord(int writer) {
    return LogbookRecord{"endtest-cli", "GET_SERIAL", LogbookResult::Passed,
                         {{"writer", std::to_string(writer)}, {"args", "--mode fast"}, {"exit", "0"}}};
}

// O_APPEND moves to the end of the file at each write, and the exclusive lock lets one process
// write at a time. A short write counts as a failure; close also gives up the lock.
bool bareAppend(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0660);
    if (fd < 0) return false;
    flock(fd, LOCK_EX);
    const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    return ok;
}

// Forks the writers, runs append in the children and returns the milliseconds until the last one
// has ended, so fork and wait are included for both sides.
double runWriters(const std::function<bool(int)>& append) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            bool ok = true;
            // append stands before ok, so a writer goes on after a failed line; the other way
            // round, && would skip the rest.
            for (int i = 0; i < kLines; ++i) ok = append(w) && ok;
            // _exit leaves out destructors and the flushing of stdio buffers copied from the
            // parent, whose text would otherwise appear more than once.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (const pid_t child : children) {
        int status = 0;
        // Waits for each child even after one has failed, so none is left running into the next
        // round.
        waitpid(child, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) std::fprintf(stderr, "a writer failed\n");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool allWhole(const std::string& path) {
    const auto lines = ReadNonEmptyLines(path);
    if (lines.size() != static_cast<std::size_t>(kRounds * kWriters * kLines)) return false;
    for (const auto& line : lines) {
        if (!ParseLogbookLine(line).ok) return false;
    }
    return true;
}

}  // namespace

int main() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/prodlogbook-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string viaLogbook = dir + "/logbook.log";
    const std::string viaBare = dir + "/bare.log";
    const ProdLogbook logbook(viaLogbook, 1u << 30, 10000);
    korvane::bench::alternatedRounds(
        std::to_string(kWriters) + " processes x " + std::to_string(kLines) + " lines through ProdLogbook::Append",
        kRounds, [&] { return runWriters([&](int w) { return logbook.Append(benchRecord(w)); }); },
        [&] {
            // Gathers the context and formats the line as well, so that the two sides differ in
            // how the line is written and not in what it holds.
            return runWriters(
                [&](int w) { return bareAppend(viaBare, FormatLogbookLine(benchRecord(w), GatherLogbookContext())); });
        },
        korvane::bench::noAim());
    const bool whole = allWhole(viaLogbook) && allWhole(viaBare);
    std::printf("every line whole: %s\n", whole ? "yes" : "no");
    std::filesystem::remove_all(dir);
    return whole ? 0 : 1;
}
