#pragma once

#include <optional>
#include <string>

namespace korvane::tools::prod {

// The running SET_POWER_HIGH announces itself by an exclusive flock on its pid file.
class PidFileLock {
public:
    explicit PidFileLock(std::string path) : path(std::move(path)) {}
    ~PidFileLock();
    PidFileLock(const PidFileLock&) = delete;
    PidFileLock& operator=(const PidFileLock&) = delete;

    // Locks the file and writes the own pid; false when another process holds it.
    bool tryAcquire();

private:
    std::string path;
    int fd = -1;
};

// The pid in the file while its lock is held, else none.
std::optional<int> readLockedPid(const std::string& path);
// True once nobody holds the lock, false when the time-out passes first.
bool waitForPidFileRelease(const std::string& path, int timeoutMs);
// Stops a running SET_POWER_HIGH of another process; an error text when that fails.
std::optional<std::string> stopRunningHighPower(const std::string& path, int timeoutMs);

}  // namespace korvane::tools::prod
