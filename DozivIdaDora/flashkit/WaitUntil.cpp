#include "WaitUntil.h"

#include <cerrno>
#include <chrono>
#include <ctime>

void sleepMs(int milliseconds) {
    timespec remaining{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const bool result = predicate();
        if (result || std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) return result;
        sleepMs(100);
    }
}
