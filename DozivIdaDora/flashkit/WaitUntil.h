#pragma once

#include <functional>

// Calls the predicate until it is true or timeoutMs have passed since the start (tested after
// each call), pausing 100 ms between calls. The predicate's last result.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs);
// Sleeps the whole time, resumed after a signal.
void sleepMs(int milliseconds);
