#include "NamedMutex.h"

#include "logging/Logger.h"

namespace korvane::serviceinit {

using logging::logTrace;

NamedMutex::NamedMutex(const std::string& lockName) : mutex(lockName), name(lockName) {}

NamedMutex::~NamedMutex() {
    if (locked) {
        mutex.unlock();
        logTrace() << "NamedMutex [" << name << "] mutex was locked and now unlocked.";
    }
}

bool NamedMutex::tryLock() {
    locked = mutex.tryLock();
    logTrace() << "NamedMutex [" << name << "] tryLock() called, locked status: " << (locked ? "true" : "false");
    return locked;
}

void NamedMutex::lock() {
    mutex.lock();
    locked = true;
    logTrace() << "NamedMutex [" << name << "] lock() successful, locked status: true";
}

void NamedMutex::unlock() {
    if (!locked) {
        logTrace() << "NamedMutex [" << name << "] unlock() called, but was not locked previously.";
        return;
    }
    mutex.unlock();
    locked = false;
    logTrace() << "NamedMutex [" << name << "] unlock() successful, locked status: false";
}

}  // namespace korvane::serviceinit
