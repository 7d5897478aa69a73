/*
 * Turns the stored texts of the password and log-in rules into decisions, and converts time stamps
 * to and from text. lockoutRuleOf reads the registration rules into a LockoutRule, which
 * pauseSecondsLeft weighs against a failure count and the time since the newest failure;
 * isLockedOut rests on that result. The functions keep no state, so callers supply counts and
 * times.
 */
#include "usermanagement/LoginRules.h"
#include "utils/DateTimeUtils.h"

#include <QDateTime>

#include <charconv>
#include <climits>
#include <ctime>

#include "constants/TimeFormats.h"
#include "constants/UserManagementDefaults.h"

namespace korvane::usermanagement {

namespace um = proto::korvane::ds::usermanagement;

namespace {
// The number before a "_DAYS" or " days" suffix; nothing when the text is not of that form.
std::optional<std::int64_t> validityDays(const std::string& text) {
    const auto split = text.find_first_of(" _");
    if (split == std::string::npos || split == 0) return std::nullopt;
    const std::string suffix = text.substr(split);
    if (suffix != "_DAYS" && suffix != " days") return std::nullopt;
    int value = 0;
    const char* end = text.data() + split;
    const auto result = std::from_chars(text.data(), end, value);
    // Digits must fill the whole part before the suffix: "90_DAYS" gives 90, while "9x_DAYS" or a
    // number too large for int gives nothing.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}
}  // namespace

// The last valid day is inclusive: under "90_DAYS" a password 90 days old still holds and one of
// 91 days has expired. Unreadable or negative validity counts as expired, so a damaged text forces
// a change instead of lifting the limit.
bool isPasswordExpired(const std::string& passwordValidity, std::int64_t days) {
    if (passwordValidity == "OFF" || passwordValidity == "off") return false;
    if (passwordValidity == "1_YEAR" || passwordValidity == "1 year") return days > 365;
    const auto limit = validityDays(passwordValidity);
    if (!limit || *limit < 0) return true;
    return *limit < days;
}

int ruleNumber(const std::string& text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end of the parse is not checked, which lets "60_SEC" give 60. Negative and overflowing
    // numbers give 0.
    return result.ec == std::errc() && value > 0 ? value : 0;
}

LockoutRule lockoutRuleOf(const std::optional<um::RegistrationRulesPolicy>& rules) {
    const std::string max = rules ? rules->max_failed_login_attempts() : constants::REGISTRATION_DEFAULT_MAX_FAILED_LOGINS;
    const std::string after =
        rules ? rules->after_max_failed_login_attempts() : constants::REGISTRATION_DEFAULT_AFTER_MAX_FAILED_LOGINS;
    LockoutRule rule;
    // The untouched rule has maxFailures 0, which pauseSecondsLeft reads as no limit.
    if (max == constants::REGISTRATION_RULE_OFF) return rule;
    rule.maxFailures = ruleNumber(max);
    if (after == constants::REGISTRATION_RULE_USER_BLOCKED) {
        rule.blockUser = true;
    } else {
        rule.pauseSeconds = ruleNumber(after);
    }
    return rule;
}

bool isLockedOut(const LockoutRule& rule, int failures, std::chrono::steady_clock::duration since) {
    return pauseSecondsLeft(rule, failures, since) > 0;
}

std::int64_t pauseSecondsLeft(const LockoutRule& rule, int failures, std::chrono::steady_clock::duration since) {
    // A blocking rule has no pause to count down, so isLockedOut is false for it even at the
    // limit; the block has to be read from the stored user.
    if (rule.maxFailures <= 0 || failures < rule.maxFailures || rule.blockUser) return 0;
    const auto left = std::chrono::seconds(rule.pauseSeconds) - since;
    if (left <= left.zero()) return 0;
    // With a limit of 3 and a pause of 60 s, three failures and 12.4 s passed leave 47.6 s, given
    // as 48. Rounding down would turn the last fraction of a second into 0 and end the lock early.
    return std::chrono::ceil<std::chrono::seconds>(left).count();
}

std::string formatTimestamp(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share one between threads.
    localtime_r(&seconds, &local);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, constants::TIMESTAMP_FORMAT.c_str(), &local);
    return std::string(buffer, n);
}

std::optional<std::chrono::system_clock::time_point> parseTimestamp(const std::string& text) {
    const QDateTime parsed = korvane::utils::storedTimeInstant(QString::fromStdString(text));
    if (!parsed.isValid()) return std::nullopt;
    // Whole seconds only, so an instant that is formatted and parsed back loses its fraction.
    return std::chrono::system_clock::time_point(std::chrono::seconds(parsed.toSecsSinceEpoch()));
}

}  // namespace korvane::usermanagement
