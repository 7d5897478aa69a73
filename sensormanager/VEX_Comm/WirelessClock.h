#pragma once

#include <chrono>
#include <cstdint>

// The clock of the wireless centrals' time-outs: the steady clock plus an offset that tests
// move forward to pass long waits at once.
std::chrono::steady_clock::time_point WirelessNow();
void AdvanceWirelessClock(std::chrono::steady_clock::duration by);
// WirelessNow() in microseconds: the time stamps of the wireless sensor entries.
int64_t WirelessTimeStamp();
