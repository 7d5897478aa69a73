#include "ProdLogbook.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "LogbookContext.h"
#include "LogbookLine.h"

namespace korvane::tools::prod {

namespace {

constexpr mode_t kLogbookMode = 0660;

void sleepTenMilliseconds() {
    timespec remaining{0, 10 * 1000 * 1000};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

void fixMode(int fd) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && (status.st_mode & 0777) != kLogbookMode && status.st_uid == geteuid()) {
        fchmod(fd, kLogbookMode);
    }
}

// True when path still names the file open on fd.
bool stillNamed(int fd, const std::string& path) {
    struct stat open {}, named {};
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool writeAll(int fd, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ProdLogbook::ProdLogbook(std::string path, std::uint64_t rotationLimit, std::int64_t lockTimeoutMs)
    : path_(std::move(path)), rotationLimit_(rotationLimit), lockTimeoutMs_(lockTimeoutMs) {}

int ProdLogbook::OpenLocked() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeoutMs_);
    while (true) {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kLogbookMode);
        if (fd < 0) return -1;
        fixMode(fd);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK) return -1;
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            sleepTenMilliseconds();
            continue;
        }
        if (stillNamed(fd, path_)) return fd;
        close(fd);
    }
}

bool ProdLogbook::appendLine(const std::string& line) const {
    int fd = OpenLocked();
    if (fd < 0) return false;
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size > 0 &&
        static_cast<std::uint64_t>(status.st_size) + line.size() > rotationLimit_) {
        const bool renamed = std::rename(path_.c_str(), (path_ + ".1").c_str()) == 0;
        close(fd);
        if (!renamed) return false;
        fd = OpenLocked();
        if (fd < 0) return false;
    }
    const bool written = writeAll(fd, line);
    close(fd);
    return written;
}

bool ProdLogbook::Append(const LogbookRecord& record, const LogbookContext& context) const {
    try {
        return appendLine(FormatLogbookLine(record, context));
    } catch (...) {
        return false;
    }
}

bool ProdLogbook::Append(const LogbookRecord& record) const {
    try {
        return Append(record, GatherLogbookContext());
    } catch (...) {
        return false;
    }
}

}  // namespace korvane::tools::prod
