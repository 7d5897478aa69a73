#include "PowerPidFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace korvane::tools::prod {

namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(100);
constexpr std::size_t kMaxPidText = 31;

void createPrivateParent(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    if (fs::create_directories(parent, error)) fs::permissions(parent, fs::perms::owner_all, fs::perm_options::replace, error);
}

std::optional<int> parsePid(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value > INT_MAX || value <= 1) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

PidFileLock::~PidFileLock() {
    if (fd >= 0) close(fd);
}

bool PidFileLock::tryAcquire() {
    if (fd >= 0) return true;
    createPrivateParent(path);
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return false;
    const std::string text = std::to_string(getpid()) + "\n";
    if (flock(file, LOCK_EX | LOCK_NB) != 0 || ftruncate(file, 0) != 0 ||
        pwrite(file, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        close(file);
        return false;
    }
    fd = file;
    return true;
}

std::optional<int> readLockedPid(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::optional<int> pid;
    if (flock(file, LOCK_SH | LOCK_NB) == 0) {
        flock(file, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        char text[kMaxPidText + 1] = {};
        if (pread(file, text, kMaxPidText, 0) > 0) pid = parsePid(text);
    }
    close(file);
    return pid;
}

bool waitForPidFileRelease(const std::string& path, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (readLockedPid(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollPeriod);
    }
    return true;
}

std::optional<std::string> stopRunningHighPower(const std::string& path, int timeoutMs) {
    const std::optional<int> pid = readLockedPid(path);
    if (!pid || *pid == getpid()) return std::nullopt;
    if (kill(*pid, SIGTERM) != 0 && errno != ESRCH) {
        return "failed to stop the running SET_POWER_HIGH: " + std::string(std::strerror(errno));
    }
    if (!waitForPidFileRelease(path, timeoutMs)) return std::string("the running SET_POWER_HIGH did not stop");
    return std::nullopt;
}

}  // namespace korvane::tools::prod
