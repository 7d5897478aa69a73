#include "NamedMutex.h"

#include "logging/Logger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace korvane::serviceinit {

using logging::logTrace;

namespace {
int openLockFile(const std::string& name) {
    const std::string path = "/tmp/" + name + ".mutex";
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
}  // namespace

NamedMutex::NamedMutex(const std::string& lockName) : fd(openLockFile(lockName)), name(lockName) {}

NamedMutex::~NamedMutex() {
    if (locked) {
        flockRetrying(fd, LOCK_UN);
        logTrace() << "NamedMutex [" << name << "] mutex was locked and now unlocked.";
    }
    ::close(fd);
}

bool NamedMutex::tryLock() {
    locked = flockRetrying(fd, LOCK_EX | LOCK_NB) == 0;
    logTrace() << "NamedMutex [" << name << "] tryLock() called, locked status: " << (locked ? "true" : "false");
    return locked;
}

void NamedMutex::lock() {
    if (flockRetrying(fd, LOCK_EX) != 0) {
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
