#include "VEX_Comm/WirelessClock.h"

#include <atomic>

namespace {
std::atomic<std::chrono::steady_clock::rep> offset{0};
}  // namespace

std::chrono::steady_clock::time_point WirelessNow() {
    return std::chrono::steady_clock::now() + std::chrono::steady_clock::duration(offset.load());
}

void AdvanceWirelessClock(std::chrono::steady_clock::duration by) { offset += by.count(); }

int64_t WirelessTimeStamp() {
    return std::chrono::duration_cast<std::chrono::microseconds>(WirelessNow().time_since_epoch()).count();
}
