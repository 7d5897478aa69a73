#pragma once

#include <string>

namespace korvane::serviceinit {

// A system-wide named lock that logs what happens to it; the kernel releases it when the
// holding process ends. It is an advisory lock on the file "/tmp/<name>.mutex", the same path a
// Poco named mutex uses. Poco's own named mutex is not used: on Linux the process that first
// creates its semaphore removes it on destruction, so a probe that happens to create it first
// would delete the lock a service then holds. A lock file that is removed (run.sh clears the
// stack's at its stop, taking each lock before it removes it) is made again by the next lock.
class NamedMutex {
public:
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool tryLock();
    void lock();
    void unlock();
    bool isLocked() const { return locked; }

private:
    // Locks the file the path names now (opened again when it was removed meanwhile).
    bool lockAtPath(int operation);

    int fd = -1;
    bool locked = false;
    std::string name;
};

// Probes without logging whether some process holds the named lock (a service's "-ready" lock
// tells that it accepts requests).
bool isNamedLockHeld(const std::string& name);

}  // namespace korvane::serviceinit
