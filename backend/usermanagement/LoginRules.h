#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The decisions of the log-in path that depend only on rules, counts and times.
namespace korvane::usermanagement {

// True when a password last changed `days` days ago has expired under the validity text.
bool isPasswordExpired(const std::string& passwordValidity, std::int64_t days);

// What the registration rules say once `failures` log-ins failed since the newest success.
struct LockoutRule {
    int maxFailures = 0;        // 0: no limit
    bool blockUser = false;     // at the limit the user is stored blocked
    std::int64_t pauseSeconds = 0;  // else log-ins wait this long after the newest failure
};

// The rule of stored registration rules; unreadable ones (nothing) give "3" and "60_SEC".
LockoutRule lockoutRuleOf(const std::optional<proto::korvane::ds::usermanagement::RegistrationRulesPolicy>& rules);

// True while a log-in is refused as locked: the limit reached and the pause not over, `since`
// being the real time passed since the newest failure.
bool isLockedOut(const LockoutRule& rule, int failures, std::chrono::steady_clock::duration since);
// The whole seconds, rounded up, until that pause ends; 0 when no pause runs.
std::int64_t pauseSecondsLeft(const LockoutRule& rule, int failures, std::chrono::steady_clock::duration since);

// The leading decimal number of a rule text ("5" of "5"); 0 for "OFF" or any other text.
int ruleNumber(const std::string& text);

// Time stamps as stored: local time "%Y-%m-%dT%H:%M:%S%z"; parsing gives nothing for other text.
std::string formatTimestamp(std::chrono::system_clock::time_point instant);
std::optional<std::chrono::system_clock::time_point> parseTimestamp(const std::string& text);

}  // namespace korvane::usermanagement
