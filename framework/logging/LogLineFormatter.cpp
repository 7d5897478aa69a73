/*
 * Turns a log line's fields into text according to a pattern. The constructor compiles the pattern
 * into steps, and both format methods pass them to append, which works out the UTC time once per
 * line and adds each piece to the text. An empty step list is the sign that the pattern cannot be
 * handled here: one format then hands the message to Poco's formatter, and the other returns
 * false.
 */
#include "LogLineFormatter.h"

#include <Poco/Message.h>
#include <Poco/Process.h>

#include <charconv>
#include <cstdint>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>

namespace korvane::logging {

namespace {

// Poco's formatter prints a message parameter for "%[name]", so "%J" becomes "%[tid]".
std::string translatePattern(std::string pattern) {
    const std::string replacement = std::string("%[") + LogLineFormatter::THREAD_ID_PARAMETER + "]";
    for (std::size_t pos = pattern.find("%J"); pos != std::string::npos; pos = pattern.find("%J", pos)) {
        pattern.replace(pos, 2, replacement);
        // Goes on behind the inserted text, so it is not searched again.
        pos += replacement.size();
    }
    return pattern;
}

// The first letter of each priority's name, indexed by priority.
constexpr char PRIORITY_LETTERS[] = " FCEWNIDT";

// A calendar date and time of day in UTC.
struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second, millisecond;
};

// Rounds down for a positive divisor, where plain division rounds towards zero: -1 by 1000 gives
// -1, not 0. Times before the epoch need this to keep their remainders non-negative.
long long floorDiv(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The UTC date and time of a time stamp (the date from the day count after H. Hinnant's
// civil_from_days).
CivilTime civilTime(Poco::Timestamp::TimeVal microseconds) {
    // One microsecond before the epoch gives milliseconds, seconds and days of -1 each, hence
    // second 86399 of the day before and millisecond 999.
    const long long milliseconds = floorDiv(microseconds, 1000);
    const long long seconds = floorDiv(milliseconds, 1000);
    const long long days = floorDiv(seconds, 86400);
    const long long secondOfDay = seconds - days * 86400;
    // Counts days from a 1 March, so that a leap day falls at the end of its year and the month
    // lengths follow one formula.
    const long long z = days + 719468;
    const long long era = floorDiv(z, 146097);
    const long long dayOfEra = z - era * 146097;
    // For day 0, z is 719468, era 4 and dayOfEra 135080; yearOfEra comes to 369, dayOfYear to 306
    // and shiftedMonth to 10, which is month 1, day 1.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the March-based year before, hence the 1 added: 369 + 1600 +
    // 1 = 1970.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<unsigned>(secondOfDay / 3600),
            static_cast<unsigned>(secondOfDay / 60 % 60),
            static_cast<unsigned>(secondOfDay % 60),
            static_cast<unsigned>(milliseconds - seconds * 1000)};
}

// The number with at least `width` digits, zero-padded, as Poco's NumberFormatter::append0 writes it.
void appendPadded(std::string& text, long long value, int width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
    const int length = static_cast<int>(end - digits);
    if (value < 0) text += '-';
    // The width counts digits without the sign, so -5 at width 2 gives "-05"; longer numbers are
    // not cut.
    if (length < width) text.append(static_cast<std::size_t>(width - length), '0');
    text.append(digits, end);
}

}  // namespace

LogLineFormatter::LogLineFormatter(const std::string& pattern)
    : patternFormatter(new Poco::PatternFormatter(translatePattern(pattern))) {
    // A failed compile may leave the steps before the unknown specifier, and these must go, since
    // a non-empty list means the pattern is supported.
    if (!compile(pattern, steps)) steps.clear();
}

bool LogLineFormatter::compile(const std::string& pattern, std::vector<Step>& steps) {
    static constexpr const char* FIELDS = "YmdHMSiZPJqt";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            // Neighbouring literal characters share one step: "%H: %M" becomes 'H', ": " and 'M'.
            if (steps.empty() || steps.back().field != 0) steps.push_back({0, {}});
            steps.back().literal += pattern[i];
            continue;
        }
        // A final '%' or a specifier not listed, "%%" included, leaves the whole pattern to Poco's
        // formatter.
        if (i + 1 == pattern.size() || !std::strchr(FIELDS, pattern[i + 1])) return false;
        steps.push_back({pattern[++i], {}});
    }
    return !steps.empty();
}

void LogLineFormatter::format(const Poco::Message& message, std::string& text) {
    if (steps.empty()) return patternFormatter->format(message, text);
    static const std::string none;
    append({message.getTime(), message.getPriority(), message.getText(), message.get(THREAD_ID_PARAMETER, none)},
           message.getPid(), text);
}

bool LogLineFormatter::format(const Line& line, std::string& text) const {
    if (steps.empty()) return false;
    // Looked up on the first call only.
    static const long pid = Poco::Process::id();
    append(line, pid, text);
    return true;
}

void LogLineFormatter::append(const Line& line, long pid, std::string& text) const {
    const CivilTime time = civilTime(line.time.epochMicroseconds());
    for (const Step& step : steps) {
        switch (step.field) {
            case 0: text += step.literal; break;
            case 'Y': appendPadded(text, time.year, 4); break;
            case 'm': appendPadded(text, time.month, 2); break;
            case 'd': appendPadded(text, time.day, 2); break;
            case 'H': appendPadded(text, time.hour, 2); break;
            case 'M': appendPadded(text, time.minute, 2); break;
            case 'S': appendPadded(text, time.second, 2); break;
            case 'i': appendPadded(text, time.millisecond, 3); break;
            case 'Z': text += "GMT"; break;
            case 'P': appendPadded(text, pid, 0); break;
            case 'J': text += line.threadId; break;
            // Priority 3 gives 'E'; one outside 1 to 8 gives a blank rather than reading past the
            // letters.
            case 'q': text += line.priority >= 1 && line.priority <= 8 ? PRIORITY_LETTERS[line.priority] : ' '; break;
            case 't': text += line.text; break;
            default: break;
        }
    }
}

std::string LogLineFormatter::currentThreadId() {
    // One system call per thread; it has to run on the thread that logs, not on the one that
    // writes.
    thread_local const std::string id = std::to_string(static_cast<long>(::syscall(SYS_gettid)));
    return id;
}

}  // namespace korvane::logging
