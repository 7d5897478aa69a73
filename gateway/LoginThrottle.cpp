/*
 * Tracks failed log-ins per client in one table under a mutex. The caller asks admit() first and,
 * after Go, ends the attempt with either done() or release(), passing back the same tookSlot, or
 * the slot count drifts. A success erases the client's record.
 */
#include "gateway/LoginThrottle.h"

#include <algorithm>

namespace korvane::gateway {

using Clock = std::chrono::steady_clock;

LoginThrottle::LoginThrottle() : LoginThrottle(Settings{}) {}

LoginThrottle::LoginThrottle(Settings s) : settings(s) {}

LoginThrottle::Verdict LoginThrottle::admit(const std::string& client, int& retryAfterSeconds, bool& tookSlot) {
    const auto now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    tookSlot = false;
    const auto known = clients.find(client);
    if (known == clients.end()) return Verdict::Go;
    if (now < known->second.waitUntil) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(known->second.waitUntil - now);
        // Rounded up, so that the client does not return too early: 2001 ms gives 3 seconds.
        retryAfterSeconds = static_cast<int>((left.count() + 999) / 1000);
        return Verdict::Wait;
    }
    if (checking >= settings.maxChecking) {
        retryAfterSeconds = 1;
        return Verdict::Busy;
    }
    ++checking;
    tookSlot = true;
    return Verdict::Go;
}

void LoginThrottle::done(const std::string& client, bool succeeded, bool tookSlot) {
    const auto now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    if (tookSlot) --checking;
    if (succeeded) {
        clients.erase(client);
        return;
    }
    if (!clients.count(client)) makeRoom(now);
    Client& state = clients[client];
    ++state.failures;
    const int over = state.failures - settings.freeFailures;
    if (over < 0) return;
    auto wait = settings.firstWait;
    // With the defaults the fifth failure waits 1 s, the sixth 2 s and the eleventh 60 s instead
    // of 64. Stopping at maxWait also keeps the doubling from overflowing.
    for (int i = 0; i < over && wait < settings.maxWait; ++i) wait *= 2;
    state.waitUntil = now + std::min(wait, settings.maxWait);
}

void LoginThrottle::release(bool tookSlot) {
    if (!tookSlot) return;
    std::lock_guard<std::mutex> lock(mutex);
    --checking;
}

// The caller holds the mutex. Records not waiting go first; if the table is still full, all go.
void LoginThrottle::makeRoom(Clock::time_point now) {
    if (clients.size() < settings.maxClients) return;
    for (auto it = clients.begin(); it != clients.end();)
        it = it->second.waitUntil <= now ? clients.erase(it) : std::next(it);
    if (clients.size() >= settings.maxClients) clients.clear();
}

}  // namespace korvane::gateway
