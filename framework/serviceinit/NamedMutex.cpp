#include "NamedMutex.h"

#include "logging/Logger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace korvane::serviceinit {

using logging::logTrace;

namespace {
std::string lockPath(const std::string& name) { return "/tmp/" + name + ".mutex"; }

int openLockFile(const std::string& name) {
    const std::string path = lockPath(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // another user's file
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open named mutex " + path);
    return fd;
}

int flockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Whether the open file is still the one the lock's path names: a clean-up may have removed the
// file between the open and the lock, and a lock on a removed file locks out nobody.
bool stillAtPath(int fd, const std::string& name) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(lockPath(name).c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev;
}
}  // namespace

NamedMutex::NamedMutex(const std::string& lockName) : fd(openLockFile(lockName)), name(lockName) {}

NamedMutex::~NamedMutex() {
    if (locked) {
        flockRetrying(fd, LOCK_UN);
        logTrace() << "NamedMutex [" << name << "] mutex was locked and now unlocked.";
    }
    ::close(fd);
}

bool NamedMutex::lockAtPath(int operation) {
    for (;;) {
        if (flockRetrying(fd, operation) != 0) return false;
        if (stillAtPath(fd, name)) return true;
        ::close(fd);
        fd = openLockFile(name);
    }
}

bool NamedMutex::tryLock() {
    locked = lockAtPath(LOCK_EX | LOCK_NB);
    logTrace() << "NamedMutex [" << name << "] tryLock() called, locked status: " << (locked ? "true" : "false");
    return locked;
}

void NamedMutex::lock() {
    if (!lockAtPath(LOCK_EX)) {
        throw std::system_error(errno, std::generic_category(), "cannot lock named mutex " + name);
    }
    locked = true;
    logTrace() << "NamedMutex [" << name << "] lock() successful, locked status: true";
}

void NamedMutex::unlock() {
    if (!locked) {
        logTrace() << "NamedMutex [" << name << "] unlock() called, but was not locked previously.";
        return;
    }
    flockRetrying(fd, LOCK_UN);
    locked = false;
    logTrace() << "NamedMutex [" << name << "] unlock() successful, locked status: false";
}

bool isNamedLockHeld(const std::string& lockName) {
    const int fd = openLockFile(lockName);
    const bool held = flockRetrying(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // closing releases the probe's own lock
    return held;
}

}  // namespace korvane::serviceinit
