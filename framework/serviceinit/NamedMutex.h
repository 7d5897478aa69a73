#pragma once

#include <Poco/NamedMutex.h>

#include <string>

namespace korvane::serviceinit {

// A system-wide named lock that logs what happens to it; released when the holder ends.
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
    Poco::NamedMutex mutex;
    bool locked = false;
    std::string name;
};

}  // namespace korvane::serviceinit
