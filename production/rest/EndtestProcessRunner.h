#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane::tools::prod::rest {

// One run of the end-test command line.
struct ProcessResult {
    std::int32_t exitCode = -1;  // -1: not started, or ended after the runner's SIGTERM
    std::string out;             // at most OUTPUT_LIMIT bytes
    std::string err;             // at most OUTPUT_LIMIT bytes; the start failure after a failed start
    bool timedOut = false;
    bool startFailed = false;
};

inline constexpr std::size_t OUTPUT_LIMIT = 1048576;

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Blocks until the child and everything it started have ended.
    virtual ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment, std::uint64_t timeoutMs) = 0;
};

// Starts the child in a process group of its own with its outputs on two pipes, drains them,
// and on a time-out sends SIGTERM and, killGraceMs later, SIGKILL to the whole group; returns
// only when no process of the group is left.
class PocoProcessRunner final : public ProcessRunner {
public:
    explicit PocoProcessRunner(std::uint64_t killGraceMs) : killGraceMs(killGraceMs) {}

    ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment, std::uint64_t timeoutMs) override;

private:
    std::uint64_t killGraceMs;
};

}  // namespace korvane::tools::prod::rest
