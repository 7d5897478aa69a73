/*
 * Turns a record and its context into one line of text: a timestamp, a fixed run of key=value
 * tokens, then the record's own fields in order. FormatLogbookLine adds fields while they fit the
 * limit; the first that does not is shortened, or dropped if even that is too long, and ends the
 * line. Quoting and key cleaning keep blanks, equals signs and line feeds inside a token from
 * being taken for separators, which ParseLogbookLine relies on.
 */
#include "LogbookLine.h"

#include <cstdio>
#include <ctime>

namespace korvane::tools::prod {

namespace {

// The parameter is unsigned because plain char may be signed, and UTF-8 bytes from 0x80 up would
// then compare as below 0x20 and force quotes.
bool needsQuoting(unsigned char byte) {
    return byte <= 0x20 || byte == '"' || byte == '=' || byte == '\\';
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. Distinct keys can end up
// equal.
std::string sanitiseKey(const std::string& key) {
    if (key.empty()) return "_";
    std::string out = key;
    for (char& c : out) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_';
        if (!keep) c = '_';
    }
    return out;
}

std::string timestamp(std::int64_t nanoseconds) {
    // Truncate to whole seconds (toward minus infinity for times before the epoch).
    std::int64_t seconds = nanoseconds / 1000000000;
    // For -1 ns the division gives 0 with remainder -1, so one second is taken off and the result
    // is 23:59:59 on the day before the epoch.
    if (nanoseconds % 1000000000 < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, n);
}

std::string fixedPart(const LogbookRecord& record, const LogbookContext& context) {
    char uptime[64];
    std::snprintf(uptime, sizeof uptime, "%.1f", context.uptime);
    std::string line = timestamp(context.time);
    line += " boot=" + QuoteLogbookValue(context.boot);
    line += " up=";
    line += uptime;
    line += " src=" + QuoteLogbookValue(record.source);
    line += " pid=" + std::to_string(context.pid);
    line += " user=" + QuoteLogbookValue(context.user);
    line += " action=" + QuoteLogbookValue(record.action);
    line += " result=" + LogbookResultWord(record.result);
    return line;
}

bool fits(const std::string& line, const std::string& token) {
    return line.size() + token.size() <= kLogbookLineLimit;
}

// The token of the value cut in steps of 16 bytes on character boundaries, ending in "…",
// until it fits or nothing of the value is left.
std::string shortenedToken(const std::string& line, const std::string& key, const std::string& value) {
    std::size_t cut = value.size();
    while (true) {
        std::size_t p = cut;
        while (p > 0 && p < value.size() && (static_cast<unsigned char>(value[p]) & 0xC0) == 0x80) --p;
        // The token is rebuilt for each cut because quotes and escapes make its length differ from
        // that of the value.
        const std::string token = FormatLogbookToken(key, value.substr(0, p) + "\xE2\x80\xA6");
        // At cut 0 the token is returned even if it is too long, so the caller has to test it
        // again.
        if (fits(line, token) || cut == 0) return token;
        cut = cut >= 16 ? cut - 16 : 0;
    }
}

}  // namespace

std::string QuoteLogbookValue(const std::string& value) {
    if (value.empty()) return "\"\"";
    bool quote = false;
    for (const char c : value) quote = quote || needsQuoting(static_cast<unsigned char>(c));
    if (!quote) return value;
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            // Other control characters become blanks, so they cannot be recovered when the line is
            // parsed.
            default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out + "\"";
}

std::string FormatLogbookToken(const std::string& key, const std::string& value) {
    return " " + sanitiseKey(key) + "=" + QuoteLogbookValue(value);
}

std::string FormatLogbookLine(const LogbookRecord& record, const LogbookContext& context) {
    std::string line = fixedPart(record, context);
    for (const auto& [key, value] : record.fields) {
        const std::string token = FormatLogbookToken(key, value);
        if (fits(line, token)) {
            line += token;
            continue;
        }
        const std::string shortened = shortenedToken(line, key, value);
        if (fits(line, shortened)) line += shortened;
        break;
    }
    return line + "\n";
}

}  // namespace korvane::tools::prod
