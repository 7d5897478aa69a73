#pragma once

#include <chrono>

// The clock of the wireless centrals' time-outs: the steady clock plus an offset that tests
// move forward to pass long waits at once.
std::chrono::steady_clock::time_point WirelessNow();
void AdvanceWirelessClock(std::chrono::steady_clock::duration by);
