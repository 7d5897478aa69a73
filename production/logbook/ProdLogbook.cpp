/*
 * Appends lines to a logbook file that several processes may share. Append formats the line;
 * appendLine takes the lock through OpenLocked, moves a full file to ".1" and writes. The lock
 * belongs to the open file and not to its name, so after a rotation a waiting writer can get the
 * lock of the renamed file; OpenLocked therefore compares the descriptor with the path before
 * handing it out. Failures reach the caller of Append as false, not as exceptions.
 */
#include "ProdLogbook.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "LogbookContext.h"
#include "LogbookLine.h"

namespace korvane::tools::prod {

namespace {

constexpr mode_t kLogbookMode = 0660;
// The lock is polled in steps that grow from 0.1 ms to 10 ms: a lock held for one line is free
// again within microseconds, one held long is still polled only every 10 ms.
constexpr long kFirstLockPollNs = 100 * 1000;
constexpr long kLongestLockPollNs = 10 * 1000 * 1000;

// nanosleep writes the time left back into remaining, so a signal does not cut the wait short or
// start it afresh.
void sleepNanoseconds(long nanoseconds) {
    timespec remaining{0, nanoseconds};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

// The status of the open file; its permission bits set to 0660 when this user owns it.
bool statAndFixMode(int fd, struct stat& status) {
    if (fstat(fd, &status) != 0) return false;
    // open() applies the umask to the requested mode, so a new file may lack group write until
    // this sets it. Only the owner tries, since other ordinary users may not change the mode.
    if ((status.st_mode & 0777) != kLogbookMode && status.st_uid == geteuid()) fchmod(fd, kLogbookMode);
    return true;
}

// True when path still names the file whose status was taken through its descriptor.
bool stillNamed(const struct stat& open, const std::string& path) {
    struct stat named {};
    return stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// write may take only part of the line, so the loop goes on from done; a call interrupted by a
// signal is repeated.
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
    long pollNs = kFirstLockPollNs;
    while (true) {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kLogbookMode);
        if (fd < 0) return -1;
        struct stat status {};
        const bool known = statAndFixMode(fd, status);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first because close may change errno.
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK) return -1;
            // Checked after an attempt, so a timeout of 0 still gets one try at the lock.
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            sleepNanoseconds(pollNs);
            pollNs = std::min(pollNs * 2, kLongestLockPollNs);
            continue;
        }
        if (known && stillNamed(status, path_)) return fd;
        close(fd);
    }
}

bool ProdLogbook::appendLine(const std::string& line) const {
    int fd = OpenLocked();
    if (fd < 0) return false;
    struct stat status {};
    // An empty file is not rotated, so a line longer than the limit is still written and does not
    // push an empty file over the old generation.
    if (fstat(fd, &status) == 0 && status.st_size > 0 &&
        static_cast<std::uint64_t>(status.st_size) + line.size() > rotationLimit_) {
        const bool renamed = std::rename(path_.c_str(), (path_ + ".1").c_str()) == 0;
        // Closing releases the lock. Writers waiting on the renamed file then find that the path
        // no longer names it and open the path again, as this call does.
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
